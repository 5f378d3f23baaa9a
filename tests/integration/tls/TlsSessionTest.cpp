// Logins, listings and transfers over TLS (explicit and implicit) and over IPv6, against real
// servers: a certificate made for the run, trusted only when the user says so.

#include "ftp/engine/security/CertificatePrompter.h"
#include "ftp/engine/security/TlsMemory.h"
#include "ftp/engine/transfer/TransferRequests.h"
#include "tests/fixtures/ScriptedCertificatePrompter.h"
#include "tests/integration/transfer/Harnesses.h"
#include "tests/integration/transfer/TransferSession.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/framework/TempSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using test_servers::PyftpdlibServer;
using test_servers::ServerTls;
using test_servers::TestCertificate;
using test_servers::VsftpdServer;
using transfer_tests::TransferSession;

enum class Server { VsftpdExplicit, VsftpdImplicit, PyftpdlibExplicit };

// One server with its certificate, and where its writable folder is.
class TlsServer {
 public:
  // Only remembers the kind; the certificate and the server are made by Start.
  explicit TlsServer(Server kind) : kind_(kind) {}

  // Makes the certificate first, because the server's options point to it, and then creates
  // exactly one of the two servers. On failure it returns false with the reason in error, which
  // the tests use as their skip message.
  bool Start(std::string& error) {
    if (!certificate_.Make(error)) return false;
    if (kind_ == Server::PyftpdlibExplicit) {
      PyftpdlibServer::Options options;
      options.certificate = &certificate_;
      pyftpdlib_ = std::make_unique<PyftpdlibServer>(options);
      if (!pyftpdlib_->Start()) {
        error = pyftpdlib_->Error();
        return false;
      }
      return true;
    }
    VsftpdServer::Options options;
    // With implicit TLS the handshake comes before any FTP command; with explicit TLS the client
    // asks for it by AUTH TLS.
    options.tls = kind_ == Server::VsftpdImplicit ? ServerTls::Implicit : ServerTls::Explicit;
    options.certificate = &certificate_;
    vsftpd_ = std::make_unique<VsftpdServer>(options);
    if (!vsftpd_->Start()) {
      error = vsftpd_->Error();
      return false;
    }
    return true;
  }

  // Call this and the folder methods only after Start has succeeded. They choose by which pointer
  // is set, and before that vsftpd_ is null.
  uint16_t Port() const { return pyftpdlib_ ? pyftpdlib_->Port() : vsftpd_->Port(); }
  std::string Folder() const { return pyftpdlib_ ? pyftpdlib_->Root() : vsftpd_->WritableFolder(); }
  // The same folder as Folder(), as a client sees it: "down.bin" written there is "/down.bin" on
  // pyftpdlib and "/pub/down.bin" on vsftpd.
  std::string RemoteFolder() const { return pyftpdlib_ ? "/" : "/pub"; }
  // Explicit servers are used with Required, so a login that cannot get TLS fails instead of going
  // on in plain text.
  TlsMode Mode() const { return kind_ == Server::VsftpdImplicit ? TlsMode::Implicit : TlsMode::Required; }
  const TestCertificate& Certificate() const { return certificate_; }

 private:
  Server kind_;
  // Declared before the servers, so it is destroyed after them; their options hold a pointer to
  // it.
  TestCertificate certificate_;
  std::unique_ptr<PyftpdlibServer> pyftpdlib_;
  std::unique_ptr<VsftpdServer> vsftpd_;
};

// The labels become part of test names, so they may hold only letters and digits. The last return
// serves values outside the enumeration.
std::string ServerLabel(Server kind) {
  switch (kind) {
    case Server::VsftpdExplicit: return "VsftpdExplicit";
    case Server::VsftpdImplicit: return "VsftpdImplicit";
    case Server::PyftpdlibExplicit: return "PyftpdlibExplicit";
  }
  return "Unknown";
}

