/*
 * Logs in over SSH in a chain of jobs, each started by the handler of the one before: connect,
 * judge the host key, ask for the offered methods, try them in turn, then open the file channel
 * and mark the engine connected. The methods wait in a queue from which NextMethod takes the
 * front; OnOutcome may put one back there for another try. Two counters limit how often passwords
 * and passphrases are asked for. Prompts are shown from the handlers, not from the jobs, and a
 * failure that ends the login drops the session.
 */
#include "ftp/engine/sftp/SftpLoginCommand.h"

#include "ftp/engine/security/CertificatePrompter.h"
#include "ftp/engine/session/FtpEngine.h"
#include "ftp/engine/session/login/LoginPrompter.h"
#include "ftp/engine/site/SiteSettings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace {

using platform::AuthMethods;
using platform::AuthOutcome;
using platform::HostKeyInfo;
using platform::HostKeyState;
using platform::SftpClient;

// Applies to two separate counts: passwords, where the stored one counts as a try and both
// password methods share the count, and passphrases, counted over all key files together.
constexpr int kMaxTries = 3;

struct ConnectAnswer {
  bool connected = false;
  std::string error;
  HostKeyInfo key;
};

struct ChannelAnswer {
  bool open = false;
  std::string error;
  std::string home;
};

// The account of the effective user comes first and USER is only the fallback; the result is empty
// when neither is known.
std::string LocalUser() {
  if (const passwd* self = ::getpwuid(::geteuid())) return self->pw_name;
  const char* name = std::getenv("USER");
  return name != nullptr ? name : "";
}

// Here the environment wins over the account record, so HOME can point the key files and
// known_hosts at another folder.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  const passwd* self = ::getpwuid(::geteuid());
  return self != nullptr ? self->pw_dir : "";
}

const char* MethodName(int method) {
  // Indexed by the Method value cast to int, so the names must stay in the order of that enum.
  static const char* const kNames[] = {"the SSH agent", "the key file", "a password", "keyboard-interactive"};
  return kNames[method];
}

}  // namespace

CSftpLoginCommand::CSftpLoginCommand(CFtpEngine& engine, CSftpRequests& requests) : CSftpCommand(engine, requests) {}

void CSftpLoginCommand::Start() {
  MarkRunning();
  Engine().ReportStatus(EngineStatus::Connecting);
  const SiteSettings* site = GetSite();
  if (site == nullptr) {
    Finish(CommandState::Failed);
    return;
  }
  host_ = site->hostName;
  port_ = static_cast<uint16_t>(site->port);
  // SFTP has no anonymous user here: an anonymous site, or one without a user name, logs in under
  // the local account's name.
  user_ = !site->anonymous && !site->userName.empty() ? site->userName : LocalUser();
  platform::SshConnectOptions options;
  options.host = host_;
  options.port = port_;
  options.user = user_;
  // The known_hosts file of the home folder the key files come from; tests name another.
  if (const char* knownHosts = std::getenv("VELMORA_KNOWN_HOSTS"); knownHosts != nullptr && *knownHosts != '\0') {
    options.knownHostsPath = knownHosts;
    options.onlyThisKnownHostsFile = true;
  } else {
    options.knownHostsPath = HomeFolder() + "/.ssh/known_hosts";
  }
  LogInfo("Connecting to " + host_ + " port " + std::to_string(port_) + " (SFTP) as " + user_ + "\r\n");
  // Must come before Call, which takes the session from the requests and reports a lost connection
  // when there is none.
  Requests().NewSession();
  Call<ConnectAnswer>(
      [options](SftpClient& client) {
        ConnectAnswer answer;
        answer.connected = client.Connect(options, answer.key, answer.error);
        return answer;
      },
      [this](ConnectAnswer answer) { OnConnected(answer.connected, answer.error, answer.key); });
}

void CSftpLoginCommand::Fail(const std::string& why) {
  LogError(why);
  Requests().DropSession();
  Finish(CommandState::Failed);
}

void CSftpLoginCommand::OnConnected(bool connected, const std::string& error, const HostKeyInfo& key) {
  if (!connected) {
    Fail("Cannot connect: " + error);
    return;
  }
  LogInfo("Host key: " + key.type + " " + key.fingerprint + "\r\n");
  switch (key.state) {
    case HostKeyState::Known:
      LogInfo("The host key is the one known_hosts holds for this server\r\n");
      Authenticate();
      return;
    case HostKeyState::Changed: {
      LogError("WARNING: the server's host key has changed. Someone may be listening in between, or the "
               "server was given a new key. Remove the old key from known_hosts to connect again.");
      if (CCertificatePrompter* prompter = Engine().CertificatePrompter()) {
        HostKeyPrompt prompt{host_, port_, key.type, key.fingerprint, true};
        CFtpEngine::QuestionGuard asking(Engine());
        // The answer is not used: the prompt only informs, and the connection is refused whatever
        // the user chooses.
        prompter->AskHostKey(prompt);
      }
      Fail("The connection is refused");
      return;
    }
    // A failed look-up in known_hosts is treated like an unknown key, so the user decides and the
    // login does not go on by itself.
    case HostKeyState::Unknown:
    case HostKeyState::Error:
      AskAboutKey(key);
      return;
  }
}

