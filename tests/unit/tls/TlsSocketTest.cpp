// The socket over TLS against a real peer: openssl s_server with a certificate made for the
// run answers one request per connection with a page that says whether the session was
// resumed. The handshake, the certificate checks, plain bytes both ways, the close alert and
// resumption all go through the loop without blocking. The run's certificate is made the
// trust store (SSL_CERT_FILE) before the first TLS connection of the process, so that the
// name check is what decides.

#include "framework/net/ClientSocket.h"
#include "platform/tls/TlsChannel.h"
#include "tests/fixtures/LoopbackPorts.h"
#include "tests/fixtures/RealFtpServers.h"
#include "tests/support/LoopHelpers.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// A self-signed certificate for "elsewhere.example" that expired yesterday, with its key.
bool WriteExpiredCertificate(const std::string& certificatePath, const std::string& keyPath) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* certificate = X509_new();
  bool ok = key != nullptr && certificate != nullptr;
  if (ok) {
    // The version field counts from zero, so 2 makes this an X.509 v3 certificate.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 7);
    // Both offsets are seconds from now: the validity began three days ago and ended one day ago,
    // so the period is well formed but over.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3L * 24 * 3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), -1L * 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("elsewhere.example"),
                               -1, -1, 0);
    // Issuer and subject are the same name, which makes the certificate self-signed. Signing comes
    // last because the signature covers every field set above.
    X509_set_issuer_name(certificate, name);
    ok = X509_sign(certificate, key, EVP_sha256()) > 0;
  }
  if (ok) {
    FILE* out = std::fopen(certificatePath.c_str(), "w");
    // A file that could not be opened short-circuits to false. One that was opened is closed
    // whether or not the write succeeded.
    ok = out != nullptr && PEM_write_X509(out, certificate) == 1;
    if (out != nullptr) std::fclose(out);
  }
  if (ok) {
    FILE* out = std::fopen(keyPath.c_str(), "w");
    // No cipher and no passphrase: the key is written unencrypted, so s_server can load it without
    // prompting.
    ok = out != nullptr && PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (out != nullptr) std::fclose(out);
  }
  // The single exit for success and failure. Both free functions accept null, so a failed
  // allocation needs no separate path.
  X509_free(certificate);
  EVP_PKEY_free(key);
  return ok;
}

using test_servers::ServerProcess;
using test_servers::TestCertificate;

// Drives one request through the socket's callbacks: connected starts TLS, ready sends the
// request, readable collects the page, and closed or failed ends the wait. Tests set `peerName`
// and `resume` before connecting and read the other fields once the loop has stopped.
class TlsClient final : public CClientSocket {
 public:
  // A null session asks for a full handshake. `peerName` is only the name to check against the
  // certificate; the address connected to is given separately.
  void OnConnected() override { StartTls(peerName, resume.IsEmpty() ? nullptr : &resume, cache); }
  void OnTlsReady() override {
    ready = true;
    // Kept in a member because the tests look at it after the connection has ended.
    certificate = Tls()->PeerCertificate();
    // The empty line ends the HTTP request; without it the server would go on waiting for headers.
    const std::string request = "GET / HTTP/1.0\r\n\r\n";
    Send(request.data(), static_cast<int64_t>(request.size()));
  }
  void OnTlsFailed(const std::string& reason) override { failure = reason; }
  void OnReadable() override {
    char buffer[100];  // small, so that decrypted bytes wait inside the channel
    // Reads until nothing is left. Bytes already decrypted are no longer in the kernel's socket,
    // so waiting for another readable event could leave them behind.
    int64_t got;
    while ((got = Receive(buffer, sizeof buffer)) > 0) page.append(buffer, static_cast<size_t>(got));
  }
  void OnClosed() override {
    // Collects what arrived together with the close. This comes before `closed` is set, since that
    // flag ends the wait in Fetch.
    OnReadable();
    closed = true;
  }