class TlsFixture {
 protected:
  // Must run before Login: the certificate question and the choice of TLS both arise while logging
  // in.
  void Prepare(TransferSession& session, TlsMode mode) {
    session.engine.SetCertificatePrompter(&prompter_);
    session.owner.site.tlsMode = mode;
    session.owner.site.askFeatures = true;
  }

  TempSettings settings_;
  // The engine keeps working with a pointer to this object. As part of a base class it is built
  // before the session_ member of TlsTransfer and destroyed after it.
  ScriptedCertificatePrompter prompter_;
};

using Matrix = std::tuple<Server, bool /*passive*/>;

class TlsTransfer : public ::testing::TestWithParam<Matrix>, protected TlsFixture {
 protected:
  // The parameter is already set when the fixture is constructed, so the server's kind can be
  // taken from it here.
  TlsTransfer() : server_(std::get<0>(GetParam())) {}
  void SetUp() override {
    std::string error;
    // A skip in SetUp also keeps the test body from running, so the body can count on a started
    // server.
    if (!server_.Start(error)) GTEST_SKIP() << error;
    Prepare(session_, server_.Mode());
    session_.owner.site.passiveMode = std::get<1>(GetParam());
    // One answer for the one question expected; the test checks at its end that no second one was
    // asked.
    prompter_.answers = {TrustChoice::ThisTime};
  }

  TlsServer server_;
  TransferSession session_;
};

// Runs a listing, a retrieve and a store over one login, with the cookies 1, 2 and 3 telling their
// results apart.
TEST_P(TlsTransfer, ListsRetrievesAndSendsOverProtectedConnections) {
  // 307217 bytes: large enough to need many reads, and not a multiple of 1024, so the last block
  // is a partial one.
  const std::string content = transfer_tests::MixedBytes(300 * 1024 + 17);
  WriteWhole(server_.Folder() + "/down.bin", content);
  ASSERT_TRUE(session_.Login(server_.Port())) << session_.log.Text();
  // An ASSERT, because the next lines read asked[0].
  ASSERT_EQ(prompter_.asked.size(), 1u);
  // The fingerprint proves that the user was shown this server's own certificate.
  EXPECT_EQ(prompter_.asked[0].certificate.sha256Fingerprint, server_.Certificate().Fingerprint());
  EXPECT_FALSE(prompter_.asked[0].certificate.verified);
  EXPECT_EQ(prompter_.asked[0].certificate.subject, "CN=localhost");
  // Protecting the control connection does not by itself cover the data connections, so that is
  // checked separately.
  EXPECT_TRUE(session_.engine.Security().protectData);
  const std::string log = session_.log.Text();
  EXPECT_NE(log.find("TLS connection established"), std::string::npos) << log;
  // The password-carrying USER/PASS went out only after the handshake.
  EXPECT_LT(log.find("TLS connection established"), log.find("USER")) << log;

  session_.engine.ListFolder(server_.RemoteFolder(), 1);
  ASSERT_TRUE(session_.Succeeded(1)) << session_.log.Text();
  EXPECT_NE(session_.owner.listing.find("down.bin"), std::string::npos) << session_.owner.listing;

  transfer::RetrieveRequest request;
  // For the root folder the bare name is used, since joining "/" and "/down.bin" would give
  // "//down.bin".
  request.remoteNames.Append(server_.RemoteFolder() == "/" ? "down.bin" : server_.RemoteFolder() + "/down.bin");
  request.cookie = 2;
  ASSERT_NE(transfer::Retrieve(session_.engine, std::move(request)), 0);
  ASSERT_TRUE(session_.Succeeded(2)) << session_.log.Text();
  EXPECT_EQ(ReadWhole(session_.LocalPath("down.bin")), content);

  const std::string upload = transfer_tests::MixedBytes(200 * 1024 + 3, 7);
  WriteWhole(session_.LocalPath("up.bin"), upload);
  ASSERT_NE(transfer::Store(session_.engine, CNameList::Of({session_.LocalPath("up.bin")}), server_.RemoteFolder(),
                            false, 3, transfer::kSiteDefaultType),
            0);
  ASSERT_TRUE(session_.Succeeded(3)) << session_.log.Text();
  // The client's result and the server's finished file on disk need not coincide, so the file is
  // polled for up to five seconds.
  EXPECT_TRUE(testing_support::RunLoopUntil([&] { return ReadWhole(server_.Folder() + "/up.bin") == upload; },
                                            std::chrono::seconds(5)));
  // Only the control connection's certificate was asked about.
  EXPECT_EQ(prompter_.asked.size(), 1u);
}

