#pragma once
// CheckAddress: the rule for which addresses the game hands to the system browser. Only well-formed http
// and https addresses pass; the browser launcher is another program, and an address is the one piece of
// its command line that content (a button's argument in a scene) controls.
//
// An address passes when:
// - it is 1 to kMaxAddressLength bytes of visible ASCII: no whitespace, no control character, no byte
//   above 0x7E (an address with such characters must be percent-encoded first);
// - its scheme is "http" or "https" in any letter case, followed by "//";
// - its authority has a host: a name of letters, digits, '-', '.', '_', '~' and %-escapes, or an IPv6
//   literal in brackets, with an optional port of 1 to 65535, and no user credentials ("user@host" can
//   disguise the real host, so it is refused);
// - the path, query and fragment hold any visible ASCII. Characters a shell would act on (';', '$', '`',
//   '(', '&', '|', ...) are allowed there: the address is passed as one argument and never reaches a shell.
#include <cstddef>
#include <string>
#include <string_view>

namespace device {

inline constexpr std::size_t kMaxAddressLength = 8192;

struct AddressCheck {
  bool ok = false;
  std::string reason;  // why it was refused, with the fix; empty when ok
};

AddressCheck CheckAddress(std::string_view address);

}  // namespace device
