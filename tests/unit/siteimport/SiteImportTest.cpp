// Sites brought from other clients' files into the site book, read back as the program opens
// them, and the book written out for those clients again.
#include "ftp/app/siteimport/FileZillaSites.h"
#include "ftp/app/siteimport/LftpBookmarks.h"
#include "ftp/app/siteimport/NetrcSites.h"
#include "ftp/app/siteimport/SitesFile.h"
#include "tests/unit/siteimport/ImportRig.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace siteimport;
using siteimport_test::FixturePath;
using siteimport_test::ImportRig;

struct ExpectedSite {
  const char* file;  // inside the book
  const char* host;
  int port;
  TlsMode tls;
  bool anonymous;
  const char* user;
  const char* password;  // nullptr: not remembered
  const char* folder;
  HostType hostType;
  bool passive = true;  // new sites start passive; a site's own mode is kept
  const char* keyFile = "";
};

void ExpectSites(ImportRig& rig, const std::vector<ExpectedSite>& expected) {
  const auto opened = rig.Opened();
  ASSERT_EQ(opened.size(), expected.size());
  for (const ExpectedSite& want : expected) {
    SCOPED_TRACE(want.file);
    const auto found = opened.find(want.file);
    ASSERT_NE(found, opened.end());
    const SiteSettings& site = found->second.site;
    EXPECT_EQ(site.hostName, want.host);
    EXPECT_EQ(found->second.header.hostName, want.host);
    EXPECT_EQ(site.port, want.port);
    EXPECT_EQ(site.tlsMode, want.tls);
    EXPECT_EQ(site.anonymous, want.anonymous);
    EXPECT_EQ(site.userName, want.user);
    EXPECT_EQ(site.rememberPassword, want.password != nullptr);
    EXPECT_EQ(site.password, want.password ? want.password : "");
    EXPECT_EQ(site.initialFolder, want.folder);
    EXPECT_EQ(site.hostType, want.hostType);
    EXPECT_EQ(site.passiveMode, want.passive);
    EXPECT_EQ(site.identityFile, want.keyFile);
  }
}

void MakeAll(ImportRig& rig, const ImportResult& read) {
  for (const ImportedSite& site : read.sites) {
    const MadeSite made = rig.Make(site);
    EXPECT_TRUE(made.ok) << site.name << ": " << made.error;
  }
}

TEST(SiteImport, FileZillaSitesBecomeSiteFilesInTheirFolders) {
  ImportRig rig;
  const ImportResult read = ReadSitesFile(FixturePath("sitemanager.xml"));
  ASSERT_TRUE(read.ok);
  // The WebDAV site cannot be had at all; the rest are listed.
  ASSERT_EQ(read.messages.size(), 1u);
  EXPECT_NE(read.messages[0].find("WebDAV"), std::string::npos) << read.messages[0];
  MakeAll(rig, read);
  ExpectSites(rig, {
      {"Public mirror.ftp", "ftp.example.org", 21, TlsMode::IfOffered, true, "", nullptr, "/pub/linux",
       HostType::AutoDetect},
      {"Work/Files (explicit TLS).ftp", "files.example.com", 2121, TlsMode::Required, false, "alice",
       "s3cr3t w0rd", "/home/alice", HostType::Unix},
      {"Work/Customers/Implicit-TLS site.ftp", "2001:db8::7", 990, TlsMode::Implicit, false, "bob", nullptr, "",
       HostType::AutoDetect},
      {"Work/Customers/Legacy.ftp", "legacy.example.net", 21, TlsMode::Plain, false, "carol", "plain old", "",
       HostType::WindowsNt, false},
      {"Guarded.ftp", "guarded.example.org", 21, TlsMode::IfOffered, false, "frank", nullptr, "",
       HostType::AutoDetect},
      {"Shell.ftp", "shell.example.org", 2222, TlsMode::Sftp, false, "dave", nullptr, "", HostType::AutoDetect, true,
       "/home/dave/.ssh/id_ed25519"},
  });
}