// Three servers times two modes give six runs, with names such as "VsftpdImplicitActive".
INSTANTIATE_TEST_SUITE_P(Servers, TlsTransfer,
                         ::testing::Combine(::testing::Values(Server::VsftpdExplicit, Server::VsftpdImplicit,
                                                              Server::PyftpdlibExplicit),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           // The mode has to be in the name, because each server occurs twice and
                           // test names must be unique.
                           return ServerLabel(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "Passive" : "Active");
                         });

class TlsTrust : public ::testing::Test, protected TlsFixture {
 protected:
  void SetUp() override {
    std::string error;
    if (!server_.Start(error)) GTEST_SKIP() << error;
  }
  // Every session made in the test gets the same prompter, so the questions of successive logins
  // are gathered in one list.
  bool LogIn(TransferSession& session) {
    Prepare(session, TlsMode::Required);
    return session.Login(server_.Port());
  }
  TlsServer server_{Server::VsftpdExplicit};
};

TEST_F(TlsTrust, ACertificateThatDoesNotMatchIsRefusedUnlessTheUserTrustsItAndTheTrustIsKept) {
  // The certificate names "localhost"; the site is 127.0.0.1.
  {
    // No answer has been prepared yet, so the question is asked but nobody accepts the
    // certificate.
    TransferSession refused;
    EXPECT_FALSE(LogIn(refused));
    ASSERT_EQ(prompter_.asked.size(), 1u);
    EXPECT_NE(prompter_.asked[0].certificate.problem, "");
    // Nothing of the login went to a server the user did not accept.
    EXPECT_EQ(refused.log.Text().find("USER"), std::string::npos) << refused.log.Text();
    EXPECT_FALSE(refused.engine.IsConnected());
  }
  // Cleared so that the count below covers the next login alone.
  prompter_.asked.clear();
  prompter_.answers = {TrustChoice::Always};
  {
    TransferSession trusted;
    EXPECT_TRUE(LogIn(trusted)) << trusted.log.Text();
    EXPECT_EQ(prompter_.asked.size(), 1u);
  }
  prompter_.asked.clear();
  {
    // A new session with a new engine: what spares the question must have been kept outside the
    // earlier session.
    TransferSession again;
    EXPECT_TRUE(LogIn(again)) << again.log.Text();
    EXPECT_TRUE(prompter_.asked.empty()) << "a trusted certificate is not asked about again";
  }
}

TEST(TlsFallback, TlsIfOfferedLogsInPlainlyWhereTheServerHasNoTlsAndRequiredDoesNot) {
  TempSettings settings;
  PyftpdlibServer server;
  if (!server.Start()) GTEST_SKIP() << server.Error();
  // Both modes meet the same server without TLS: IfOffered is to log in plainly, Required is to
  // give up.
  struct Case {
    TlsMode mode;
    bool connects;
  } cases[] = {{TlsMode::IfOffered, true}, {TlsMode::Required, false}};
  for (const Case& c : cases) {
    TransferSession session;
    session.owner.site.tlsMode = c.mode;
    EXPECT_EQ(session.Login(server.Port()), c.connects) << session.log.Text();
    EXPECT_FALSE(session.engine.Security().protectData);
    // Asked first, a server without TLS is never sent AUTH, nor shown refusing it.
    const bool ifOffered = c.mode == TlsMode::IfOffered;
    // Compares two truths: with IfOffered "AUTH TLS" must be absent from the log, with Required it
    // must be present.
    EXPECT_EQ(session.log.Text().find("AUTH TLS") == std::string::npos, ifOffered) << session.log.Text();
    if (ifOffered) {
      EXPECT_NE(session.log.Text().find("FEAT"), std::string::npos) << session.log.Text();
      EXPECT_TRUE(session.log.LinesIn(LogCategory::Error).empty()) << session.log.Text();
    }
    // USER is sent exactly when the login is to succeed, so under Required no user name leaves in
    // plain text.
    EXPECT_EQ(session.log.Text().find("USER") != std::string::npos, c.connects) << session.log.Text();
  }
}