void CSftpLoginCommand::AskAboutKey(const HostKeyInfo& key) {
  CCertificatePrompter* prompter = Engine().CertificatePrompter();
  const HostKeyPrompt prompt{host_, port_, key.type, key.fingerprint, false};
  SetInDialog(true);
  // Held in an optional so that the guard ends right after the prompt, before the answer is acted
  // on and the next job starts.
  std::optional<CFtpEngine::QuestionGuard> asking(Engine());
  // With nobody to ask, the key is refused.
  const TrustChoice choice = prompter != nullptr ? prompter->AskHostKey(prompt) : TrustChoice::Refuse;
  asking.reset();
  SetInDialog(false);
  // The command can be cancelled or detached while the dialog is open, and the answer then no
  // longer matters.
  if (IsFinished() || IsDetached()) return;
  switch (choice) {
    case TrustChoice::Refuse:
      Fail("The server's host key was not accepted");
      return;
    case TrustChoice::ThisTime:
      LogInfo("The host key is accepted for this connection\r\n");
      Authenticate();
      return;
    case TrustChoice::Always:
      Call<std::string>(
          [](SftpClient& client) {
            std::string error;
            // An empty string means success here, so a failure without a text of its own needs a
            // substitute, or it would be logged as a key that was added.
            return client.TrustHostKey(error) ? std::string() : (error.empty() ? "unknown error" : error);
          },
          [this](std::string error) {
            if (error.empty()) {
              LogInfo("The host key was added to known_hosts\r\n");
            } else {
              LogError("The host key could not be added to known_hosts: " + error);
            }
            // Reached after a failed save as well: the user has accepted the key, and only the
            // record of it is missing.
            Authenticate();
          });
      return;
  }
}

void CSftpLoginCommand::Authenticate() {
  Call<AuthMethods>([](SftpClient& client) { return client.OfferedMethods(); },
                    [this](AuthMethods methods) {
                      // The server let the user in while being asked for its methods, so nothing
                      // is left to try.
                      if (methods.noneAccepted) {
                        LogInfo("Logged in as " + user_ + " without a password\r\n");
                        OpenFileChannel();
                        return;
                      }
                      PlanMethods(methods);
                      NextMethod();
                    });
}

// Fills the queue in the order of trying: the agent, the site's own key file, the three usual key
// files, then the methods that may need the user. A server offering publickey and password, for a
// site without a key file, gives five attempts: the agent, three files and the password.
void CSftpLoginCommand::PlanMethods(const AuthMethods& methods) {
  std::string offered;
  if (methods.publicKey) offered += " publickey";
  if (methods.password) offered += " password";
  if (methods.keyboardInteractive) offered += " keyboard-interactive";
  LogInfo("The server offers:" + (offered.empty() ? std::string(" nothing we speak") : offered) + "\r\n");
  if (methods.publicKey) {
    attempts_.push_back({Method::Agent, {}, {}});
    const SiteSettings* site = GetSite();
    if (site != nullptr && !site->identityFile.empty()) attempts_.push_back({Method::KeyFile, site->identityFile, {}});
    const std::string folder = HomeFolder() + "/.ssh/";
    for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
      attempts_.push_back({Method::KeyFile, folder + name, {}});
    }
  }
  if (methods.password) attempts_.push_back({Method::Password, {}, {}});
  if (methods.keyboardInteractive) attempts_.push_back({Method::KeyboardInteractive, {}, {}});
}

// Gives the stored password on the first call and asks the user on later ones. When a stored
// password is refused, two prompts can follow; the fourth call returns false, also when it comes
// from keyboard-interactive after three refused passwords.
bool CSftpLoginCommand::NextPassword(std::string& password) {
  if (++passwordTries_ > kMaxTries) return false;
  SiteSettings* site = GetSite();
  // Limited to the first try, so that a stored password the server refused is not sent again.
  if (passwordTries_ == 1 && site != nullptr && !site->anonymous && !site->password.empty()) {
    password = site->password;
    return true;
  }
  CLoginPrompter* prompter = Engine().Prompter();
  if (prompter == nullptr) return false;
  PasswordPrompt prompt;
  prompt.user = user_;
  prompt.host = host_;
  SetInDialog(true);
  std::optional<CFtpEngine::QuestionGuard> asking(Engine());
  const bool given = prompter->AskPassword(prompt);
  asking.reset();
  SetInDialog(false);
  // False stands for Cancel as well as for a command that ended during the prompt; the caller has
  // to tell them apart.
  if (!given || IsFinished() || IsDetached()) return false;
  password = prompt.password;
  if (prompt.remember && site != nullptr && !site->anonymous) {
    site->password = prompt.password;
    site->rememberPassword = true;
  }
  return true;
}

