// The site document's TLS mode and feature switches: new sites (typed addresses, the New FTP
// Site dialog) get TLS if the server offers it, site files from before stay plain unless the
// settings store has options for their host, edits and saves keep them there; and the
// document reaches a listing over TLS with the certificate question answered by a script.

#include "ftp/app/document/SiteFile.h"
#include "ftp/engine/security/CertificatePrompter.h"
#include "ftp/engine/security/SiteSecurityStore.h"
#include "tests/fixtures/ScriptedCertificatePrompter.h"
#include "tests/fixtures/EngineDoubles.h"
#include "tests/fixtures/RealFtpServers.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/document/DocTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace doc_test;
using namespace test_servers;
using testing_support::RunLoopUntil;

constexpr const char* kHost = "files.example.org";
constexpr int kPort = 2121;

void StoreSecurity(const std::string& host, int port, TlsMode mode, bool features) {
  SiteSettings site;
  site.hostName = host;
  site.port = port;
  site.tlsMode = mode;
  site.askFeatures = features;
  SaveSiteSecurity(site);
}

// A site file as the program wrote it before sites had security options.
std::string WriteOldSiteFile(const DocRig& rig, const std::string& host, int port, const std::string& name) {
  SiteSettings site;
  site.hostName = host;
  site.port = port;
  site.siteDescription = "Old site";
  const std::string address = "ftp://" + host + ":" + std::to_string(port) + "/";
  SiteFileHeader header{kFtpSiteFileVersion, 0, address, host, site.siteDescription};
  std::vector<std::string> notices;
  const std::string path = rig.Path(name);
  WriteWhole(path, WriteSiteFile(header, site, nullptr, *rig.protector, notices));
  return path;
}

// The security options the settings store holds for the host, read onto a record of defaults.
SiteSettings Stored(const std::string& host, int port) {
  SiteSettings site;
  site.hostName = host;
  site.port = port;
  site.tlsMode = TlsMode(99);  // marks "no entry"
  LoadSiteSecurity(site);
  return site;
}

