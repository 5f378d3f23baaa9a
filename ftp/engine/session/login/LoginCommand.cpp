#include "ftp/engine/session/login/LoginCommand.h"

#include "ftp/engine/session/EngineSocket.h"
#include "ftp/engine/session/FtpEngine.h"
#include "ftp/engine/security/TlsMemory.h"
#include "ftp/engine/session/login/LoginPrompter.h"
#include "framework/net/SocketErrors.h"

#include <cctype>
#include <string>

CLoginCommand::CLoginCommand(CFtpEngine& engine) : CFtpCommand(engine) {
  if (const SiteSettings* site = GetSite()) site_ = *site;
}

const std::string& CLoginCommand::LoginUser() const {
  return site_->anonymous ? site_->anonymousUserName : site_->userName;
}

std::string CLoginCommand::UserAtHost() const { return LoginUser() + "@" + site_->hostName; }

// ---- Attempts ----

void CLoginCommand::Start() {
  Engine().ReportStatus(EngineStatus::Connecting);
  if (!site_) {
    LogInfo("Bad connect information\r\n");
    MarkRunning();
    End(CommandState::Failed);
    return;
  }
  MarkRunning();
  // Each attempt is a fresh connection and a fresh dialogue, firewall part included.
  phase_ = Phase::Connecting;
  step_ = Step::None;
  Engine().ClearHostTypeKnown();
  Engine().Features().Clear();
  Engine().Security() = SessionSecurity{};
  // A new connection ends the session of the old one, if there was one.
  if (Engine().IsConnected()) Engine().SetConnected(false, std::string(), false);
  CEngineSocket& control = Engine().NewControlConnection();
  control.Create(0, SocketType::Stream, SocketEvents::kRead | SocketEvents::kConnect | SocketEvents::kClose);
  const std::string& host = site_->useFirewall ? site_->firewallHostName : site_->hostName;
  const int port = site_->useFirewall ? site_->firewallPort : site_->port;
  Engine().Log().LogCategory(LogCategory::Info);
  Engine().Log().LogFormat("Connecting to %1, port: %2", {host, std::to_string(port)});
  control.Connect(host, static_cast<uint16_t>(port));
}

void CLoginCommand::Retry() {
  const int taken = attempts_++;
  if (taken >= site_->loginRetries) {
    End(CommandState::Failed);
    return;
  }
  Engine().Log().LogFormat("Attempting logon retry %s", {std::to_string(taken + 1)});
  Start();
}

void CLoginCommand::End(CommandState result) {
  phase_ = Phase::Done;
  Finish(result);
}

// ---- Replies ----

void CLoginCommand::OnReply(int code, std::string_view line) {
  if (phase_ == Phase::Done) return;
  Engine().ReportStatus(EngineStatus::Idle, 1);
  Engine().ReportStatus(EngineStatus::Busy, 1);
  if (phase_ == Phase::Connecting) phase_ = site_->useFirewall ? Phase::Firewall : Phase::Server;
  if (phase_ == Phase::Securing) {
    OnSecuringReply(code, line);
  } else if (phase_ == Phase::Features) {
    OnFeaturesReply(code, line);
  } else if (phase_ == Phase::Firewall) {
    OnFirewallReply(code, line);
  } else {
    OnServerReply(code, line);
  }
}

void CLoginCommand::EndFirewallPhase() { phase_ = Phase::Server; }

