/*
 * Checks an address in stages and stops at the first fault, returning a reason that completes the
 * caller's sentence. CheckAddress scans every byte first, so the later stages slice and quote
 * visible ASCII only. It then settles the scheme, cuts out the authority, refuses credentials,
 * splits off the port and leaves the bare host to CheckHost. Path, query and fragment get no check
 * beyond the byte scan.
 */
#include "platform/device/AddressCheck.h"

#include <cctype>
#include <cstdio>

namespace device {
namespace {

bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsHex(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The reason starts with a verb because callers put the subject in front, such as "it " or "the
// address '...' ".
AddressCheck Refuse(std::string reason) {
  return AddressCheck{.ok = false, .reason = std::move(reason)};
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast matters: tolower is undefined for a negative char value.
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Positions count from 0, so "a b" gives "byte 0x20 at position 1". The longest text, with a
// 20-digit position, takes 43 bytes including the terminator.
std::string ByteAt(unsigned char byte, std::size_t position) {
  char text[48];
  std::snprintf(text, sizeof text, "byte 0x%02X at position %zu", byte, position);
  return text;
}

// Expects the port to be cut off already, since a ':' outside brackets is refused here.
AddressCheck CheckHost(std::string_view host) {
  if (host.empty()) return Refuse("has no host (write it as https://host/...)");
  if (host.front() == '[') {
    if (host.size() < 3 || host.back() != ']')
      return Refuse("has an unclosed IPv6 host '" + std::string(host) + "'");
    for (char c : host.substr(1, host.size() - 2)) {
      if (!IsHex(c) && c != ':' && c != '.') {
        return Refuse("has an IPv6 host '" + std::string(host) + "' holding '" + std::string(1, c) + "'");
      }
    }
    return AddressCheck{.ok = true, .reason = {}};
  }
  for (std::size_t i = 0; i < host.size(); ++i) {
    const char c = host[i];
    if (c == '%') {
      // The length test must come first: in "a%4", i is 1 and i + 2 equals the size 3, so host[3]
      // is never read.
      if (i + 2 >= host.size() || !IsHex(host[i + 1]) || !IsHex(host[i + 2])) {
        return Refuse("has a broken %-escape in its host '" + std::string(host) + "'");
      }
      i += 2;
      continue;
    }
    if (!IsAlpha(c) && !IsDigit(c) && c != '-' && c != '.' && c != '_' && c != '~') {
      return Refuse("has a host '" + std::string(host) + "' holding '" + std::string(1, c) +
                    "', which a host name cannot hold");
    }
  }
  return AddressCheck{.ok = true, .reason = {}};
}

}  // namespace

AddressCheck CheckAddress(std::string_view address) {
  if (address.empty()) return Refuse("is empty");
  if (address.size() > kMaxAddressLength) {
    return Refuse("is longer than " + std::to_string(kMaxAddressLength) + " bytes");
  }
  for (std::size_t i = 0; i < address.size(); ++i) {
    const auto byte = static_cast<unsigned char>(address[i]);
    // Tab to carriage return are also control characters; testing them here first gets them the
    // whitespace message.
    if (byte == ' ' || (byte >= '\t' && byte <= '\r')) {
      return Refuse("contains whitespace (" + ByteAt(byte, i) + "); percent-encode it (a space is %20)");
    }
    if (byte < 0x20 || byte == 0x7F) return Refuse("contains a control character (" + ByteAt(byte, i) + ")");
    if (byte > 0x7F) return Refuse("contains a non-ASCII " + ByteAt(byte, i) + " (percent-encode it)");
  }

  const std::size_t colon = address.find(':');
  // "localhost:80/x" passes this shape test with the scheme "localhost" and is refused further
  // down, while "localhost/x" has no colon and stops here.
  bool schemeShaped = colon != std::string_view::npos && colon > 0 && IsAlpha(address[0]);
  for (std::size_t i = 0; schemeShaped && i < colon; ++i) {
    const char c = address[i];
    schemeShaped = IsAlpha(c) || IsDigit(c) || c == '+' || c == '-' || c == '.';
  }
  if (!schemeShaped) return Refuse("has no scheme (write the address in full: https://host/...)");
  const std::string scheme = Lower(address.substr(0, colon));
  if (scheme != "http" && scheme != "https") {
    return Refuse("has the scheme '" + scheme + "'; only http and https addresses are opened");
  }
  if (address.substr(colon + 1, 2) != "//") {
    return Refuse("has no '//' after '" + std::string(address.substr(0, colon + 1)) + "' (write " + scheme +
                  "://host/...)");
  }

  const std::string_view rest = address.substr(colon + 3);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) {
    return Refuse("carries user credentials before '@', which can disguise the real host");
  }
  std::string_view host = authority;
  // A port follows the last ':' that is not inside an IPv6 literal.
  const std::size_t bracket = authority.rfind(']');
  // In "[::1]:8080" the last ':' is at 5, after the ']' at 4, so the port is 8080. In "[::1]" it
  // is at 2, inside the brackets, so there is no port.
  const std::size_t portColon = authority.rfind(':');
  if (portColon != std::string_view::npos && (bracket == std::string_view::npos || portColon > bracket)) {
    host = authority.substr(0, portColon);
    const std::string_view port = authority.substr(portColon + 1);
    bool digits = !port.empty() && port.size() <= 5;
    for (char c : port)
      digits = digits && IsDigit(c);
    // stoul runs only on one to five digits, so it can neither throw nor overflow.
    if (!digits || std::stoul(std::string(port)) == 0 || std::stoul(std::string(port)) > 65535) {
      return Refuse("has the port '" + std::string(port) + "'; a port is a number from 1 to 65535");
    }
  }
  return CheckHost(host);
}

}  // namespace device
