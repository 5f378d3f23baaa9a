#pragma once
// Runs a list of folder requests through an engine one after another and reports how each
// ended; the log goes to a stream, each line marked with its category.

#include "ftp/engine/site/SiteSettings.h"
#include "ftp/engine/session/EngineOwner.h"
#include "ftp/engine/session/FtpEngine.h"
#include "ftp/engine/session/LogSink.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
class Timer;
}

// Writes each log line with a tag naming its category, in colour on a terminal.
class CStreamLogSink final : public CLogSink {
 public:
  CStreamLogSink(std::ostream& out, bool colour) : out_(out), colour_(colour) {}
  void LogWrite(std::string_view text) override;
  void LogCategory(::LogCategory category) override { category_ = category; }

 private:
  std::ostream& out_;
  bool colour_;
  ::LogCategory category_ = ::LogCategory::Info;
  bool atLineStart_ = true;
};

class CSessionDriver final : public CEngineOwner {
 public:
  // One request: a word ("pwd", "cd", "mkdir", "rmdir", "rm", "site") and its argument.
  struct Step {
    std::string verb;
    std::string argument;
  };
  // Parses "cd /pub" and the like; false for a word it does not know.
  static bool ParseStep(const std::string& text, Step& step);

  CSessionDriver(SiteSettings site, std::vector<Step> steps, CLogSink& log);
  ~CSessionDriver() override;
  // Starts the login; `done` runs with true when every step succeeded, after QUIT.
  void Start(std::function<void(bool allSucceeded)> done);

  void Status(EngineStatus code, int) override { status_ = code; }
  EngineStatus CurrentStatus() const override { return status_; }
  void FolderChanged(const std::string&, bool) override {}
  void LinkIsNotFolder(const std::string&) override {}
  void ConnectionChanged(int, const std::string&) override {}
  void TransferEvent(const TransferEventInfo&) override {}
  int TransferProgress(int64_t, int64_t, int32_t, std::string_view, std::string_view) override { return 0; }
  void FileDone(std::string_view, bool, bool, bool, bool) override {}
  void SetHostType(HostType) override {}
  void HostTypeFromSystem(const std::string&) override {}
  void ListingData(const char*, size_t, int, int32_t) override {}
  void CommandDone(bool, int32_t) override {}
  void ConnectionLost(const std::string& host) override;
  SiteSettings* GetSite() override { return &site_; }

 private:
  void Poll();
  bool Queue(const Step& step);
  void End(bool allSucceeded);

  SiteSettings site_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  bool allSucceeded_ = true;
  bool quitting_ = false;
  bool ended_ = false;
  EngineStatus status_ = EngineStatus::Disconnected;
  CFtpEngine engine_;
  std::unique_ptr<platform::Timer> poll_;
  std::function<void(bool)> done_;
};
