#pragma once
// An engine wired to recording doubles, for tests that run it against a server on loopback.

#include "ftp/engine/session/FtpCommand.h"
#include "ftp/engine/session/FtpEngine.h"
#include "tests/fixtures/EngineDoubles.h"
#include "tests/support/LoopHelpers.h"

#include <gtest/gtest.h>

#include <string>

class EngineSession : public ::testing::Test {
 protected:
  static constexpr const char* kEmail = "tester@example.org";

  EngineSession() {
    engine.SetOwner(&owner);
    engine.SetLogSink(&log);
    engine.SetPrompter(&prompter);
    owner.site.anonymousPassword = kEmail;
  }

  void PointAt(uint16_t port) {
    owner.site.hostName = "127.0.0.1";
    owner.site.port = port;
  }

  // Runs the loop until the engine has nothing running any more.
  bool RunUntilIdle() {
    return testing_support::RunLoopUntil([&] { return engine.Current() == nullptr; });
  }

  bool RunUntil(const std::function<bool()>& done) { return testing_support::RunLoopUntil(done); }

  test_doubles::RecordingEngineOwner owner;
  test_doubles::RecordingLogSink log;
  test_doubles::ScriptedLoginPrompter prompter;
  CFtpEngine engine;
};