TEST(SiteImport, WhatCannotBeKeptIsNamedForEachSite) {
  const ImportResult read = ReadSitesFile(FixturePath("sitemanager.xml"));
  ImportRig rig;
  std::map<std::string, std::vector<std::string>> notes;
  for (const ImportedSite& site : read.sites) notes[site.name] = rig.maker.Plan(site).notes;
  auto mentions = [&](const std::string& site, const std::string& words) {
    for (const std::string& note : notes[site]) {
      if (note.find(words) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(mentions("Legacy", "account"));
  EXPECT_TRUE(notes["Shell"].empty()) << "an SFTP site keeps its key file";
  EXPECT_TRUE(mentions("Guarded", "master password"));
  EXPECT_TRUE(notes["Public mirror"].empty());
}

TEST(SiteImport, PasswordsAreSealedInTheSiteFile) {
  ImportRig rig;
  const ImportResult read = ReadSitesFile(FixturePath("sitemanager.xml"));
  MakeAll(rig, read);
  QFile file(QString::fromStdString(rig.Book() + "/Work/Files (explicit TLS).ftp"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_FALSE(file.readAll().contains("s3cr3t"));
  struct stat st {};
  ASSERT_EQ(stat(file.fileName().toLocal8Bit().constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SiteImport, LftpBookmarksAndNetrcEntriesBecomeSites) {
  ImportRig rig;
  const ImportResult bookmarks = ReadSitesFile(FixturePath("bookmarks"));
  ASSERT_TRUE(bookmarks.ok);
  // The web address and the line without an address are skipped, each with its line number.
  ASSERT_EQ(bookmarks.messages.size(), 2u);
  EXPECT_NE(bookmarks.messages[0].find("line 6"), std::string::npos);
  EXPECT_NE(bookmarks.messages[1].find("line 7"), std::string::npos);
  MakeAll(rig, bookmarks);
  ExpectSites(rig, {
      {"mirror.ftp", "ftp.example.org", 21, TlsMode::IfOffered, true, "", nullptr, "/pub", HostType::AutoDetect},
      {"work.ftp", "files.example.com", 2121, TlsMode::IfOffered, false, "alice", "s3cr@t", "/home/alice",
       HostType::AutoDetect},
      {"secure.ftp", "secure.example.net", 990, TlsMode::Implicit, false, "bob", nullptr, "", HostType::AutoDetect},
  });

  ImportRig netrcRig;
  const ImportResult netrc = ReadSitesFile(FixturePath("netrc"));
  ASSERT_TRUE(netrc.ok);
  ASSERT_EQ(netrc.messages.size(), 1u);
  EXPECT_NE(netrc.messages[0].find("default"), std::string::npos);
  MakeAll(netrcRig, netrc);
  ExpectSites(netrcRig, {
      {"files.example.com.ftp", "files.example.com", 21, TlsMode::IfOffered, false, "alice", "pass word", "",
       HostType::AutoDetect},
      {"ftp.example.org.ftp", "ftp.example.org", 21, TlsMode::IfOffered, true, "", nullptr, "", HostType::AutoDetect},
      {"legacy.example.net.ftp", "legacy.example.net", 21, TlsMode::IfOffered, false, "carol", "plain", "",
       HostType::AutoDetect},
  });
}

TEST(SiteImport, AnExistingFileIsReplacedOnlyWhenTheAnswerSaysSo) {
  ImportRig rig;
  ImportedSite site;
  site.name = "Mirror";
  site.host = "one.example.org";
  ASSERT_TRUE(rig.Make(site).ok);
  site.host = "two.example.org";
  const MadeSite second = rig.Make(site, ExistingFile::KeepBoth);
  ASSERT_TRUE(second.ok);
  EXPECT_EQ(second.path, rig.Book() + "/Mirror (2).ftp");
  site.host = "three.example.org";
  ASSERT_TRUE(rig.Make(site, ExistingFile::Replace).ok);
  const auto opened = rig.Opened();
  EXPECT_EQ(opened.at("Mirror.ftp").site.hostName, "three.example.org");
  EXPECT_EQ(opened.at("Mirror (2).ftp").site.hostName, "two.example.org");
}

TEST(SiteImport, NamesFromTheFileStayInsideTheBook) {
  const struct {
    const char* name;
    const char* safe;
  } cases[] = {
      {"../../etc/passwd", "-..-etc-passwd"},
      {".hidden", "hidden"},
      {"a/b\\c", "a-b-c"},
      {"tab\there", "tabhere"},
      {"..", "Site"},
      {"   ", "Site"},
      {"", "Site"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeSiteName(c.name), c.safe) << c.name;
  EXPECT_EQ(SafeSiteName(std::string(300, 'x')).size(), 100u);
  // A long name of two-byte characters is cut between characters.
  std::string accents, cut;
  for (int i = 0; i < 60; ++i) accents += "\xC3\xA9";
  for (int i = 0; i < 50; ++i) cut += "\xC3\xA9";
  EXPECT_EQ(SafeSiteName(accents), cut);
  ImportRig rig;
  ImportedSite site;
  site.name = "../escape";
  site.folders = {"..", "/abs"};
  site.host = "h.example.org";
  const MadeSite made = rig.Make(site);
  ASSERT_TRUE(made.ok);
  EXPECT_EQ(made.path, rig.Book() + "/Site/-abs/-escape.ftp");
}

TEST(SiteImport, TheBookExportedAndImportedAgainGivesTheSameSites) {
  ImportRig rig;
  const ImportResult read = ReadSitesFile(FixturePath("sitemanager.xml"));
  MakeAll(rig, read);
  std::vector<std::string> messages;
  const std::vector<ImportedSite> book = rig.maker.ReadBook(messages);
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(book.size(), 6u);

  for (const bool withPasswords : {true, false}) {
    SCOPED_TRACE(withPasswords);
    const std::string xml = WriteFileZillaSites(book, withPasswords);
    EXPECT_EQ(xml.find("s3cr3t"), std::string::npos) << "passwords go as base64 only";
    const ImportResult again = ReadFileZillaSites(xml);
    ASSERT_TRUE(again.ok);
    EXPECT_TRUE(again.messages.empty());
    ASSERT_EQ(again.sites.size(), book.size());
    for (std::size_t i = 0; i < book.size(); ++i) {
      const ImportedSite& was = book[i];
      const ImportedSite& is = again.sites[i];
      SCOPED_TRACE(was.name);
      EXPECT_EQ(is.name, was.name);
      EXPECT_EQ(is.folders, was.folders);
      EXPECT_EQ(is.host, was.host);
      EXPECT_EQ(is.port, was.port);
      EXPECT_EQ(is.protocol, was.protocol);
      EXPECT_EQ(is.anonymous, was.anonymous);
      EXPECT_EQ(is.user, was.user);
      EXPECT_EQ(is.password, withPasswords ? was.password : std::nullopt);
      EXPECT_EQ(is.remoteFolder, was.remoteFolder);
      EXPECT_EQ(is.hostType, was.hostType);
      EXPECT_EQ(is.passive, was.passive);
      EXPECT_EQ(is.keyFile, was.keyFile);
    }
  }
}

TEST(SiteImport, RemoteFoldersInFileZillasPathForm) {
  const struct {
    const char* encoded;
    std::optional<std::string> path;
  } cases[] = {
      {"1 0 4 home 4 user", "/home/user"},
      {"1 0", "/"},
      {"1 0 9 two words", "/two words"},
      {"3 0 2 C: 4 data", "C:\\data"},
      {"1 0 2 \xC3\xA9t\xC3\xA9", std::nullopt},  // the length counts characters, not bytes
      {"1 0 3 \xC3\xA9t\xC3\xA9", "/\xC3\xA9t\xC3\xA9"},
      {"1 0 40 short", std::nullopt},
      {"2 5 DISK: 3 dir", std::nullopt},
      {"x", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeFileZillaPath(c.encoded, HostType::Unix), c.path) << c.encoded;
  EXPECT_EQ(EncodeFileZillaPath("/two words/\xC3\xA9t\xC3\xA9", HostType::Unix), "1 0 9 two words 3 \xC3\xA9t\xC3\xA9");
}

}  // namespace