void CLoginCommand::OnFirewallReply(int code, std::string_view line) {
  if (code == 0) {
    LogServerMessage(line);
    return;
  }
  const bool final = IsFinalLine(code, line);
  const FirewallType type = site_->firewallType;
  const bool logsIn = type == FirewallType::SiteHostname || type == FirewallType::UserAfterLogon;
  if (type < FirewallType::SiteHostname || type > FirewallType::ProxyOpen) {
    Cancel();
    return;
  }
  if (code == 120) {
    // Ready in a while: the real greeting follows.
    LogReply(line);
    return;
  }
  if (code == 530) {
    LogReplyError(line);
    if (!final) return;
    // The firewall refused us; it may close the connection, or leave it open for good.
    Engine().DeleteControlConnection();
    Cancel();
    return;
  }
  if (code == 220) {
    LogReply(line);
    if (!final) return;
    bool sent = false;
    switch (type) {
      case FirewallType::SiteHostname:
      case FirewallType::UserAfterLogon: sent = SendUser(site_->firewallUserId); break;
      case FirewallType::UserWithNoLogon:
        sent = SendUser(UserAtHost());
        EndFirewallPhase();
        break;
      case FirewallType::ProxyOpen:
        sent = SendVerb("OPEN ", site_->hostName);
        EndFirewallPhase();
        break;
    }
    if (!sent) End(CommandState::Failed);
    return;
  }
  if (code == 331 && logsIn) {
    LogReply(line);
    if (final && !SendFirewallPassword()) End(CommandState::Failed);
    return;
  }
  if (code == 230 && logsIn) {
    LogReply(line);
    // The firewall's own welcome may span several lines; the server is named once.
    if (!final) return;
    EndFirewallPhase();
    const bool sent = type == FirewallType::SiteHostname ? SendVerb("SITE ", site_->hostName)
                                                         : SendUser(UserAtHost());
    if (!sent) End(CommandState::Failed);
    return;
  }
  LogReplyError(line);
  if (final) Retry();
}

void CLoginCommand::OnServerReply(int code, std::string_view line) {
  if (code == 0) {
    LogServerMessage(line);
    return;
  }
  const bool final = IsFinalLine(code, line);
  switch (code) {
    case 120:
      // Ready in a while: the real greeting follows.
      LogReply(line);
      return;
    case 220: OnGreeting(code, line); return;
    case 331:
      LogReply(line);
      if (final) OnPasswordRequired(line);
      return;
    case 230:
      LogReply(line);
      if (!final) return;
      OnLoggedIn();
      return;
    case 421:
      LogReplyError(line);
      if (final) OnClosing();
      return;
    case 530:
      LogReplyError(line);
      if (final) OnRefused(line);
      return;
    default:
      LogReplyError(line);
      if (final) Retry();
      return;
  }
}

void CLoginCommand::OnGreeting(int code, std::string_view line) {
  LogReply(line);
  // Only the first greeting line this command ever sees tells the system.
  if (greetingLinesSeen_++ == 0) {
    if (const std::optional<HostType> type = HostTypeFromGreeting(line)) Engine().SetHostType(*type);
  }
  if (!IsFinalLine(code, line)) return;
  if (StartSecuring()) return;
  ContinueLogin();
}

void CLoginCommand::ContinueLogin() {
  phase_ = Phase::Server;
  if (!site_->anonymous && site_->userName.empty()) {
    if (!AskLogin()) {
      if (!ReportLossAfterPrompt()) Cancel();
      return;
    }
    if (ReportLossAfterPrompt()) return;
  }
  if (!SendUser(LoginUser())) End(CommandState::Failed);
}

void CLoginCommand::OnPasswordRequired(std::string_view) {
  if (!site_->anonymous && site_->password.empty()) {
    if (!AskServerPassword()) {
      if (!ReportLossAfterPrompt()) Cancel();
      return;
    }
    if (ReportLossAfterPrompt()) return;
  }
  if (!site_->anonymous) WarnOfClearTextPassword(site_->userName, site_->hostName);
  const bool sent = site_->anonymous ? SendVerb("PASS ", site_->anonymousPassword, ArgumentLog::AsSent)
                                     : SendVerb("PASS ", site_->password, ArgumentLog::Masked);
  if (!sent) End(CommandState::Failed);
}

void CLoginCommand::OnClosing() {
  // Reported as the server's close would have been; the owner may reset the engine then.
  Engine().DeleteControlConnection();
  Engine().SetConnected(false, std::string(), true);
  if (IsRunning() && !IsDetached()) End(CommandState::Failed);
}