  std::string peerName = "localhost";
  platform::TlsSession resume;
  std::shared_ptr<platform::TlsSessionCache> cache = std::make_shared<platform::TlsSessionCache>();
  bool ready = false;
  bool closed = false;
  std::string failure;
  std::string page;
  platform::CertificateInfo certificate;
};

// One certificate serves the whole suite, while each test gets its own server process on its own
// port.
class TlsSocket : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    certificate_ = new TestCertificate;
    // The final 1 overwrites a value already in the environment, so a trust store set by the user
    // does not decide the outcome.
    if (certificate_->Make(certificateError_)) ::setenv("SSL_CERT_FILE", certificate_->CertificatePath().c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete certificate_;
    certificate_ = nullptr;
  }

  void SetUp() override {
    // GTEST_SKIP returns from SetUp, so no server is started and the test body does not run.
    if (!certificateError_.empty()) GTEST_SKIP() << certificateError_;
    port_ = test_servers::FreeLoopbackPort();
    // With -www the server answers with a status page about the connection; the resumption test
    // searches its text.
    if (!server_.Launch({"/usr/bin/openssl", "s_server", "-accept", "127.0.0.1:" + std::to_string(port_), "-cert",
                         certificate_->CertificatePath(), "-key", certificate_->KeyPath(), "-www", "-quiet"})) {
      GTEST_SKIP() << "cannot run openssl s_server";
    }
    // A started process is not yet a listening one. A connection made before the port is open
    // would be refused.
    ASSERT_TRUE(test_servers::WaitUntilAccepting(port_, std::chrono::seconds(10)));
  }

  // True means that the connection closed or the handshake failed, not that a page arrived.
  // Callers still have to look at `failure`, `ready` or `page`.
  bool Fetch(TlsClient& client) {
    client.Create();
    client.Connect("127.0.0.1", port_);
    return testing_support::RunLoopUntil([&] { return client.closed || !client.failure.empty(); });
  }

  static inline TestCertificate* certificate_ = nullptr;
  static inline std::string certificateError_;
  ServerProcess server_;
  uint16_t port_ = 0;
};

TEST_F(TlsSocket, FetchesAPageAndResumesTheSessionOnTheNextConnection) {
  TlsClient first;
  ASSERT_TRUE(Fetch(first));
  ASSERT_TRUE(first.failure.empty()) << first.failure;
  EXPECT_TRUE(first.ready);
  EXPECT_NE(first.page.find("HTTP/1.0 200 ok"), std::string::npos) << first.page;
  // "New" is the server's word for a full handshake, which the first connection must have made.
  EXPECT_NE(first.page.find("New, TLSv1.3"), std::string::npos) << first.page;
  // Trusted and issued to the name asked for.
  EXPECT_TRUE(first.certificate.verified) << first.certificate.problem;
  EXPECT_EQ(first.certificate.subject, "CN=localhost");
  EXPECT_EQ(first.certificate.sha256Fingerprint, certificate_->Fingerprint());
  // TLS 1.3 sends its session tickets after the handshake, so the cache is looked at only once the
  // whole page has been read.
  ASSERT_FALSE(first.cache->IsEmpty());

  TlsClient second;
  // Must be set before Fetch, because OnConnected decides there whether to offer a session.
  second.resume = first.cache->Take();
  ASSERT_TRUE(Fetch(second));
  // The server reports this, so it shows that the session was accepted and not merely offered.
  EXPECT_NE(second.page.find("Reused, TLSv1.3"), std::string::npos) << second.page;
}