TEST(SiteSecurityInTheDocument, EachWayOfTakingASiteGetsItsSecurity) {
  enum class Way { TypedAddress, NewSiteDialog, OldSiteFile };
  struct Case {
    const char* name;
    Way way;
    std::optional<TlsMode> stored;  // an entry for the host in the settings store
    TlsMode expected;
    bool features;
  };
  const Case cases[] = {
      {"a typed address is a new site", Way::TypedAddress, std::nullopt, TlsMode::IfOffered, true},
      {"a typed address of a host with options keeps them", Way::TypedAddress, TlsMode::Plain, TlsMode::Plain, false},
      {"the New FTP Site dialog gives a new site", Way::NewSiteDialog, std::nullopt, TlsMode::IfOffered, true},
      {"the dialog's host with options keeps them", Way::NewSiteDialog, TlsMode::Implicit, TlsMode::Implicit, false},
      {"a site file from before stays plain", Way::OldSiteFile, std::nullopt, TlsMode::Plain, false},
      {"a site file's host with options takes them", Way::OldSiteFile, TlsMode::Required, TlsMode::Required, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocRig rig;
    // The dialog's site is on the usual port; the others name theirs.
    const int port = c.way == Way::NewSiteDialog ? 21 : kPort;
    if (c.stored) StoreSecurity(kHost, port, *c.stored, c.features);
    switch (c.way) {
      case Way::TypedAddress:
        ASSERT_TRUE(rig.doc.OpenFromAddress("ftp://" + std::string(kHost) + ":" + std::to_string(kPort) + "/pub"));
        break;
      case Way::NewSiteDialog: {
        // The dialog starts from the fresh record it is given and fills in the host.
        rig.prompter.newSite = kHost;
        ASSERT_TRUE(rig.doc.NewSite());
        break;
      }
      case Way::OldSiteFile:
        ASSERT_TRUE(rig.doc.OpenSiteFile(WriteOldSiteFile(rig, kHost, kPort, "old.ftp")));
        break;
    }
    EXPECT_EQ(rig.doc.Site().tlsMode, c.expected);
    EXPECT_EQ(rig.doc.Site().askFeatures, c.features);
    // A new site starts in passive mode; a site with stored options keeps their mode (active
    // here), and one from before follows the FTP options (active by default).
    EXPECT_EQ(rig.doc.Site().passiveMode, !c.stored && c.way != Way::OldSiteFile);
    EXPECT_TRUE(rig.prompter.errors.empty()) << rig.prompter.errors.front();
  }
}

TEST(SiteSecurityInTheDocument, PropertiesAndSavesKeepTheOptionsOutsideTheSiteFile) {
  DocRig rig;
  const std::string oldFile = WriteOldSiteFile(rig, kHost, kPort, "old.ftp");
  ASSERT_TRUE(rig.doc.OpenSiteFile(oldFile));
  EXPECT_EQ(Stored(kHost, kPort).tlsMode, TlsMode(99)) << "opening writes nothing";

  SiteSettings edited = rig.doc.Site();
  edited.tlsMode = TlsMode::Required;
  edited.askFeatures = true;
  edited.machineListings = false;
  rig.doc.ApplyProperties(edited);
  const SiteSettings afterEdit = Stored(kHost, kPort);
  EXPECT_EQ(afterEdit.tlsMode, TlsMode::Required);
  EXPECT_TRUE(afterEdit.askFeatures);
  EXPECT_FALSE(afterEdit.machineListings);

  // A new site that is saved keeps its defaults for the next time its file is opened.
  {
    CScriptedFtpPrompter prompter;
    CFtpDoc site(*rig.protector);
    site.SetPrompter(&prompter);
    ASSERT_TRUE(site.OpenFromAddress("ftp://other.example.org/"));
    ASSERT_TRUE(site.SaveTo(rig.Path("new.ftp")));
  }
  EXPECT_EQ(Stored("other.example.org", 21).tlsMode, TlsMode::IfOffered);
  CScriptedFtpPrompter prompter;
  CFtpDoc reopened(*rig.protector);
  reopened.SetPrompter(&prompter);
  ASSERT_TRUE(reopened.OpenSiteFile(rig.Path("new.ftp")));
  EXPECT_EQ(reopened.Site().tlsMode, TlsMode::IfOffered);

  // The site file's bytes do not depend on the security options.
  SiteSettings plainAgain = rig.doc.Site();
  plainAgain.tlsMode = TlsMode::Plain;
  plainAgain.askFeatures = false;
  plainAgain.machineListings = true;
  rig.doc.ApplyProperties(plainAgain);
  const std::string resaved = rig.Path("resaved-plain.ftp");
  ASSERT_TRUE(rig.doc.SaveTo(resaved));
  rig.doc.ApplyProperties(edited);
  const std::string resavedTls = rig.Path("resaved-tls.ftp");
  ASSERT_TRUE(rig.doc.SaveTo(resavedTls));
  EXPECT_EQ(ReadWhole(resaved), ReadWhole(resavedTls));
  EXPECT_EQ(Stored(kHost, kPort).tlsMode, TlsMode::Required) << "saving wrote the options again";
}

// A TLS server on loopback with a certificate made for the run.
struct TlsSite {
  enum class Kind { Vsftpd, Pyftpdlib };
  explicit TlsSite(Kind kind) : kind(kind) {}
  bool Start(std::string& error) {
    if (!certificate.Make(error)) return false;
    if (kind == Kind::Pyftpdlib) {
      PyftpdlibServer::Options options;
      options.certificate = &certificate;
      pyftpdlib = std::make_unique<PyftpdlibServer>(options);
      if (pyftpdlib->Start()) return true;
      error = pyftpdlib->Error();
      return false;
    }
    VsftpdServer::Options options;
    options.tls = ServerTls::Explicit;
    options.certificate = &certificate;
    vsftpd = std::make_unique<VsftpdServer>(options);
    if (vsftpd->Start()) return true;
    error = vsftpd->Error();
    return false;
  }
  uint16_t Port() const { return pyftpdlib ? pyftpdlib->Port() : vsftpd->Port(); }
  // The folder a listing is asked for, and where its files are on disk.
  std::string Folder() const { return pyftpdlib ? "/" : "/pub"; }
  std::string Disk() const { return pyftpdlib ? pyftpdlib->Root() : vsftpd->WritableFolder(); }

  Kind kind;
  TestCertificate certificate;
  std::unique_ptr<PyftpdlibServer> pyftpdlib;
  std::unique_ptr<VsftpdServer> vsftpd;
};

bool Lists(const CFtpDoc& doc, std::string_view folder, std::string_view name) {
  CFolderTree& tree = const_cast<CFolderTree&>(doc.Model().Tree());
  const TreeItem* item = tree.Item(tree.FindByPath(folder, false).item);
  if (!item || !item->record) return false;
  for (const FileNode& file : item->record->files) {
    if (file.name == name) return true;
  }
  return false;
}

TEST(SiteSecurityInTheDocument, TheDocumentListsOverTlsAfterTheCertificateQuestion) {
  struct Case {
    const char* name;
    TlsSite::Kind kind;
    bool fromOldFile;  // else a typed address: a new site
  };
  const Case cases[] = {
      {"vsftpd through a typed address: TLS if offered", TlsSite::Kind::Vsftpd, false},
      {"pyftpdlib through a site file whose host requires TLS", TlsSite::Kind::Pyftpdlib, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TlsSite server(c.kind);
    std::string error;
    if (!server.Start(error)) GTEST_SKIP() << error;
    WriteWhole(server.Disk() + "/over-tls.txt", "protected\n");

    DocRig rig;
    ScriptedCertificatePrompter certificates;
    certificates.answers = {TrustChoice::ThisTime};
    test_doubles::RecordingLogSink log;
    rig.doc.Engine().SetCertificatePrompter(&certificates);
    rig.doc.SetLogSink(&log);
    rig.doc.SetMainWindowVisible(true);
    const std::string address = "ftp://127.0.0.1:" + std::to_string(server.Port()) + server.Folder();
    if (c.fromOldFile) {
      StoreSecurity("127.0.0.1", server.Port(), TlsMode::Required, true);
      ASSERT_TRUE(rig.doc.OpenSiteFile(WriteOldSiteFile(rig, "127.0.0.1", server.Port(), "tls.ftp")));
      EXPECT_EQ(rig.doc.Site().tlsMode, TlsMode::Required);
    } else {
      ASSERT_TRUE(rig.doc.OpenFromAddress(address));
      EXPECT_EQ(rig.doc.Site().tlsMode, TlsMode::IfOffered);
    }
    ASSERT_TRUE(RunLoopUntil([&] { return Lists(rig.doc, server.Folder(), "over-tls.txt"); })) << log.Text();
    ASSERT_EQ(certificates.asked.size(), 1u);
    EXPECT_EQ(certificates.asked[0].certificate.sha256Fingerprint, server.certificate.Fingerprint());
    EXPECT_TRUE(rig.doc.Engine().Security().controlProtected);
    EXPECT_TRUE(rig.doc.Engine().Security().protectData) << "the listing came over a protected connection";
    const std::string text = log.Text();
    EXPECT_LT(text.find("TLS connection established"), text.find("USER")) << text;
    rig.doc.SetLogSink(nullptr);
    rig.doc.Engine().SetCertificatePrompter(nullptr);
  }
}

}  // namespace