// A server whose FEAT lists AUTH TLS gets it, and the login goes on protected.
class TlsIfOffered : public ::testing::TestWithParam<Server>, protected TlsFixture {};

// Checks the order FEAT, AUTH TLS, USER: the offer is read first, and the name is sent only after
// TLS was asked for.
TEST_P(TlsIfOffered, AServerThatListsAuthTlsIsAskedForIt) {
  TlsServer server(GetParam());
  std::string error;
  if (!server.Start(error)) GTEST_SKIP() << error;
  TransferSession session;
  Prepare(session, TlsMode::IfOffered);
  CStoredTlsMemory memory;
  // Set before Login, so that the login can record that this server spoke TLS.
  session.engine.SetTlsMemory(&memory);
  prompter_.answers = {TrustChoice::ThisTime};
  ASSERT_TRUE(session.Login(server.Port())) << session.log.Text();
  EXPECT_TRUE(session.engine.Security().controlProtected) << session.log.Text();
  const std::string log = session.log.Text();
  EXPECT_LT(log.find("FEAT"), log.find("AUTH TLS")) << log;
  EXPECT_LT(log.find("AUTH TLS"), log.find("USER")) << log;
  // A later login there without TLS is asked about first.
  EXPECT_TRUE(CStoredTlsMemory().SpokeTlsBefore("127.0.0.1", server.Port()));
}

// The implicit server is left out: there TLS starts before any command, so FEAT has nothing to
// offer.
INSTANTIATE_TEST_SUITE_P(Servers, TlsIfOffered, ::testing::Values(Server::VsftpdExplicit, Server::PyftpdlibExplicit),
                         [](const auto& info) { return ServerLabel(info.param); });

// ---- IPv6 ----

class Ipv6Transfer : public ::testing::TestWithParam<bool /*passive*/> {};

