/*
 * Turns a JSON settings document into a Settings object, or into one error message that names the
 * source, the place and the remedy. Load reads the file and passes the document to FromJson, whose
 * helpers throw a Fault at the first bad value; FromJson catches it and ends in Reject, which logs
 * the message and hands it to the caller. Each address must pass CheckAddress before a Settings is
 * returned. Later lookups read the document that FromJson stored.
 */
#include "platform/device/Settings.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/device/AddressCheck.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"

namespace device {
namespace {

// Thrown inside FromJson only, to stop the checks at the first fault; never escapes this file.
struct Fault {
  // A JSON pointer to the bad value, such as /addresses/socialPage; empty means the whole
  // document.
  std::string pointer;
  std::string what;
};

// Gives "number 5" or "boolean true" for simple values, but only the type name for objects and
// arrays, whose dump could be long, and for null, which would read "null null".
std::string KindOf(const nlohmann::json& value) {
  std::string out = value.type_name();
  if (value.is_primitive() && !value.is_null()) out += " " + value.dump();
  return out;
}

// `pointer` is the parent's own place, "" at the top, and serves only the messages. The result
// refers into `parent` and lives no longer than it.
const nlohmann::json& RequireObject(const nlohmann::json& parent, const std::string& pointer, const char* key,
                                    const char* hint) {
  const std::string at = pointer + "/" + key;
  const auto it = parent.find(key);
  if (it == parent.end()) throw Fault{at, std::string("missing; add ") + hint};
  if (!it->is_object()) throw Fault{at, "expected an object, found " + KindOf(*it) + "; write " + hint};
  return *it;
}

// An empty text is accepted here; the caller's own check of the value has to catch it.
std::string RequireText(const nlohmann::json& parent, const std::string& pointer, const char* key,
                        const char* hint) {
  const std::string at = pointer + "/" + key;
  const auto it = parent.find(key);
  if (it == parent.end()) throw Fault{at, std::string("missing; add ") + hint};
  if (!it->is_string())
    throw Fault{at, "expected a text, found " + KindOf(*it) + "; write " + hint + " in quotes"};
  return it->get<std::string>();
}

// Android's rule: two or more dot-separated segments, each a letter followed by letters, digits or '_'.
bool IsPackageIdentifier(std::string_view text) {
  std::size_t segments = 0;
  std::size_t start = 0;
  // The <= gives a trailing dot one more round: for "a.b." start reaches 4, the size, and the
  // empty segment is refused. For "a.b" start ends at 4, past the size 3, with two segments
  // counted. Empty text fails in the first round.
  while (start <= text.size()) {
    std::size_t end = text.find('.', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view segment = text.substr(start, end - start);
    if (segment.empty() || !std::isalpha(static_cast<unsigned char>(segment[0]))) return false;
    for (char c : segment) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    ++segments;
    start = end + 1;
  }
  return segments >= 2;
}

// `shownAs` replaces the address in the message when what was checked differs from what the file
// holds.
void RequireOpenable(const std::string& pointer, const std::string& address, std::string_view shownAs = {}) {
  const AddressCheck check = CheckAddress(address);
  if (!check.ok) {
    throw Fault{pointer, "the address '" + std::string(shownAs.empty() ? address : shownAs) + "' " +
                             check.reason + "; write a full https:// address"};
  }
}

// Keeps letters, digits and - . _ ~ and writes every other byte as % and two hex digits, high half
// first: a space, 0x20, becomes %20. Multi-byte characters are encoded byte by byte.
std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that itself contains `from` is
  // not replaced again and the loop ends.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// `error` may be null. The message is logged before it is moved into `error`, which would leave
// nothing to log.
std::optional<Settings> Reject(std::string message, std::string* error) {
  message = engine::Printable(message);
  engine::Log::Error(message);
  if (error) *error = std::move(message);
  return std::nullopt;
}

}  // namespace

std::optional<Settings> Settings::Load(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  // A directory skips this open test, so the message for it comes from ReadJsonFile. The error
  // code overload keeps a missing path from throwing; it counts as no directory and fails the open
  // below.
  if (!std::filesystem::is_directory(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
      return Reject(file.string() + ": cannot read the settings file (check the path given with --assets)",
                    error);
    }
  }
  std::string why;
  std::optional<nlohmann::json> document = engine::ReadJsonFile(file, &why);
  if (!document) return Reject(why, error);
  return FromJson(std::move(*document), file.string(), error);
}

// `source` only labels messages and the result. On failure the half-filled `out` is dropped, so
// callers never get partly checked settings.
std::optional<Settings> Settings::FromJson(nlohmann::json document, std::string_view source,
                                           std::string* error) {
  Settings out;
  try {
    if (!document.is_object()) {
      throw Fault{"", "expected an object at the top, found " + KindOf(document)};
    }
    out.package_ =
        RequireText(document, "", "package", "the application's package identifier (\"com.maker.game\")");
    if (!IsPackageIdentifier(out.package_)) {
      throw Fault{"/package", "'" + out.package_ +
                                  "' is not a package identifier; write dot-separated names that each start "
                                  "with a letter, such as \"com.longshot.sniper\""};
    }
    const nlohmann::json& addresses =
        RequireObject(document, "", "addresses", "an object holding the addresses the menus open");
    out.storeDetails_ =
        RequireText(addresses, "/addresses", "storeDetails",
                    "the store's details-page address with {package} where the identifier goes");
    // Without the placeholder ReplaceAll would change nothing, and every package identifier would
    // lead to the same address.
    if (out.storeDetails_.find(kPackagePlaceholder) == std::string::npos) {
      throw Fault{"/addresses/storeDetails", "'" + out.storeDetails_ +
                                                 "' has no {package} placeholder; write it where the package "
                                                 "identifier goes (\"...details?id={package}\")"};
    }
    // The filled-in address is checked, but the message quotes the template, the text that can be
    // found in the file. The package must be read and checked before this point.
    RequireOpenable("/addresses/storeDetails", out.StoreDetailsAddress(), out.storeDetails_);
    out.ratingPrefix_ = RequireText(addresses, "/addresses", "ratingStorePrefix",
                                    "the rating page's address up to the package identifier");
    RequireOpenable("/addresses/ratingStorePrefix", out.RatingStoreAddress());
    out.developerPage_ = RequireText(addresses, "/addresses", "developerPage",
                                     "the maker's developer page address on the store");
    RequireOpenable("/addresses/developerPage", out.developerPage_);
    out.socialPage_ = RequireText(addresses, "/addresses", "socialPage", "the maker's social page address");
    RequireOpenable("/addresses/socialPage", out.socialPage_);
  } catch (const Fault& fault) {
    return Reject(
        std::string(source) + ": " + (fault.pointer.empty() ? "/" : fault.pointer) + ": " + fault.what,
        error);
  }
  // Moved only after the checks, which read the document in place through `addresses`.
  out.document_ = std::move(document);
  out.source_ = std::string(source);
  return out;
}

std::string Settings::StoreDetailsAddress(std::string_view packageIdentifier) const {
  // The identifier is encoded before it goes in, so a character such as '&' becomes %26 and cannot
  // start another query parameter.
  return ReplaceAll(storeDetails_, kPackagePlaceholder, PercentEncode(packageIdentifier));
}

// The result points into this object's document, so it must not be used after the Settings is
// destroyed or replaced. Null means there is no such value; a JSON null that is present gives a
// non-null pointer.
const nlohmann::json* Settings::Get(std::string_view jsonPointer) const {
  try {
    const nlohmann::json::json_pointer pointer{std::string(jsonPointer)};
    if (!document_.contains(pointer)) return nullptr;
    return &document_.at(pointer);
  } catch (const nlohmann::json::exception&) {
    return nullptr;  // a malformed pointer, or an array index that is not a number
  }
}

// A value of another type counts as absent: a number is not converted to text.
std::optional<std::string> Settings::GetText(std::string_view jsonPointer) const {
  const nlohmann::json* value = Get(jsonPointer);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

}  // namespace device
