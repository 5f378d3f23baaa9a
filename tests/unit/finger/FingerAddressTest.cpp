// Reading finger addresses in every form, and writing a site back as an address.
#include "finger/query/FingerAddress.h"

#include <gtest/gtest.h>

namespace finger {
namespace {

// Rows with ok false carry an empty site and a null address, because the test leaves them once it
// has seen that nothing was parsed.
struct AddressCase {
  const char* name;
  const char* text;
  bool ok;
  FingerSite site;
  const char* address;  // what FingerAddressOf gives for the site
};

const AddressCase kCases[] = {
    {"01-bare-host", "example.org", true, {"example.org", 79, ""}, "finger://example.org"},
    {"02-at-host", "@example.org", true, {"example.org", 79, ""}, "finger://example.org"},
    {"03-user-at-host", "jo@example.org", true, {"example.org", 79, "jo"}, "finger://example.org/jo"},
    {"04-host-slash-user", "example.org/jo", true, {"example.org", 79, "jo"}, "finger://example.org/jo"},
    {"05-scheme-host", "finger://example.org", true, {"example.org", 79, ""}, "finger://example.org"},
    {"06-scheme-trailing-slash", "finger://example.org/", true, {"example.org", 79, ""}, "finger://example.org"},
    {"07-scheme-port-user", "finger://example.org:7979/jo", true, {"example.org", 7979, "jo"},
     "finger://example.org:7979/jo"},
    {"08-scheme-user-at-host", "finger://jo@example.org", true, {"example.org", 79, "jo"},
     "finger://example.org/jo"},
    {"09-wrapped-url-any-case", "<URL:FINGER://Jo@Example.ORG>", true, {"Example.ORG", 79, "Jo"},
     "finger://Example.ORG/Jo"},
    {"10-url-prefix-lower", "url:finger://example.org", true, {"example.org", 79, ""}, "finger://example.org"},
    {"11-colon-without-port", "example.org:", true, {"example.org", 79, ""}, "finger://example.org"},
    {"12-port-no-user", "example.org:7979", true, {"example.org", 7979, ""}, "finger://example.org:7979"},
    {"13-port-leading-blank-sign", "example.org:%20+80", true, {"example.org", 80, ""}, "finger://example.org:80"},
    {"14-two-at-signs", "jo@relay@example.org", true, {"relay@example.org", 79, "jo"},
     "finger://relay%40example.org/jo"},
    {"15-at-user-wins-over-slash", "jo@example.org/ann", true, {"example.org", 79, "jo"},
     "finger://example.org/jo"},
    {"16-encoded-space", "finger://example.org/jo%20ann", true, {"example.org", 79, "jo ann"},
     "finger://example.org/jo%20ann"},
    {"17-ipv6-literal-encoded", "finger://%3A%3A1:7979/jo", true, {"::1", 7979, "jo"},
     "finger://%3A%3A1:7979/jo"},
    {"18-loopback-port-login", "finger://127.0.0.1:7979/jo", true, {"127.0.0.1", 7979, "jo"},
     "finger://127.0.0.1:7979/jo"},
    // Refused.
    {"20-empty", "", false, {}, nullptr},
    {"21-only-at", "@", false, {}, nullptr},
    {"22-scheme-without-host", "finger://", false, {}, nullptr},
    {"23-user-without-host", "jo@", false, {}, nullptr},
    {"24-letters-as-port", "example.org:abc", false, {}, nullptr},
    {"25-port-zero", "example.org:0", false, {}, nullptr},
    {"26-port-too-large", "example.org:65536", false, {}, nullptr},
    {"27-port-negative", "example.org:-5", false, {}, nullptr},
    {"28-crlf-in-user", "finger://example.org/jo%0D%0Aroot", false, {}, nullptr},
    {"29-lf-in-host", "ex%0Aample.org", false, {}, nullptr},
    {"30-nul-in-user", "jo%00@example.org", false, {}, nullptr},
    {"31-host-only-escapes-to-nothing", "finger://%zz/jo", false, {}, nullptr},
};

// Each accepted text goes from text to site, to address and back to a site, so the parser and the
// writer are checked against each other as well as against the table.
TEST(FingerAddressTest, ParsesEachFormAndRoundTrips) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto site = ParseFingerAddress(c.text);
    ASSERT_EQ(site.has_value(), c.ok);
    // A refused row has to stop here: the optional is empty and c.address is null, so the lines
    // below must not use them.
    if (!c.ok) continue;
    EXPECT_EQ(*site, c.site);
    const std::string address = FingerAddressOf(*site);
    EXPECT_EQ(address, c.address);
    EXPECT_EQ(ParseFingerAddress(address), site);
  }
}

// The port does not appear in a display name, even when it is 7979, and a default site gives an
// empty text rather than a lone at sign.
TEST(FingerAddressTest, DisplayNameIsUserAtHostOrHost) {
  EXPECT_EQ(DisplayNameOf({"example.org", 79, "jo"}), "jo@example.org");
  EXPECT_EQ(DisplayNameOf({"example.org", 7979, ""}), "example.org");
  EXPECT_EQ(DisplayNameOf({}), "");
}

}  // namespace
}  // namespace finger