void CLoginCommand::OnRefused(std::string_view) {
  // A server may refuse the user name itself, before any password, and then wait for
  // another USER: asking only after a password would leave both sides waiting.
  if (InDialog() || !IsRunning()) return;
  const bool ok = AskLogin();
  if (ReportLossAfterPrompt()) return;
  if (!ok) {
    Cancel();
    return;
  }
  // The dialogue starts again from the password request.
  if (!SendUser(LoginUser())) End(CommandState::Failed);
}

// ---- TLS ----

bool CLoginCommand::StartSecuring() {
  // Through a firewall the dialogue follows the firewall's rules: it stays as it was.
  if (site_->useFirewall) return false;
  if (site_->tlsMode == TlsMode::Implicit) {
    // The greeting came protected already: only the protection level is left.
    phase_ = Phase::Securing;
    SendProtectionBufferSize();
    return true;
  }
  if (site_->tlsMode != TlsMode::IfOffered && site_->tlsMode != TlsMode::Required) return false;
  phase_ = Phase::Securing;
  if (site_->tlsMode == TlsMode::Required) {
    SendAuth(false);
    return true;
  }
  // Asking first keeps an "AUTH not understood" off every login to a server without TLS.
  step_ = Step::FeatForTls;
  featureLinesForTls_ = 0;
  if (!SendLine("FEAT\r\n")) End(CommandState::Failed);
  return true;
}

void CLoginCommand::SendAuth(bool quietRefusal) {
  step_ = Step::Auth;
  quietAuthRefusal_ = quietRefusal;
  if (!SendLine("AUTH TLS\r\n")) End(CommandState::Failed);
}

void CLoginCommand::OnFeaturesForTls(int code, std::string_view line) {
  if (code == 0 || !IsFinalLine(code, line)) {
    if (!line.empty() && line[0] == ' ') ++featureLinesForTls_;
    AddFeatureLine(Engine().Features(), line);
    if (code == 0) {
      LogServerMessage(line);
    } else {
      LogReply(line);
    }
    return;
  }
  // A refused FEAT is an old server's answer, not an error of this session.
  LogReply(line);
  std::string auth = Engine().Features().Parameter("AUTH");
  for (char& c : auth) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool listsTls = Engine().Features().Has("AUTH") && auth.find("TLS") != std::string::npos;
  const bool told = code == 211 && featureLinesForTls_ > 0;
  // What the login uses is asked again once the user is in, where servers tell it all.
  Engine().Features().Clear();
  if (listsTls || !told) {
    SendAuth(!listsTls);
    return;
  }
  step_ = Step::None;
  LogInfo("The server does not offer TLS; logging in without it\r\n");
  if (MayGoOnInClearText()) ContinueLogin();
}

bool CLoginCommand::MayGoOnInClearText() {
  CTlsMemory* memory = Engine().TlsMemory();
  if (memory == nullptr || Engine().Security().controlProtected ||
      !memory->SpokeTlsBefore(site_->hostName, site_->port)) {
    return true;
  }
  Engine().Log().LogCategory(LogCategory::Error);
  Engine().Log().LogWrite("This server spoke TLS before and offers none now: someone between may have taken it "
                          "away to read the password\r\n");
  CLoginPrompter* prompter = Engine().Prompter();
  SetInDialog(true);
  const bool agreed = prompter != nullptr && prompter->AllowPlainLogin({site_->hostName, site_->port});
  SetInDialog(false);
  if (ReportLossAfterPrompt()) return false;
  if (agreed) {
    LogInfo("Logging in without TLS, as the user agreed\r\n");
    return true;
  }
  Engine().Log().LogCategory(LogCategory::Error);
  Engine().Log().LogWrite("The login without TLS was refused\r\n");
  Engine().DeleteControlConnection();
  Engine().SetConnected(false, std::string(), false);
  End(CommandState::Failed);
  return false;
}

