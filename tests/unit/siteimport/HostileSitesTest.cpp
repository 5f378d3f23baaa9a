// Damaged and hostile site lists: each is refused whole or loses only the sites it damages,
// with a message, and never makes a site file of what it could not read.
#include "ftp/app/siteimport/FileZillaSites.h"
#include "ftp/app/siteimport/LftpBookmarks.h"
#include "ftp/app/siteimport/NetrcSites.h"

#include <gtest/gtest.h>

namespace {

using namespace siteimport;

std::string Server(const std::string& fields) {
  return "<Server><Host>h.example.org</Host><Protocol>0</Protocol><Logontype>1</Logontype><User>u</User>" + fields +
         "<Name>S</Name></Server>";
}

std::string Sites(const std::string& servers) {
  return "<?xml version=\"1.0\"?><FileZilla3><Servers>" + servers + "</Servers></FileZilla3>";
}

std::string Nested(int depth) {
  std::string xml;
  for (int i = 0; i < depth; ++i) xml += "<Folder>f";
  xml += Server("");
  for (int i = 0; i < depth; ++i) xml += "</Folder>";
  return Sites(xml);
}

TEST(HostileSites, FileZillaFilesAreRefusedOrLoseOnlyTheirBrokenSites) {
  const std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
      "<FileZilla3><Servers><Server><Host>&b;</Host></Server></Servers></FileZilla3>";
  const std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
      "<FileZilla3><Servers><Server><Host>&x;</Host></Server></Servers></FileZilla3>";
  const struct {
    const char* name;
    std::string xml;
    bool fileOk;
    std::size_t sites;
    const char* message;  // a word the one message holds; nullptr: no message
  } cases[] = {
      {"well formed", Sites(Server("<Port>21</Port>")), true, 1, nullptr},
      {"entity expansion", laughs, false, 0, "document type"},
      {"external entity", external, false, 0, "document type"},
      {"not xml", "machine x login y", false, 0, "well-formed"},
      {"another root", "<?xml version=\"1.0\"?><html><body/></html>", false, 0, "not a FileZilla"},
      {"cut short", Sites(Server("")).substr(0, 80), false, 0, "well-formed"},
      {"huge", std::string(kMaxImportFileBytes + 1, ' '), false, 0, "larger"},
      {"port zero", Sites(Server("<Port>0</Port>")), true, 0, "port"},
      {"port too large", Sites(Server("<Port>65536</Port>")), true, 0, "port"},
      {"port not a number", Sites(Server("<Port>21x</Port>")), true, 0, "port"},
      {"invalid base64", Sites(Server("<Pass encoding=\"base64\">***</Pass>")), true, 0, "base64"},
      {"password with a line break", Sites(Server("<Pass encoding=\"base64\">YQpi</Pass>")), true, 0, "line break"},
      {"host with blanks", Sites("<Server><Host>a b</Host><Name>S</Name></Server>"), true, 0, "host name"},
      {"no host", Sites("<Server><Name>S</Name></Server>"), true, 0, "no host"},
      {"unknown protocol", Sites(Server("<Protocol>7</Protocol>")), true, 0, "protocol"},
      {"nested within the limit", Nested(kMaxFolderDepth), true, 1, nullptr},
      {"nested too deep", Nested(kMaxFolderDepth + 1), true, 0, "nested"},
      {"nested far too deep", Nested(20000), true, 0, "nested"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportResult read = ReadFileZillaSites(c.xml);
    EXPECT_EQ(read.ok, c.fileOk);
    EXPECT_EQ(read.sites.size(), c.sites);
    if (c.message == nullptr) {
      EXPECT_TRUE(read.messages.empty());
    } else {
      ASSERT_EQ(read.messages.size(), 1u);
      EXPECT_NE(read.messages[0].find(c.message), std::string::npos) << read.messages[0];
    }
  }
}

TEST(HostileSites, BookmarksAndNetrcEntriesWithBrokenFieldsAreSkipped) {
  const struct {
    const char* name;
    std::string text;
    bool netrc;
    std::size_t sites;
    std::size_t messages;
  } cases[] = {
      {"bookmark port out of range", "a\tftp://h.example.org:70000/\n", false, 0, 1},
      {"bookmark encoded line break in the password", "a\tftp://u:p%0Aq@h.example.org/\n", false, 0, 1},
      {"bookmark encoded line break in the folder", "a\tftp://h.example.org/x%0D%0ADELE%20y\n", false, 0, 1},
      {"bookmark without a host", "a\tftp:///pub\n", false, 0, 1},
      {"netrc machine without a host name", "machine", true, 0, 1},
      {"netrc host with a control character", "machine \"a\x01b\" login u", true, 0, 1},
      {"netrc unterminated quote", "machine h.example.org login \"u", true, 1, 0},
      {"netrc macro to the end", "macdef x\nmachine evil.example.org login u\n", true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportResult read = c.netrc ? ReadNetrcSites(c.text) : ReadLftpBookmarks(c.text);
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.sites.size(), c.sites);
    EXPECT_EQ(read.messages.size(), c.messages);
  }
}

}  // namespace
