#pragma once
// What ftp-get, ftp-put and ftp-ls share: the command line, an engine with an owner that
// keeps the outcome, the session log on standard output with -v, and errors on standard
// error. Server text and local paths are shown with their control characters escaped.

#include "bench/transfer/FtpUrl.h"
#include "framework/net/SocketErrorPrompter.h"
#include "ftp/engine/security/CertificatePrompter.h"
#include "ftp/engine/site/SiteSettings.h"
#include "ftp/engine/session/EngineOwner.h"
#include "ftp/engine/session/FtpEngine.h"
#include "ftp/engine/session/LogSink.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench {

struct HarnessOptions {
  bool verbose = false;
  bool active = false;
  bool ascii = false;
  TlsMode tls = TlsMode::Plain;
  // FEAT after the login (and what it offers: MLSD, EPSV, EPRT, UTF8); on with --tls.
  bool features = false;
  // The SHA-256 fingerprint of a certificate to accept although it does not verify.
  std::string trustedFingerprint;
  // For sftp:// addresses: the "SHA256:..." fingerprint of a host key to accept although
  // known_hosts does not hold it, and a private key file to log in with.
  std::string hostKey;
  std::string identity;
  // Seconds a silent server is waited for (connect, greeting, reply, handshake, data); 0: for ever.
  int idleTimeoutSeconds = SiteSettings{}.idleTimeoutSeconds;
  // --connections N: a transfer job over N connections of its own (0: not asked for).
  int connections = 0;
  // -r: the addresses name folders, retrieved with all they hold.
  bool recursive = false;
  std::vector<std::string> operands;
};

// Reads [-v] [-r] [--active] [--ascii] [--tls[=required|implicit]] [--features] [--trust=SHA256]
// [--timeout=SECONDS] [--hostkey=SHA256:...] [--identity FILE] [--connections N] and the
// operands; false (usage printed) when there are fewer than `minOperands` or more than
// `maxOperands` of them.
bool ParseHarnessOptions(int argc, char** argv, size_t minOperands, size_t maxOperands, const char* usage,
                         HarnessOptions& options);

class CHarnessSession final : public CEngineOwner,
                              public CLogSink,
                              public CSocketErrorPrompter,
                              public CCertificatePrompter {
 public:
  CHarnessSession(const FtpUrl& url, const HarnessOptions& options);
  ~CHarnessSession() override;

  CFtpEngine& Engine() { return engine_; }
  // Logs in (asking SYST too with `askSystem`), runs `queueTransfer` (which queues one group
  // carrying kTransferCookie) and logs out again. Returns the exit code: 0 when exactly
  // `expectedFiles` files were done and the request succeeded.
  int Run(const std::function<void()>& queueTransfer, size_t expectedFiles, bool askSystem = false);

  // The listing a request with kTransferCookie received, and the host type the server
  // told by its greeting, SYST or the listing's own form.
  const std::string& Listing() const { return listing_; }
  // The listing came as MLSD's machine format rather than the host's LIST text.
  bool ListingIsMachineFormat() const { return machineListing_; }
  HostType ServerHostType() const { return hostType_; }

  static constexpr int32_t kTransferCookie = 1;

  // CEngineOwner
  void Status(EngineStatus code, int) override { status_ = code; }
  EngineStatus CurrentStatus() const override { return status_; }
  void FolderChanged(const std::string&, bool) override {}
  void LinkIsNotFolder(const std::string&) override {}
  void ConnectionChanged(int, const std::string&) override {}
  void TransferEvent(const TransferEventInfo&) override {}
  int TransferProgress(int64_t, int64_t, int32_t, std::string_view, std::string_view) override { return 0; }
  void FileDone(std::string_view, bool, bool, bool, bool) override { ++filesDone_; }
  void SetHostType(HostType type) override { hostType_ = type; }
  void HostTypeFromSystem(const std::string& word) override;
  void ListingData(const char* data, size_t length, int flags, int32_t cookie) override;
  void CommandDone(bool failed, int32_t cookie) override;
  void ConnectionLost(const std::string& host) override;
  SiteSettings* GetSite() override { return &site_; }

  // CLogSink
  void LogWrite(std::string_view text) override;
  void LogCategory(::LogCategory category) override { category_ = category; }

  // CSocketErrorPrompter: errors go to standard error; a failed connect is not retried.
  void ShowError(const std::string& caption, const std::string& text) override;
  RetryChoice AskRetry(const std::string& caption, const std::string& text, const std::string& host) override;
  bool PingAvailable() const override { return false; }

  // CCertificatePrompter: a certificate that did not verify is accepted only when its
  // fingerprint was given with --trust.
  TrustChoice AskTrust(const CertificatePrompt& prompt) override;
  // An SSH host key known_hosts does not hold is accepted, for this run only, when its
  // fingerprint was given with --hostkey; a changed one never is.
  TrustChoice AskHostKey(const HostKeyPrompt& prompt) override;

 private:
  SiteSettings site_;
  bool verbose_;
  std::string trustedFingerprint_;
  std::string hostKey_;
  EngineStatus status_ = EngineStatus::Disconnected;
  ::LogCategory category_ = ::LogCategory::Info;
  std::string errorLine_;
  size_t filesDone_ = 0;
  bool transferDone_ = false;
  bool transferFailed_ = false;
  bool lost_ = false;
  std::string listing_;
  bool machineListing_ = false;
  HostType hostType_ = HostType::Unix;
  CFtpEngine engine_;
};

}  // namespace bench
