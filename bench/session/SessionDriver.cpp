/*
 * Runs a list of requests through the engine from a timer, and writes the session log with tags.
 * Start opens the site and sets off a poll every 10 ms; each poll that finds the engine idle
 * judges the command just finished, then queues the next step, disconnects or ends. A failure
 * clears a flag that nothing sets again, so the caller gets one verdict for the whole run.
 */
#include "bench/session/SessionDriver.h"

#include "bench/session/TerminalText.h"

#include "ftp/engine/session/FtpCommand.h"
#include "ftp/engine/session/commands/PwdCommand.h"
#include "platform/loop/MessageLoop.h"

#include <chrono>

namespace {

// The tags are padded to seven characters so that the texts line up.
const char* Tag(LogCategory category) {
  switch (category) {
    case LogCategory::Error: return "error  ";
    case LogCategory::Info: return "info   ";
    case LogCategory::Message: return "server ";
    case LogCategory::Code: return "server ";
    case LogCategory::Client: return "client ";
  }
  return "";
}

const char* Colour(LogCategory category) {
  switch (category) {
    case LogCategory::Error: return "\033[31m";
    case LogCategory::Info: return "\033[36m";
    case LogCategory::Client: return "\033[1m";
    default: return "";
  }
}

}  // namespace

void CStreamLogSink::LogWrite(std::string_view text) {
  // Escaping leaves a raw line end only at the close of the text, so one call finishes at most one
  // line. Text without a line end leaves the line open, and the next call goes on with it without
  // a new tag.
  for (const char c : EscapeForTerminal(text)) {
    if (c == '\r') continue;
    if (atLineStart_) {
      if (colour_) out_ << Colour(category_);
      out_ << Tag(category_);
      atLineStart_ = false;
    }
    if (c == '\n') {
      if (colour_) out_ << "\033[0m";
      atLineStart_ = true;
    }
    out_ << c;
  }
  out_.flush();
}

bool CSessionDriver::ParseStep(const std::string& text, Step& step) {
  // Cuts at the first blank only: "cd my folder" gives "cd" and "my folder", while "pwd" gets an
  // empty argument.
  const size_t blank = text.find(' ');
  step.verb = text.substr(0, blank);
  step.argument = blank == std::string::npos ? std::string() : text.substr(blank + 1);
  for (const char* known : {"pwd", "cd", "mkdir", "rmdir", "rm", "site"}) {
    if (step.verb == known) return true;
  }
  return false;
}

CSessionDriver::CSessionDriver(SiteSettings site, std::vector<Step> steps, CLogSink& log)
    : site_(std::move(site)), steps_(std::move(steps)) {
  engine_.SetOwner(this);
  engine_.SetLogSink(&log);
}

// Defined here because the header only declares platform::Timer, and destroying the unique_ptr
// needs the full type.
CSessionDriver::~CSessionDriver() = default;

void CSessionDriver::Start(std::function<void(bool)> done) {
  done_ = std::move(done);
  engine_.OpenSite(site_.hostType == HostType::AutoDetect, true, kNoCookie);
  // Each request waits until the one before it is over, so its result can be told.
  poll_ = std::make_unique<platform::Timer>([this] { Poll(); });
  poll_->StartRepeating(std::chrono::milliseconds(10));
}

bool CSessionDriver::Queue(const Step& step) {
  if (step.verb == "pwd") {
    std::vector<std::unique_ptr<CFtpCommand>> group;
    group.push_back(std::make_unique<CPwdCommand>(engine_, true, std::nullopt));
    return engine_.QueueGroup(QueueKind::Navigation, std::move(group)) >= 0;
  }
  if (step.verb == "cd") return engine_.ChangeFolder(step.argument) >= 0;
  if (step.verb == "mkdir") return engine_.MakeFolder(step.argument, false, kNoCookie) >= 0;
  if (step.verb == "rmdir") return engine_.RemoveFolders(CNameList::Of({step.argument}), std::nullopt, false, kNoCookie) >= 0;
  if (step.verb == "rm") return engine_.Delete(CNameList::Of({step.argument}), std::nullopt, false, kNoCookie) >= 0;
  // What is left is "site", the last of the words ParseStep accepts.
  return engine_.SiteCommand(step.argument, false, kNoCookie) >= 0;
}

void CSessionDriver::Poll() {
  if (ended_ || engine_.Current() != nullptr) return;
  const CFtpCommand* last = engine_.Head();
  // Has to be read before the next step is queued, while the finished command is still at the
  // head.
  if (last != nullptr && last->State() == CommandState::Failed) allSucceeded_ = false;
  if (quitting_ || !engine_.IsConnected()) {
    // Being idle without a connection before the quit means the session broke off, which counts as
    // failure even if no step failed.
    End(allSucceeded_ && quitting_);
    return;
  }
  if (next_ < steps_.size()) {
    Queue(steps_[next_++]);
    return;
  }
  // Set before disconnecting, so that the next idle poll ends the run.
  quitting_ = true;
  engine_.Disconnect(true);
}

void CSessionDriver::ConnectionLost(const std::string&) {
  allSucceeded_ = false;
  engine_.Reset(true);
}

void CSessionDriver::End(bool allSucceeded) {
  // Polling is over before the callback runs, so it is called once.
  ended_ = true;
  poll_->Stop();
  if (done_) done_(allSucceeded);
}
