// ftp:// addresses of IPv6 servers: the address in brackets, the port after them.

#include "ftp/app/address/FtpAddress.h"

#include <gtest/gtest.h>

namespace {

using ftp::AddressFields;
using ftp::AddressKind;

TEST(Ipv6Address, TheBracketedAddressIsTheHostAndThePortFollowsIt) {
  struct Case {
    const char* text;
    AddressKind kind;
    const char* host;
    int port;
    const char* file;
  } cases[] = {
      {"ftp://[::1]:2121/", AddressKind::SiteOrFolder, "::1", 2121, ""},
      {"ftp://[::1]/", AddressKind::SiteOrFolder, "::1", 21, ""},
      {"ftp://[2001:db8::7]:990/pub/file.txt", AddressKind::File, "2001:db8::7", 990, "file.txt"},
      {"ftp://alice@[fe80::1]:21/", AddressKind::SiteOrFolder, "fe80::1", 21, ""},
      {"ftp://[::1/", AddressKind::NotAddress, "", 0, ""},
      {"ftp://[]:21/", AddressKind::NotAddress, "", 0, ""},
      {"ftp://[::1]x/", AddressKind::NotAddress, "", 0, ""},
      {"ftp://[host.example.org]/", AddressKind::NotAddress, "", 0, ""},
  };
  for (const Case& c : cases) {
    AddressFields fields;
    EXPECT_EQ(ftp::SplitAddress(c.text, fields), c.kind) << c.text;
    if (c.kind == AddressKind::NotAddress) continue;
    EXPECT_EQ(fields.host, c.host) << c.text;
    EXPECT_EQ(fields.port, c.port) << c.text;
    EXPECT_EQ(fields.fileName, c.file) << c.text;
  }
}

TEST(Ipv6Address, ASitesAddressPutsItsIpv6HostInBracketsAndSplitsBack) {
  const ftp::SiteLocation site{"::1", 2121, true, "", "/pub", '/'};
  const std::string built = ftp::BuildSiteAddress(site);
  EXPECT_EQ(built, "ftp://[::1]:2121/pub;type=d");
  AddressFields fields;
  ASSERT_EQ(ftp::SplitAddress(built, fields), AddressKind::SiteOrFolder);
  EXPECT_EQ(fields.host, "::1");
  EXPECT_EQ(fields.port, 2121);
  EXPECT_EQ(fields.folder, "pub/");
}

}  // namespace
