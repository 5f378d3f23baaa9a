#pragma once
// An engine with data commands, an owner that records every transfer report, and a local
// folder for the files, for tests against servers on loopback.

#include "ftp/engine/session/EngineOwner.h"
#include "ftp/engine/session/FtpEngine.h"
#include "tests/fixtures/EngineDoubles.h"
#include "tests/fixtures/RealFtpServers.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace transfer_tests {

struct ProgressReport {
  int64_t expectedSize;
  int64_t bytesSoFar;
};

class TransferOwner final : public CEngineOwner {
 public:
  void Status(EngineStatus code, int) override { status_ = code; }
  EngineStatus CurrentStatus() const override { return status_; }
  void FolderChanged(const std::string&, bool) override {}
  void LinkIsNotFolder(const std::string&) override {}
  void ConnectionChanged(int, const std::string&) override {}
  void TransferEvent(const TransferEventInfo& event) override { events.push_back(event); }
  int TransferProgress(int64_t expectedSize, int64_t bytesSoFar, int32_t, std::string_view,
                       std::string_view) override;
  void FileDone(std::string_view localName, bool retrieved, bool last, bool, bool imageShown) override;
  void SetHostType(HostType type) override { hostTypes.push_back(type); }
  void HostTypeFromSystem(const std::string&) override {}
  void ListingData(const char* data, size_t length, int flags, int32_t) override;
  void CommandDone(bool failed, int32_t cookie) override { done.emplace_back(cookie, failed); }
  void ConnectionLost(const std::string&) override { ++connectionsLost; }
  SiteSettings* GetSite() override { return &site; }
  void SessionNotice(const EngineNotice& notice) override { notices.push_back(notice); }

  // The outcome of the request with this cookie: nothing while it runs, else failed or not.
  std::optional<bool> FailedFor(int32_t cookie) const;

  SiteSettings site;
  // Answers TransferProgress; nonzero asks the engine to stop.
  std::function<int(const ProgressReport&)> onProgress;

  std::vector<TransferEventInfo> events;
  std::vector<ProgressReport> progress;
  struct Done {
    std::string localName;
    bool retrieved;
    bool last;
    bool imageShown;
  };
  std::vector<Done> filesDone;
  std::string listing;
  std::vector<int> listingFlags;
  std::vector<HostType> hostTypes;
  std::vector<std::pair<int32_t, bool>> done;
  int connectionsLost = 0;
  std::vector<EngineNotice> notices;

 private:
  EngineStatus status_ = EngineStatus::Disconnected;
};

class TransferSession {
 public:
  TransferSession();

  // Logs in anonymously to 127.0.0.1:port.
  bool Login(uint16_t port);
  // Runs the loop until the request with `cookie` ended; true when it succeeded.
  bool Succeeded(int32_t cookie, std::chrono::milliseconds limit = std::chrono::seconds(20));
  // Runs the loop until the request with `cookie` ended; true when it failed.
  bool Failed(int32_t cookie) { return !Succeeded(cookie); }

  std::string LocalPath(const std::string& name) const { return local_.Path() + "/" + name; }
  const std::string& LocalFolder() const { return local_.Path(); }
  // The names in the local folder, sorted.
  std::vector<std::string> LocalNames() const;

  TransferOwner owner;
  test_doubles::RecordingLogSink log;
  CFtpEngine engine;

 private:
  test_servers::TemporaryFolder local_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
// Bytes of every value, CR and LF among them, in an order that repeats only after a while.
std::string MixedBytes(size_t size, uint32_t seed = 1);

}  // namespace transfer_tests