void CLoginCommand::WarnOfClearTextPassword(const std::string& user, const std::string& host) {
  const CEngineSocket* control = Engine().ControlConnection();
  if (control != nullptr && control->Tls() != nullptr) return;
  const std::string text = "The password for " + user + " on " + host + " goes to the server in clear text";
  LogInfo(text + "\r\n");
  EngineNotice notice;
  notice.kind = EngineNotice::Kind::ClearTextPassword;
  notice.text = text;
  Engine().Notify(notice);
}

void CLoginCommand::OnConnected(CEngineSocket& socket) {
  if (&socket != Engine().ControlConnection() || phase_ != Phase::Connecting) return;
  if (site_->useFirewall || site_->tlsMode != TlsMode::Implicit) return;
  // Implicit TLS: the greeting itself comes protected.
  step_ = Step::Handshake;
  socket.StartTls(site_->hostName, nullptr, Engine().Security().sessions);
}

void CLoginCommand::OnTlsReady(CEngineSocket& socket) {
  if (&socket != Engine().ControlConnection() || phase_ == Phase::Done) return;
  if (!Engine().AcceptPeerCertificate(socket)) {
    Engine().DeleteControlConnection();
    Engine().SetConnected(false, std::string(), false);
    End(CommandState::Failed);
    return;
  }
  // From now on a login to this server without TLS is asked about first.
  if (CTlsMemory* memory = Engine().TlsMemory()) memory->RememberTls(site_->hostName, site_->port);
  // Implicit TLS waits for the greeting; explicit TLS goes on with the protection level.
  if (site_->tlsMode != TlsMode::Implicit) SendProtectionBufferSize();
}

void CLoginCommand::OnTlsFailed(CEngineSocket& socket, const std::string& reason) {
  if (&socket != Engine().ControlConnection() || phase_ == Phase::Done) return;
  LogReplyError("TLS negotiation failed: " + reason + "\r\n");
  Engine().SetConnected(false, std::string(), false);
  End(CommandState::Failed);
}

void CLoginCommand::SendProtectionBufferSize() {
  step_ = Step::Pbsz;
  if (!SendLine("PBSZ 0\r\n")) End(CommandState::Failed);
}

void CLoginCommand::OnSecuringReply(int code, std::string_view line) {
  if (step_ == Step::FeatForTls) {
    OnFeaturesForTls(code, line);
    return;
  }
  if (code == 0) {
    LogServerMessage(line);
    return;
  }
  if (!IsFinalLine(code, line)) {
    LogReply(line);
    return;
  }
  if (code == 421) {
    LogReplyError(line);
    return;
  }
  switch (step_) {
    case Step::FeatForTls:
      OnFeaturesForTls(code, line);
      return;
    case Step::Auth:
      if (code == 234) {
        LogReply(line);
        step_ = Step::Handshake;
        if (CEngineSocket* control = Engine().ControlConnection()) {
          control->StartTls(site_->hostName, nullptr, Engine().Security().sessions);
        }
        return;
      }
      if (quietAuthRefusal_ && site_->tlsMode == TlsMode::IfOffered) {
        LogReply(line);
      } else {
        LogReplyError(line);
      }
      OnTlsRefused("The server does not offer TLS");
      return;
    case Step::Pbsz:
      if (code / 100 == 2) {
        LogReply(line);
        step_ = Step::Prot;
        if (!SendLine("PROT P\r\n")) End(CommandState::Failed);
        return;
      }
      LogReplyError(line);
      OnTlsRefused("The server does not protect data connections");
      return;
    case Step::Prot:
      if (code / 100 == 2) {
        LogReply(line);
        Engine().Security().protectData = true;
        step_ = Step::None;
        ContinueLogin();
        return;
      }
      LogReplyError(line);
      OnTlsRefused("The server does not protect data connections");
      return;
    default:
      LogReplyError(line);
      return;
  }
}