// The parameter chooses passive or active mode; the log checks at the end show which command each
// one used.
TEST_P(Ipv6Transfer, LogsInListsAndRetrievesOverIpv6) {
  // Without an IPv6 loopback address the server could not be reached, which says nothing about the
  // engine.
  if (!VsftpdServer::HasIpv6Loopback()) GTEST_SKIP() << "this machine has no ::1";
  VsftpdServer::Options options;
  options.ipv6 = true;
  VsftpdServer server(options);
  if (!server.Start()) GTEST_SKIP() << server.Error();
  const std::string content = transfer_tests::MixedBytes(100 * 1024 + 1);
  WriteWhole(server.WritableFolder() + "/six.bin", content);

  TransferSession session;
  session.owner.site.passiveMode = GetParam();
  session.owner.site.hostName = "::1";
  session.owner.site.port = server.Port();
  // The site is filled in and opened by hand, because the host has to be "::1" and Login is given
  // only a port.
  session.engine.OpenSite(false, false, kNoCookie);
  // Having no current operation only means that the attempt is over. Whether it worked is checked
  // by the next line.
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return session.engine.Current() == nullptr; }));
  ASSERT_TRUE(session.engine.IsConnected()) << session.log.Text();

  session.engine.ListFolder("/pub", 1);
  ASSERT_TRUE(session.Succeeded(1)) << session.log.Text();
  EXPECT_NE(session.owner.listing.find("six.bin"), std::string::npos);
  transfer::RetrieveRequest request;
  request.remoteNames.Append("/pub/six.bin");
  request.cookie = 2;
  ASSERT_NE(transfer::Retrieve(session.engine, std::move(request)), 0);
  ASSERT_TRUE(session.Succeeded(2)) << session.log.Text();
  EXPECT_EQ(ReadWhole(session.LocalPath("six.bin")), content);
  const std::string log = session.log.Text();
  // In EPRT the 2 stands for IPv6, followed by the address; EPSV needs no address at all.
  EXPECT_NE(log.find(GetParam() ? "EPSV" : "EPRT |2|::1|"), std::string::npos) << log;
  // PASV and PORT can carry only IPv4 addresses, so neither may appear in an IPv6 session.
  EXPECT_EQ(log.find(GetParam() ? "PASV" : "PORT "), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Modes, Ipv6Transfer, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Epsv" : "Eprt"; });

// ---- The command-line harness ----

TEST(TlsHarness, FtpGetSpeaksTlsWithTheTrustedFingerprintOnlyAndTakesIpv6Addresses) {
  TempSettings settings;
  // The harness is a program of its own that may not have been built, so its absence skips the
  // test.
  if (!std::filesystem::exists(transfer_tests::HarnessPath("transfer/ftp-get").toStdString())) {
    GTEST_SKIP() << "the harnesses are not built";
  }
  TlsServer server(Server::VsftpdExplicit);
  std::string error;
  if (!server.Start(error)) GTEST_SKIP() << error;
  WriteWhole(server.Folder() + "/f.bin", "protected bytes");
  test_servers::TemporaryFolder local;
  // The port is known only once the server runs, so the address is put together here.
  const QString url = QString("ftp://127.0.0.1:%1/pub/f.bin").arg(server.Port());
  const QString fingerprint = QString::fromStdString(server.Certificate().Fingerprint());
  // The order matters: the run without the fingerprint must fail first, and the trusted one then
  // fetches the file that is compared after the loop.
  struct Case {
    QStringList arguments;
    int exitCode;
    const char* output;
  } cases[] = {
      {{"--tls=required", url, QString::fromStdString(local.Path())}, 1, "did not verify"},
      {{"--tls=required", "--trust=" + fingerprint, url, QString::fromStdString(local.Path())}, 0, ""},
  };
  for (const Case& c : cases) {
    std::string output;
    // The exit code tells the cases apart: 1 where the certificate is not trusted, 0 where its
    // fingerprint was given.
    EXPECT_EQ(transfer_tests::RunHarness("transfer/ftp-get", c.arguments, &output), c.exitCode) << output;
    EXPECT_NE(output.find(c.output), std::string::npos) << output;
  }
  EXPECT_EQ(ReadWhole(local.Path() + "/f.bin"), "protected bytes");

  // The TLS checks have already run at this point; only the IPv6 half is left out.
  if (!VsftpdServer::HasIpv6Loopback()) GTEST_SKIP() << "this machine has no ::1";
  VsftpdServer::Options options;
  options.ipv6 = true;
  VsftpdServer six(options);
  if (!six.Start()) GTEST_SKIP() << six.Error();
  WriteWhole(six.WritableFolder() + "/six.bin", "over IPv6");
  std::string output;
  // The brackets in the URL separate the colons of the address from the one before the port. This
  // run passes neither --tls nor --trust.
  EXPECT_EQ(transfer_tests::RunHarness("transfer/ftp-get",
                                       {QString("ftp://[::1]:%1/pub/six.bin").arg(six.Port()),
                                        QString::fromStdString(local.Path())},
                                       &output),
            0)
      << output;
  EXPECT_EQ(ReadWhole(local.Path() + "/six.bin"), "over IPv6");
}

}  // namespace
