// sftp:// addresses: what they open, and the address an SFTP site's folder is shown by.

#include "ftp/app/address/FtpAddress.h"

#include <gtest/gtest.h>

namespace {

// Plans an opening from each address and compares the scheme, port, user, folder and kind of
// target.
TEST(SftpAddress, OpensAnSftpSiteOnPort22UnlessAnotherIsNamed) {
  struct Case {
    const char* address;
    bool sftp;
    int port;
    const char* user;
    const char* folder;
    ftp::OpenTarget target;
  };
  // The slash that ends the host is not part of the folder: /docs/ gives docs/, while //srv/data/
  // keeps its second slash and gives the absolute /srv/data/. Without a slash at the end,
  // notes.txt counts as a file and the folder stays empty. The xsftp row makes sure the scheme is
  // compared whole, not searched for sftp.
  const Case cases[] = {
      {"sftp://files.example.org", true, 22, "", "", ftp::OpenTarget::Site},
      {"SFTP://bob@files.example.org:2222/docs/", true, 2222, "bob", "docs/", ftp::OpenTarget::Folder},
      {"sftp://bob:pw@files.example.org//srv/data/", true, 22, "bob", "/srv/data/", ftp::OpenTarget::Folder},
      {"sftp://files.example.org/notes.txt", true, 22, "", "", ftp::OpenTarget::File},
      {"ftp://files.example.org/", false, 21, "", "", ftp::OpenTarget::Site},
      {"xsftp://files.example.org/", false, 21, "", "", ftp::OpenTarget::Site},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const ftp::AddressOpenPlan plan = ftp::PlanOpenFromAddress(c.address, "/tmp", std::nullopt);
    EXPECT_EQ(plan.target, c.target);
    EXPECT_EQ(plan.sftp, c.sftp);
    EXPECT_EQ(plan.port, c.port);
    EXPECT_EQ(plan.user, c.user);
    EXPECT_EQ(plan.initialFolder, c.folder);
  }
}

TEST(SftpAddress, AnSftpSitesAbsoluteFolderComesBackFromItsAddress) {
  ftp::SiteLocation site{"files.example.org", 22, false, "bob", "/srv/data", '/'};
  site.sftp = true;
  const std::string address = ftp::BuildSiteAddress(site);
  // The folder's own slash follows the one after the host, hence the double slash. Port 22 is left
  // out as the default for sftp, and nothing follows the user's colon.
  EXPECT_EQ(address, "sftp://bob:@files.example.org//srv/data;type=d");
  const ftp::AddressOpenPlan plan = ftp::PlanOpenFromAddress(address, "/tmp", std::nullopt);
  EXPECT_TRUE(plan.sftp);
  EXPECT_EQ(plan.port, 22);
  // The plan's folder ends in a slash even though the site's folder had none.
  EXPECT_EQ(plan.initialFolder, "/srv/data/");
  site.port = 2222;
  // An rfind that may match only at position 0 is a prefix test, so the rest of the address is
  // left open here.
  EXPECT_EQ(ftp::BuildSiteAddress(site).rfind("sftp://bob:@files.example.org:2222//", 0), 0u);
}

}  // namespace