void CLoginCommand::OnTlsRefused(std::string_view why) {
  step_ = Step::None;
  if (site_->tlsMode == TlsMode::IfOffered) {
    LogInfo(std::string(why) + (Engine().Security().controlProtected ? "; data connections stay unprotected\r\n"
                                                                     : "; logging in without TLS\r\n"));
    if (MayGoOnInClearText()) ContinueLogin();
    return;
  }
  Engine().Log().LogCategory(LogCategory::Error);
  Engine().Log().LogFormat("%1; this site requires TLS", {why});
  Engine().DeleteControlConnection();
  Engine().SetConnected(false, std::string(), false);
  End(CommandState::Failed);
}

// ---- After the login: what the server offers ----

void CLoginCommand::OnLoggedIn() {
  if (!site_->askFeatures) {
    EndLoggedIn();
    return;
  }
  phase_ = Phase::Features;
  step_ = Step::Feat;
  if (!SendLine("FEAT\r\n")) End(CommandState::Failed);
}

void CLoginCommand::OnFeaturesReply(int code, std::string_view line) {
  if (step_ == Step::Feat) {
    if (code == 0 || !IsFinalLine(code, line)) {
      AddFeatureLine(Engine().Features(), line);
      if (code == 0) {
        LogServerMessage(line);
      } else {
        LogReply(line);
      }
      return;
    }
    if (code == 211) {
      LogReply(line);
    } else {
      // A server without FEAT is an old one: nothing extended is used.
      LogReplyError(line);
      Engine().Features().Clear();
    }
    SendFeatureOptions();
    return;
  }
  if (code == 0 || !IsFinalLine(code, line)) {
    LogIfNotFinal(code, line);
    return;
  }
  // Names are kept as raw bytes either way; a refusal only means the server's own choice.
  if (code / 100 == 2) {
    LogReply(line);
  } else {
    LogReplyError(line);
  }
  SendFeatureOptions();
}

namespace {

// The OPTS MLST argument that adds the UNIX mode to the facts the server sends by default
// ("type*;size*;unix.mode;" gives "type;size;unix.mode;"), so that machine listings carry
// permissions as UNIX listings do; empty when the server has no such fact or sends it already.
std::string MachineFactsWithMode(const std::string& offered) {
  std::string wanted;
  bool modeOffered = false;
  for (std::size_t start = 0; start < offered.size();) {
    std::size_t end = offered.find(';', start);
    if (end == std::string::npos) end = offered.size();
    std::string fact = offered.substr(start, end - start);
    start = end + 1;
    const bool on = !fact.empty() && fact.back() == '*';
    if (on) fact.pop_back();
    std::string lower = fact;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "unix.mode") {
      if (on) return {};
      modeOffered = true;
      wanted += fact + ";";
    } else if (on) {
      wanted += fact + ";";
    }
  }
  return modeOffered ? wanted : std::string();
}

}  // namespace

void CLoginCommand::SendFeatureOptions() {
  const ServerFeatures& features = Engine().Features();
  if (step_ == Step::Feat && features.Has("UTF8")) {
    step_ = Step::Utf8;
    if (!SendLine("OPTS UTF8 ON\r\n")) End(CommandState::Failed);
    return;
  }
  if (step_ != Step::MlstFacts && site_->machineListings && features.Has("MLST")) {
    const std::string facts = MachineFactsWithMode(features.Parameter("MLST"));
    if (!facts.empty()) {
      step_ = Step::MlstFacts;
      if (!SendLine("OPTS MLST " + facts + "\r\n")) End(CommandState::Failed);
      return;
    }
  }
  EndLoggedIn();
}

void CLoginCommand::EndLoggedIn() {
  step_ = Step::None;
  Engine().SetConnected(true, site_->hostName, false);
  End(CommandState::Succeeded);
}

// ---- Sending ----

bool CLoginCommand::SendUser(std::string_view user) { return SendVerb("USER ", user); }

bool CLoginCommand::SendFirewallPassword() {
  if (site_->firewallPassword.empty() && !site_->firewallRememberPassword) {
    if (!AskFirewallPassword()) {
      if (!ReportLossAfterPrompt()) Cancel();
      return true;
    }
    if (ReportLossAfterPrompt()) return true;
  }
  WarnOfClearTextPassword(site_->firewallUserId, site_->firewallHostName);
  return SendVerb("PASS ", site_->firewallPassword, ArgumentLog::Masked);
}

