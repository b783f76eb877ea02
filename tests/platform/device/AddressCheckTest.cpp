/*
 * Runs CheckAddress over a table of addresses and compares both its verdict and its stated reason.
 * An accepted address must come back with an empty reason, and a refused one with a reason
 * containing the row's text, so a refusal on the wrong grounds fails too.
 */
#include "platform/device/AddressCheck.h"

#include <gtest/gtest.h>

namespace device {
namespace {

struct AddressCase {
  // A std::string and not a C string, so that a row can hold a NUL byte.
  std::string address;
  bool ok;
  // Only a part of the expected reason, which leaves its wording free; not read when ok is true.
  const char* reasonContains;
};

class AddressCheckTest : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressCheckTest, OpensOnlyWellFormedHttpAndHttpsAddresses) {
  const AddressCase& c = GetParam();
  const AddressCheck check = CheckAddress(c.address);
  EXPECT_EQ(check.ok, c.ok) << c.address << ": " << check.reason;
  if (c.ok) {
    EXPECT_TRUE(check.reason.empty());
  } else {
    EXPECT_NE(check.reason.find(c.reasonContains), std::string::npos) << c.address << ": " << check.reason;
  }
}

// The control character rows pass an explicit length, since a string built from a plain literal
// would end at the NUL: 20 characters come before it, so 21 takes in one more and 22 takes in two.
// In the row with '@', the familiar name is only user information and the host is what follows.
// The colons inside the IPv6 brackets belong to the host, and only the one after them starts the
// port.
INSTANTIATE_TEST_SUITE_P(
    Table, AddressCheckTest,
    testing::Values(AddressCase{"http://example.com", true, ""},
                    AddressCase{"https://play.google.com/store/apps/details?id=com.longshot.sniper", true,
                                ""},
                    AddressCase{"HTTPS://Example.COM/Path", true, ""},
                    AddressCase{"HtTp://example.com:8080/x?y=1#frag", true, ""},
                    AddressCase{"https://[2001:db8::1]:443/", true, ""},
                    // Shell metacharacters are harmless in one argument that no shell sees.
                    AddressCase{"https://example.com/a;b$(touch${IFS}x)`id`&c|d>e'f\"g", true, ""},
                    AddressCase{"", false, "empty"}, AddressCase{"example.com", false, "no scheme"},
                    AddressCase{"ftp://example.com/file", false, "scheme 'ftp'"},
                    AddressCase{"javascript:alert(1)", false, "scheme 'javascript'"},
                    AddressCase{"file:///etc/passwd", false, "scheme 'file'"},
                    AddressCase{"https:example.com", false, "no '//'"},
                    AddressCase{"https://", false, "no host"}, AddressCase{"https:///path", false, "no host"},
                    AddressCase{"https://:80/", false, "no host"},
                    AddressCase{"https://exa mple.com", false, "whitespace"},
                    AddressCase{"https://example.com/a b", false, "whitespace"},
                    AddressCase{" https://example.com", false, "whitespace"},
                    AddressCase{"https://example.com/\nrm -rf", false, "whitespace"},
                    AddressCase{std::string("https://example.com/\x01", 21), false, "control character"},
                    AddressCase{std::string("https://example.com/\0x", 22), false, "control character"},
                    AddressCase{"https://exämple.com", false, "non-ASCII"},
                    AddressCase{"https://user:pw@example.com/", false, "credentials"},
                    AddressCase{"https://play.google.com@evil.example/", false, "credentials"},
                    AddressCase{"https://example.com:99999/", false, "port"},
                    AddressCase{"https://example.com:/", false, "port"},
                    AddressCase{"https://exa;mple.com/", false, "host"},
                    AddressCase{"https://$(id).example.com/", false, "host"}));

}  // namespace
}  // namespace device
