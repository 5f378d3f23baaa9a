/*
 * Runs a real engine against a loopback server and keeps everything it reports, so a test can
 * start a request and then ask how it ended. The constructor hands the engine its owner and log
 * before a test can use it, and Login opens the site and pumps the loop until no command is
 * current. CommandDone appends a cookie and its outcome to the owner's list, which FailedFor
 * searches and Succeeded polls while the loop runs.
 */
#include "tests/integration/transfer/TransferSession.h"

#include "ftp/engine/transfer/TransferRequests.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopHelpers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace transfer_tests {

int TransferOwner::TransferProgress(int64_t expectedSize, int64_t bytesSoFar, int32_t, std::string_view,
                                    std::string_view) {
  // Stored before the callback runs, so onProgress can already count this report in the list.
  // Without a callback the answer is 0 and the transfer goes on.
  progress.push_back({expectedSize, bytesSoFar});
  return onProgress ? onProgress(progress.back()) : 0;
}

void TransferOwner::FileDone(std::string_view localName, bool retrieved, bool last, bool, bool imageShown) {
  filesDone.push_back({std::string(localName), retrieved, last, imageShown});
}

void TransferOwner::ListingData(const char* data, size_t length, int flags, int32_t) {
  listing.append(data, length);
  listingFlags.push_back(flags);
}

std::optional<bool> TransferOwner::FailedFor(int32_t cookie) const {
  for (const auto& [doneCookie, failed] : done) {
    if (doneCookie == cookie) return failed;
  }
  return std::nullopt;
}

TransferSession::TransferSession() {
  engine.SetOwner(&owner);
  engine.SetLogSink(&log);
  transfer::InstallListCommand(engine);
  owner.site.anonymousPassword = "tester@example.org";
  owner.site.confirmOverwrite = false;
  owner.site.passiveMode = true;
  owner.site.downloadFolder = local_.Path();
}

bool TransferSession::Login(uint16_t port) {
  owner.site.hostName = "127.0.0.1";
  owner.site.port = port;
  engine.OpenSite(false, false, kNoCookie);
  // An idle engine alone does not prove a login, so the connection is checked as well.
  return testing_support::RunLoopUntil([&] { return engine.Current() == nullptr; }) && engine.IsConnected();
}

bool TransferSession::Succeeded(int32_t cookie, std::chrono::milliseconds limit) {
  // A request still running at the limit has no outcome yet and counts as not succeeded.
  testing_support::RunLoopUntil([&] { return owner.FailedFor(cookie).has_value(); }, limit);
  const auto failed = owner.FailedFor(cookie);
  return failed.has_value() && !*failed;
}

std::vector<std::string> TransferSession::LocalNames() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(local_.Path())) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFile(const std::string& path) { return ReadWhole(path); }

void WriteFile(const std::string& path, const std::string& content) { WriteWhole(path, content); }

std::string MixedBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

}  // namespace transfer_tests