// ---- Prompts ----

bool CLoginCommand::AskFirewallPassword() {
  return AskPassword(site_->firewallUserId, site_->firewallHostName, &SiteSettings::firewallPassword,
                     &SiteSettings::firewallRememberPassword);
}

bool CLoginCommand::AskServerPassword() {
  return AskPassword(site_->userName, site_->hostName, &SiteSettings::password, &SiteSettings::rememberPassword);
}

bool CLoginCommand::AskPassword(const std::string& user, const std::string& host, std::string SiteSettings::*password,
                                bool SiteSettings::*remember) {
  CLoginPrompter* prompter = Engine().Prompter();
  if (prompter == nullptr) return false;
  PasswordPrompt prompt{user, host, (*site_).*password, (*site_).*remember};
  SetInDialog(true);
  const bool ok = prompter->AskPassword(prompt);
  SetInDialog(false);
  if (!ok) return false;
  (*site_).*password = prompt.password;
  if (prompt.remember) {
    (*site_).*remember = true;
    if (SiteSettings* live = GetSite()) {
      live->*password = prompt.password;
      live->*remember = true;
    }
  }
  return true;
}

bool CLoginCommand::AskLogin() {
  CLoginPrompter* prompter = Engine().Prompter();
  if (prompter == nullptr) return false;
  LoginCredentials credentials{site_->hostName,          site_->userName,
                               site_->password,          site_->anonymousUserName,
                               site_->anonymousPassword, site_->anonymous,
                               site_->rememberPassword};
  SetInDialog(true);
  const bool ok = prompter->AskLogin(credentials);
  SetInDialog(false);
  // After a lost connection the typed credentials are kept for the reconnection.
  if (!ok && !ControlClosed()) return false;
  for (SiteSettings* record : {&*site_, GetSite()}) {
    if (record == nullptr) continue;
    record->userName = credentials.userName;
    record->password = credentials.password;
    record->anonymousUserName = credentials.anonymousUserName;
    record->anonymousPassword = credentials.anonymousPassword;
    record->anonymous = credentials.anonymous;
    record->rememberPassword = credentials.remember;
  }
  return ok;
}

bool CLoginCommand::ReportLossAfterPrompt() {
  if (!ControlClosed()) return false;
  Engine().SetConnected(false, std::string(), true);
  return true;
}

// ---- Socket events and cancelling ----

void CLoginCommand::OnSocketError(CEngineSocket& socket, int code, SocketPhase phase, bool shown) {
  // The box that told the user is gone once answered; the log keeps why the attempt failed.
  if (&socket == Engine().ControlConnection() && phase == SocketPhase::Connect && IsRunning()) {
    Engine().Log().LogCategory(LogCategory::Error);
    Engine().Log().LogWrite(SocketErrorText(code) + "\r\n");
  }
  if (!shown) return;  // the user chose Retry: the socket connects again by itself
  if (&socket != Engine().ControlConnection() || phase != SocketPhase::Connect || !IsRunning()) {
    CFtpCommand::OnSocketError(socket, code, phase, shown);
    return;
  }
  Engine().SetConnected(false, std::string(), false);
  End(CommandState::Failed);
  Engine().ReportStatus(EngineStatus::Error);
}

void CLoginCommand::Abandon() {
  phase_ = Phase::Done;
  Finish(CommandState::Failed);
}

bool CLoginCommand::Cancel() {
  const bool wasRunning = IsRunning();
  phase_ = Phase::Done;
  // A login given up leaves no half-made session behind: the server would keep it open.
  if (wasRunning && !IsDetached()) Engine().DeleteControlConnection();
  CFtpCommand::Cancel();
  // After a reset (made while a prompt was open, say) the engine is no longer this
  // command's to report on.
  if (wasRunning && !IsDetached()) Engine().SetConnected(false, std::string(), false);
  return true;
}