TEST_F(TlsSocket, ACertificateForAnotherNameDoesNotVerifyButShowsItsDetails) {
  TlsClient client;
  // The address is the same as in the test before; only the name to check differs. The certificate
  // is for localhost, so the chain is trusted and the name alone fails.
  client.peerName = "127.0.0.1";
  ASSERT_TRUE(Fetch(client));
  // A failed check does not break the handshake: the connection becomes ready and the verdict is
  // left in the certificate's details.
  EXPECT_TRUE(client.ready);
  EXPECT_FALSE(client.certificate.verified);
  EXPECT_NE(client.certificate.problem.find("mismatch"), std::string::npos) << client.certificate.problem;
  EXPECT_EQ(client.certificate.issuer, "CN=localhost");
  EXPECT_FALSE(client.certificate.validUntil.empty());
  EXPECT_EQ(client.certificate.sha256Fingerprint, certificate_->Fingerprint());
}

// The user is to hear of every problem, not only of the first the checks met.
TEST_F(TlsSocket, AnExpiredCertificateOfAnUnknownIssuerForAnotherHostNamesEveryProblem) {
  test_servers::TemporaryFolder folder;
  const std::string certificate = folder.Path() + "/expired.pem";
  const std::string key = folder.Path() + "/expired.key";
  ASSERT_TRUE(WriteExpiredCertificate(certificate, key));
  // The fixture's server shows the good certificate, so a second one runs beside it. Fetch uses
  // the fixture's port, which is why the connection is written out here.
  const uint16_t port = test_servers::FreeLoopbackPort();
  ServerProcess server;
  ASSERT_TRUE(server.Launch({"/usr/bin/openssl", "s_server", "-accept", "127.0.0.1:" + std::to_string(port), "-cert",
                             certificate, "-key", key, "-www", "-quiet"}));
  ASSERT_TRUE(test_servers::WaitUntilAccepting(port, std::chrono::seconds(10)));
  TlsClient client;
  client.Create();
  client.Connect("127.0.0.1", port);
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return client.closed || !client.failure.empty(); }));
  ASSERT_TRUE(client.ready) << client.failure;
  EXPECT_FALSE(client.certificate.verified);
  const std::vector<std::string>& problems = client.certificate.problems;
  // True if some entry of the list contains the given text.
  const auto named = [&](const std::string& part) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& problem) { return problem.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(named("expired")) << client.certificate.problem;
  EXPECT_TRUE(named("mismatch")) << client.certificate.problem;
  EXPECT_TRUE(named("self-signed") || named("issuer")) << client.certificate.problem;
  // The single text must contain each listed problem. An empty list would pass this loop, but the
  // three checks above rule that out.
  for (const std::string& problem : problems) {
    EXPECT_NE(client.certificate.problem.find(problem), std::string::npos) << client.certificate.problem;
  }
}

TEST_F(TlsSocket, APeerThatSpeaksNoTlsFailsTheHandshake) {
  // A plain listener that answers with text: the handshake cannot succeed.
  uint16_t port = 0;
  const int listener = test_servers::ListenOnLoopback(port);
  ASSERT_GE(listener, 0);
  TlsClient client;
  client.Create();
  client.Connect("127.0.0.1", port);
  int peer = -1;
  ASSERT_TRUE(testing_support::RunLoopUntil([&] {
    // Accepting is tried on each pass until it yields a descriptor. A result of -1 keeps the loop
    // turning, and with it the client's own connect.
    if (peer < 0) peer = ::accept(listener, nullptr, nullptr);
    return peer >= 0;
  }));
  // A TLS record starts with its content type, 22 for a handshake. The first byte here is '2',
  // which is 50, so the client cannot take it for one.
  const char reply[] = "220 plain FTP here\r\n";
  // The -1 leaves out the string's terminating zero byte.
  ASSERT_EQ(::write(peer, reply, sizeof reply - 1), static_cast<ssize_t>(sizeof reply - 1));
  EXPECT_TRUE(testing_support::RunLoopUntil([&] { return !client.failure.empty(); }));
  EXPECT_FALSE(client.ready);
  // A failed handshake must also close the socket, not only report the reason.
  EXPECT_FALSE(client.IsOpen());
  ::close(peer);
  ::close(listener);
}

}  // namespace