void CSftpLoginCommand::NextMethod() {
  if (attempts_.empty()) {
    Fail("The server accepted none of the login methods tried");
    return;
  }
  // A copy, because the front element is gone after pop_front, while the job and its handler still
  // need the attempt.
  const Attempt attempt = attempts_.front();
  attempts_.pop_front();
  const auto then = [this, attempt](AuthOutcome outcome) { OnOutcome(attempt, outcome); };
  switch (attempt.method) {
    case Method::Agent:
      Call<AuthOutcome>([](SftpClient& client) { return client.AuthenticateWithAgent(); }, then);
      return;
    case Method::KeyFile:
      Call<AuthOutcome>(
          [attempt](SftpClient& client) { return client.AuthenticateWithKeyFile(attempt.keyFile, attempt.passphrase); },
          then);
      return;
    case Method::Password:
    case Method::KeyboardInteractive: {
      std::string password;
      if (!NextPassword(password)) {
        // A command that ended during the prompt must not start another method; after a mere
        // Cancel the login goes on with the next one.
        if (IsFinished() || IsDetached()) return;
        LogInfo(std::string("No password for ") + MethodName(static_cast<int>(attempt.method)) + "\r\n");
        NextMethod();
        return;
      }
      LogInfo(std::string("Trying ") + MethodName(static_cast<int>(attempt.method)) + "\r\n");
      // Both methods send the same kind of password, so one prompt serves either and only the call
      // differs.
      const bool keyboard = attempt.method == Method::KeyboardInteractive;
      Call<AuthOutcome>(
          [password, keyboard](SftpClient& client) {
            return keyboard ? client.AuthenticateKeyboardInteractive(password)
                            : client.AuthenticateWithPassword(password);
          },
          then);
      return;
    }
  }
}

void CSftpLoginCommand::OnOutcome(const Attempt& attempt, AuthOutcome outcome) {
  const std::string what = attempt.method == Method::KeyFile ? "the key " + attempt.keyFile
                                                             : MethodName(static_cast<int>(attempt.method));
  switch (outcome) {
    case AuthOutcome::Accepted:
      LogInfo("Logged in as " + user_ + " with " + what + "\r\n");
      OpenFileChannel();
      return;
    // The attempts still in the queue go on from here; the login is complete only when one of them
    // is accepted.
    case AuthOutcome::Partial:
      LogInfo("The server accepted " + what + " and wants another method as well\r\n");
      NextMethod();
      return;
    case AuthOutcome::Denied:
      LogError("The server refused " + what);
      // A refused password is asked for again, as the FTP login does.
      if (attempt.method == Method::Password || attempt.method == Method::KeyboardInteractive) {
        // Put at the front so that the same method is asked for again before others are tried. The
        // attempt carries no password; NextMethod fetches a new one. After the third try it is not
        // put back.
        if (passwordTries_ < kMaxTries) attempts_.push_front(attempt);
      }
      NextMethod();
      return;
    case AuthOutcome::NeedsPassphrase: {
      CLoginPrompter* prompter = Engine().Prompter();
      std::string passphrase;
      SetInDialog(true);
      std::optional<CFtpEngine::QuestionGuard> asking(Engine());
      // The count goes up first, even when there is no prompter. The fourth request of the login
      // is not shown, whichever key file it is for.
      const bool given = ++passphraseTries_ <= kMaxTries && prompter != nullptr &&
                         prompter->AskPassphrase(attempt.keyFile, passphrase);
      asking.reset();
      SetInDialog(false);
      if (IsFinished() || IsDetached()) return;
      if (given) {
        LogInfo("Trying " + what + " with its passphrase\r\n");
        // The same file goes back to the front, now with the passphrase, so it is tried before the
        // remaining keys.
        attempts_.push_front({Method::KeyFile, attempt.keyFile, passphrase});
      } else {
        LogInfo(what + " needs a passphrase; skipped\r\n");
      }
      NextMethod();
      return;
    }
    // A missing key is no refusal, so the next method follows without a line in the log.
    case AuthOutcome::NoKey:
      NextMethod();
      return;
    // Unlike a refusal this ends the login at once, and the methods left in the queue are not
    // tried.
    case AuthOutcome::Error:
      Fail("The connection failed while logging in");
      return;
  }
}

void CSftpLoginCommand::OpenFileChannel() {
  Call<ChannelAnswer>(
      [](SftpClient& client) {
        ChannelAnswer answer;
        answer.open = client.StartSftp(answer.error);
        if (!answer.open) return answer;
        platform::SftpStatus status;
        // The path of "." is where the server puts the user at the start; when it will not tell,
        // the root is taken instead.
        answer.home = client.RealPath(".", status).value_or("/");
        return answer;
      },
      [this](ChannelAnswer answer) {
        if (!answer.open) {
          Fail("The server offers no SFTP: " + answer.error);
          return;
        }
        LogInfo("SFTP session open in " + answer.home + "\r\n");
        // Set before the engine reports the connection, so that an owner reacting to that report
        // finds the folder in place.
        Engine().SetCurrentFolder(answer.home);
        Engine().SetConnected(true, host_, false);
        // The owner may have ended the command from inside SetConnected.
        if (IsFinished() || IsDetached()) return;
        Finish(CommandState::Succeeded);
      });
}
