#pragma once
// The login: opens the control connection to the server or to a firewall, walks both
// through their login dialogue, asks the user for missing credentials, retries a failed
// attempt as often as the site allows, and on success marks the engine connected. The
// server's greeting tells the host type when it names the system.

#include "ftp/engine/site/SiteSettings.h"
#include "ftp/engine/session/FtpCommand.h"

#include <optional>
#include <string>

class CLoginCommand final : public CFtpCommand {
 public:
  // Works on a copy of the owner's site taken now; credentials the user types are written
  // back to the owner's record as well.
  explicit CLoginCommand(CFtpEngine& engine);

  int TypeId() const override { return kTypeIdLogin; }
  void Start() override;
  void OnReply(int code, std::string_view line) override;
  void OnSocketError(CEngineSocket& socket, int code, SocketPhase phase, bool shown) override;
  void OnConnected(CEngineSocket& socket) override;
  void OnTlsReady(CEngineSocket& socket) override;
  void OnTlsFailed(CEngineSocket& socket, const std::string& reason) override;
  bool Cancel() override;
  void Abandon() override;

 private:
  // Where the dialogue stands in the current attempt.
  enum class Phase {
    NotStarted,
    Connecting,  // waiting for the greeting of the server or the firewall
    Firewall,    // logging in to the firewall or telling it the server
    Securing,    // AUTH TLS, the handshake, PBSZ and PROT
    Server,      // USER, PASS and the server's verdict
    Features,    // FEAT and OPTS UTF8 after the login
    Done,
  };
  // The command of the Securing or Features phase whose reply is due.
  enum class Step { None, FeatForTls, Auth, Handshake, Pbsz, Prot, Feat, Utf8, MlstFacts };

  void OnFirewallReply(int code, std::string_view line);
  // After FEAT: OPTS UTF8, then OPTS MLST where a wanted fact is offered but not on; then
  // the end of the login.
  void SendFeatureOptions();
  void OnServerReply(int code, std::string_view line);
  void OnGreeting(int code, std::string_view line);
  // After the greeting: TLS first when the site asks for it; true when that started.
  bool StartSecuring();
  void OnSecuringReply(int code, std::string_view line);
  // The FEAT asked before AUTH: TLS only where the server lists it; a server whose answer
  // tells nothing gets one quiet try.
  void OnFeaturesForTls(int code, std::string_view line);
  void SendAuth(bool quietRefusal);
  // Going on without TLS: a server that spoke it before is asked about first. False when the
  // login ended here.
  bool MayGoOnInClearText();
  // A password is about to go out unprotected: the log and the window say so.
  void WarnOfClearTextPassword(const std::string& user, const std::string& host);
  // TLS was refused or failed partway: a site that requires it ends here.
  void OnTlsRefused(std::string_view why);
  void SendProtectionBufferSize();
  // The user part of the dialogue: the login dialog when the site has no user, then USER.
  void ContinueLogin();
  void OnLoggedIn();
  void OnFeaturesReply(int code, std::string_view line);
  void EndLoggedIn();
  void OnPasswordRequired(std::string_view line);
  void OnRefused(std::string_view line);
  // The server said it closes the session (421): the engine does not wait for the close,
  // which a server may never make.
  void OnClosing();
  void EndFirewallPhase();
  void Retry();
  void End(CommandState result);

  bool SendUser(std::string_view user);
  bool SendFirewallPassword();
  bool AskFirewallPassword();
  bool AskServerPassword();
  // The password prompt for the pair of fields given; what was typed goes into the copy,
  // and into the owner's record as well when Remember was ticked.
  bool AskPassword(const std::string& user, const std::string& host, std::string SiteSettings::*password,
                   bool SiteSettings::*remember);
  // Shows the login dialog; false for Cancel. Writes what was typed into both records.
  bool AskLogin();
  // After a prompt: the control connection closed meanwhile, so the loss is reported now.
  bool ReportLossAfterPrompt();

  // The user the server sees: the anonymous user name for an anonymous site.
  const std::string& LoginUser() const;
  std::string UserAtHost() const;

  std::optional<SiteSettings> site_;
  int attempts_ = 0;
  int greetingLinesSeen_ = 0;
  Phase phase_ = Phase::NotStarted;
  Step step_ = Step::None;
  int featureLinesForTls_ = 0;
  bool quietAuthRefusal_ = false;
};
