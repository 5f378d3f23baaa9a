/*
 * Reads the harness command line and drives one engine through login, transfer and logout.
 * CHarnessSession is the engine's owner, log sink and prompter at once: Run queues the work and
 * turns the event loop, while the engine's callbacks set the flags and the error line that Run
 * reads to end its waits and choose the exit code. The prompts are answered from the options
 * without asking anyone.
 */
#include "bench/transfer/HarnessSession.h"

#include "bench/session/TerminalText.h"
#include "ftp/engine/sftp/SftpRequests.h"
#include "ftp/engine/site/HostType.h"
#include "ftp/engine/transfer/TransferRequests.h"
#include "platform/loop/MessageLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <charconv>
#include <cstring>
#include <iostream>

namespace bench {
namespace {

// Sleeps in the loop until something happens; every report that can change `done` comes
// from a socket notification or a posted call, which wakes the loop.
void RunLoopUntil(const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

// Later switches overwrite earlier ones, and switches and operands may be mixed. `options` is
// filled along the way, so after a false return it may hold part of the line.
bool ParseHarnessOptions(int argc, char** argv, size_t minOperands, size_t maxOperands, const char* usage,
                         HarnessOptions& options) {
  // Each switch test asks for this first, so after "--" even "-v" is taken as an operand.
  bool switches = true;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (switches && argument == "--") {
      switches = false;
    } else if (switches && argument == "-v") {
      options.verbose = true;
    } else if (switches && argument == "-r") {
      options.recursive = true;
    } else if (switches && (argument == "--connections" || argument.rfind("--connections=", 0) == 0)) {
      std::string count;
      // "--connections" is 13 characters, so a longer argument has its "=" at 13 and its value
      // from 14. A missing value leaves `count` empty, which from_chars refuses below.
      if (argument.size() > 13) {
        count = argument.substr(14);
      } else if (i + 1 < argc) {
        count = argv[++i];
      }
      int value = 0;
      const auto [end, failure] = std::from_chars(count.data(), count.data() + count.size(), value);
      if (failure != std::errc() || end != count.data() + count.size() || value < 1 || value > 10) {
        std::cerr << "--connections takes a number from 1 to 10\n" << usage << "\n";
        return false;
      }
      options.connections = value;
    } else if (switches && argument == "--active") {
      options.active = true;
    } else if (switches && argument == "--ascii") {
      options.ascii = true;
    } else if (switches && (argument == "--tls" || argument.rfind("--tls=", 0) == 0)) {
      // "--tls" and "--tls=" both leave the mode empty, which means TLS if the server offers it.
      const std::string mode = argument.size() > 6 ? argument.substr(6) : "";
      if (mode.empty()) {
        options.tls = TlsMode::IfOffered;
      } else if (mode == "required") {
        options.tls = TlsMode::Required;
      } else if (mode == "implicit") {
        options.tls = TlsMode::Implicit;
      } else {
        std::cerr << "unknown TLS mode " << mode << "\n" << usage << "\n";
        return false;
      }
      options.features = true;
    } else if (switches && argument == "--features") {
      options.features = true;
    } else if (switches && argument.rfind("--trust=", 0) == 0) {
      options.trustedFingerprint = argument.substr(8);
    } else if (switches && argument.rfind("--hostkey=", 0) == 0) {
      options.hostKey = argument.substr(10);
    } else if (switches && argument == "--identity" && i + 1 < argc) {
      options.identity = argv[++i];
    } else if (switches && argument.rfind("--identity=", 0) == 0) {
      options.identity = argument.substr(11);
    } else if (switches && argument.rfind("--timeout=", 0) == 0) {
      const std::string seconds = argument.substr(10);
      // At most six digits, so the value is 999999 or less and std::stoi cannot throw. 0 passes.
      if (seconds.empty() || seconds.size() > 6 || seconds.find_first_not_of("0123456789") != std::string::npos) {
        std::cerr << "the timeout is a number of seconds\n" << usage << "\n";
        return false;
      }
      options.idleTimeoutSeconds = std::stoi(seconds);
    } else if (switches && argument.size() > 1 && argument[0] == '-') {
      std::cerr << "unknown switch " << EscapeForTerminal(argument) << "\n" << usage << "\n";
      return false;
    } else {
      options.operands.push_back(argument);
    }
  }
  if (options.operands.size() < minOperands || options.operands.size() > maxOperands) {
    std::cerr << usage << "\n";
    return false;
  }
  return true;
}

// Translates the address and options into site settings, then registers this object with the
// engine before anything can be queued. The socket error prompter is set through a free function
// rather than on the engine, so the destructor has to take it back.
CHarnessSession::CHarnessSession(const FtpUrl& url, const HarnessOptions& options)
    : verbose_(options.verbose), trustedFingerprint_(options.trustedFingerprint), hostKey_(options.hostKey) {
  site_.hostName = url.host;
  // Implicit TLS has a port of its own.
  site_.port = options.tls == TlsMode::Implicit && !url.portGiven ? 990 : url.port;
  site_.anonymous = url.user.empty();
  site_.userName = url.user;
  site_.password = url.password;
  site_.anonymousPassword = "velmora@localhost";
  site_.passiveMode = !options.active;
  site_.transferType = options.ascii ? TransferType::Ascii : TransferType::Binary;
  site_.confirmOverwrite = false;
  site_.tlsMode = options.tls;
  site_.askFeatures = options.features;
  if (url.sftp) {
    site_.tlsMode = TlsMode::Sftp;
    site_.identityFile = options.identity;
  }
  site_.idleTimeoutSeconds = options.idleTimeoutSeconds;
  engine_.SetOwner(this);
  engine_.SetCertificatePrompter(this);
  engine_.SetLogSink(this);
  transfer::InstallListCommand(engine_);
  CSftpRequests::Install(engine_);
  SetSocketErrorPrompter(this);
}

// The prompter is withdrawn first so that no pointer to this object stays registered. The engine
// is reset here, while the members its callbacks write to still exist.
CHarnessSession::~CHarnessSession() {
  SetSocketErrorPrompter(nullptr);
  engine_.Reset(false);
}

// Queues the login, then the transfer, and returns once the connection is closed or lost.
// `queueTransfer` must add a group carrying kTransferCookie; with another cookie transferDone_
// would never be set and the wait would go on until the connection is lost.
int CHarnessSession::Run(const std::function<void()>& queueTransfer, size_t expectedFiles, bool askSystem) {
  engine_.OpenSite(askSystem, false, kNoCookie);
  // A request queued behind the login is not started yet, so its result tells nothing;
  // the number of waiting groups does.
  const int before = engine_.PendingGroups();
  queueTransfer();
  if (engine_.PendingGroups() == before) {
    std::cerr << "the transfer could not be queued\n";
    return 1;
  }
  // lost_ ends the wait too, since after a lost or refused connection CommandDone may not come.
  RunLoopUntil([&] { return transferDone_ || lost_; });
  if (!lost_) {
    engine_.Disconnect(false);
    // The server may drop the connection during the logout, so lost_ is watched here as well.
    RunLoopUntil([&] { return engine_.Current() == nullptr || lost_; });
  }
  // lost_ is not asked: a connection that breaks after the transfer was reported done does not
  // spoil the result. The count catches a request that succeeded without storing or fetching the
  // expected files.
  const bool ok = transferDone_ && !transferFailed_ && filesDone_ == expectedFiles;
  if (!ok) {
    std::cerr << "transfer failed";
    if (!errorLine_.empty()) std::cerr << ": " << errorLine_;
    std::cerr << "\n";
  }
  return ok ? 0 : 1;
}

// Other commands, such as the login queued with kNoCookie, report here too and must not end Run's
// wait.
void CHarnessSession::CommandDone(bool failed, int32_t cookie) {
  if (cookie != kTransferCookie) return;
  transferDone_ = true;
  transferFailed_ = failed;
}

void CHarnessSession::HostTypeFromSystem(const std::string& word) { hostType_ = HostTypeFromSystemWord(word); }

// A listing may arrive in several pieces, which are joined by their given length. One piece with
// the machine format flag marks the whole listing.
void CHarnessSession::ListingData(const char* data, size_t length, int flags, int32_t cookie) {
  if (cookie != kTransferCookie) return;
  listing_.append(data, length);
  if (flags & kListingMachineFormat) machineListing_ = true;
}

// An error line already logged is kept, as it tells more than the general text. The reset is
// posted, so this callback returns to the engine before the engine is reset.
void CHarnessSession::ConnectionLost(const std::string&) {
  lost_ = true;
  if (errorLine_.empty()) errorLine_ = "the server closed the connection";
  // The running command waits for nothing any more.
  platform::PostCall([this] { engine_.Reset(true); });
}

void CHarnessSession::LogWrite(std::string_view text) {
  std::string line = EscapeForTerminal(text);
  std::erase(line, '\r');
  // The category comes from the last LogCategory call, so it must be set before the text it
  // belongs to.
  if (category_ == ::LogCategory::Error) {
    // The last error line the server or the engine wrote explains a failure best.
    std::string trimmed = line;
    while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
    // Blank error lines are passed over, so they do not wipe out an earlier message.
    if (!trimmed.empty()) errorLine_ = trimmed;
  }
  // No line end is added; the text brings its own.
  if (verbose_) std::cout << line << std::flush;
}

void CHarnessSession::ShowError(const std::string& caption, const std::string& text) {
  std::cerr << caption << ": " << EscapeForTerminal(text) << "\n";
}

// Always answers Cancel. Setting lost_ releases Run, and the text replaces any earlier error line,
// so it becomes the reason Run prints.
RetryChoice CHarnessSession::AskRetry(const std::string& caption, const std::string& text,
                                      const std::string& host) {
  std::cerr << caption << " (" << EscapeForTerminal(host) << "): " << EscapeForTerminal(text) << "\n";
  errorLine_ = EscapeForTerminal(text);
  lost_ = true;
  return RetryChoice::Cancel;
}

// A changed key is refused even when its fingerprint equals the one given. Otherwise the whole
// string must match, "SHA256:" prefix and letter case included, and the acceptance holds for this
// run.
TrustChoice CHarnessSession::AskHostKey(const HostKeyPrompt& prompt) {
  if (!prompt.changed && !hostKey_.empty() && prompt.fingerprint == hostKey_) return TrustChoice::ThisTime;
  std::cerr << "host key " << prompt.keyType << " " << prompt.fingerprint << " is not trusted"
            << (prompt.changed ? " (another key is on file for this host)" : " (give it with --hostkey)") << "\n";
  return TrustChoice::Refuse;
}

// The fingerprint must match exactly as the engine writes it, which is the form the refusal
// message prints for --trust. The test for an empty option keeps a missing --trust from matching
// an empty fingerprint.
TrustChoice CHarnessSession::AskTrust(const CertificatePrompt& prompt) {
  const std::string& fingerprint = prompt.certificate.sha256Fingerprint;
  if (!trustedFingerprint_.empty() && fingerprint == trustedFingerprint_) return TrustChoice::ThisTime;
  std::cerr << "the certificate of " << prompt.host << " did not verify (" << prompt.certificate.problem
            << "): " << prompt.certificate.subject << ", SHA-256 " << fingerprint
            << "; give --trust=" << fingerprint << " to accept it\n";
  return TrustChoice::Refuse;
}

}  // namespace bench
