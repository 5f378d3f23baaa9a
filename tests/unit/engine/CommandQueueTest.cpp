/*
 * Drives the engine's command queue with probe commands that talk to no server. Each probe writes
 * its start and any cancel into a shared journal, and a test ends it by calling Finish through a
 * raw pointer. Queueing, cancelling and finishing take effect within the call, so the tests
 * compare the journal, the number of pending groups and the recording owner's lists right after
 * each step. Settings such as finishesLater must be made before the call that is meant to react to
 * them.
 */
#include "ftp/engine/session/FtpCommand.h"
#include "ftp/engine/session/FtpEngine.h"
#include "tests/fixtures/EngineDoubles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

// A command that only records what happens to it; the test decides when it ends.
class ProbeCommand final : public CFtpCommand {
 public:
  ProbeCommand(CFtpEngine& engine, std::string name, std::vector<std::string>& journal,
               int32_t cookie = kNoCookie)
      : CFtpCommand(engine, cookie), name_(std::move(name)), journal_(journal) {}

  // The journal entry is what shows that the engine chose this command. The probe then stays
  // running until the test ends it, so a test can stop the queue at any point and look at it.
  void Start() override {
    journal_.push_back("start " + name_);
    MarkRunning();
  }
  // The entry is written before the outcome is decided, so a refused cancel shows in the journal
  // as well. Returning false keeps the group pending until the test calls Finish.
  bool Cancel() override {
    journal_.push_back("cancel " + name_);
    // Like a command whose reply is still due: it finishes by itself later.
    if (finishesLater) return false;
    // The base class ends the command at once, which lets the next group start inside the same
    // call that asked for the cancel.
    return CFtpCommand::Cancel();
  }
  // Reads the field at each call, so a test can give a probe another type after it has been
  // queued.
  int TypeId() const override { return typeId; }

  // Puts the probe into the state that makes QueueGroup refuse the whole group it belongs to.
  void Break() { MarkBroken(); }
  const std::string& Name() const { return name_; }

  bool finishesLater = false;
  int typeId = kTypeIdDefault;

 private:
  std::string name_;
  // A reference to one list shared by the probes, because the tests check the order of events
  // across groups and not just within one command.
  std::vector<std::string>& journal_;
};

class CommandQueue : public ::testing::Test {
 protected:
  CommandQueue() { engine.SetOwner(&owner); }

  // Builds a probe tied to the fixture's engine and journal without queueing it, so a test can
  // still change it or put it into a group of its own making.
  std::unique_ptr<ProbeCommand> Make(const std::string& name, int32_t cookie = kNoCookie) {
    return std::make_unique<ProbeCommand>(engine, name, journal, cookie);
  }

  // Queues a group of probes and returns raw pointers to them (owned by the engine).
  std::vector<ProbeCommand*> Queue(QueueKind kind, std::vector<std::string> names, int* result = nullptr,
                                   int32_t cookie = kNoCookie) {
    std::vector<std::unique_ptr<CFtpCommand>> group;
    std::vector<ProbeCommand*> raw;
    for (const std::string& name : names) {
      auto command = Make(name, cookie);
      // The raw pointer has to be taken before the move on the next line, which leaves `command`
      // empty.
      raw.push_back(command.get());
      group.push_back(std::move(command));
    }
    const int queued = engine.QueueGroup(kind, std::move(group));
    // A caller that passes `result` can tell a refusal, which is 0, from an accepted group. The
    // raw pointers are returned either way.
    if (result != nullptr) *result = queued;
    return raw;
  }

  // Declared before the engine and so destroyed after it, which keeps the pointer given to
  // SetOwner valid for as long as the engine lives.
  test_doubles::RecordingEngineOwner owner;
  CFtpEngine engine;
  std::vector<std::string> journal;
};

// Queueing a1 on an idle engine starts it at once, while b1 only waits. Finishing a1 starts a2,
// and finishing a2 ends the first group and starts b1. The pending count includes the running
// group, so it is 1 until b1 finishes too.
TEST_F(CommandQueue, GroupsRunOneCommandAtATimeInOrder) {
  auto first = Queue(QueueKind::Keep, {"a1", "a2"});
  auto second = Queue(QueueKind::Keep, {"b1"});
  EXPECT_THAT(journal, ElementsAre("start a1"));
  first[0]->Finish(CommandState::Succeeded);
  first[1]->Finish(CommandState::Succeeded);
  EXPECT_THAT(journal, ElementsAre("start a1", "start a2", "start b1"));
  EXPECT_EQ(engine.PendingGroups(), 1);
  second[0]->Finish(CommandState::Succeeded);
  EXPECT_EQ(engine.PendingGroups(), 0);
  EXPECT_EQ(engine.Current(), nullptr);
  EXPECT_EQ(engine.Head(), second[0]) << "the command that finished last stays as the head";
}

// All three probes carry cookie 7, yet the owner hears of one failure: a2 and a3 are dropped
// without a start and without a report. The `true` in the pair says that the command failed.
TEST_F(CommandQueue, AFailedCommandDropsTheRestOfItsGroupAndTheNextGroupStarts) {
  auto first = Queue(QueueKind::Keep, {"a1", "a2", "a3"}, nullptr, 7);
  Queue(QueueKind::Keep, {"b1"});
  first[0]->Finish(CommandState::Failed);
  EXPECT_THAT(journal, ElementsAre("start a1", "start b1"));
  EXPECT_THAT(owner.commandsDone, ElementsAre(std::pair{true, 7}));
  EXPECT_EQ(engine.PendingGroups(), 1);
}

// The second navigation replaces cwd1 and the third replaces cwd2, which leaves busy, retr and
// cwd3: three groups. The Keep groups hold their places, so retr runs before cwd3 although a
// navigation was queued ahead of it. Finishing cwd3 then starts pwd3.
TEST_F(CommandQueue, NavigationReplacesOlderNavigationAndKeepsOtherGroups) {
  auto busy = Queue(QueueKind::Keep, {"busy"});
  Queue(QueueKind::Navigation, {"cwd1", "pwd1"});
  auto retrieve = Queue(QueueKind::Keep, {"retr"});
  Queue(QueueKind::Navigation, {"cwd2", "pwd2"});
  auto last = Queue(QueueKind::Navigation, {"cwd3", "pwd3"});
  EXPECT_EQ(engine.PendingGroups(), 3);
  busy[0]->Finish(CommandState::Succeeded);
  retrieve[0]->Finish(CommandState::Succeeded);
  last[0]->Finish(CommandState::Succeeded);
  EXPECT_THAT(journal, ElementsAre("start busy", "start retr", "start cwd3", "start pwd3"));
}

TEST_F(CommandQueue, ANavigationWhoseCommandIsRunningIsCancelledThroughIt) {
  auto running = Queue(QueueKind::Navigation, {"cwd1", "pwd1"});
  // Must be set before the next group is queued, because the cancel happens inside that call.
  running[0]->finishesLater = true;
  Queue(QueueKind::Navigation, {"cwd2"});
  EXPECT_THAT(journal, ElementsAre("start cwd1", "cancel cwd1"));
  EXPECT_EQ(engine.PendingGroups(), 2) << "the running group ends when its reply comes";
  // A failure also drops pwd1, so the journal goes straight from the cancel to cwd2.
  running[0]->Finish(CommandState::Failed);
  EXPECT_THAT(journal, ElementsAre("start cwd1", "cancel cwd1", "start cwd2"));
  EXPECT_EQ(engine.PendingGroups(), 1);
}

// The running transfer accepts the cancel, so login starts before Queue returns. The two waiting
// groups had not started and leave no cancel entry; they are simply gone, and only the exclusive
// group is counted.
TEST_F(CommandQueue, ExclusiveCancelsEveryOtherGroup) {
  auto running = Queue(QueueKind::Keep, {"transfer"});
  Queue(QueueKind::Keep, {"queued-transfer"});
  Queue(QueueKind::Navigation, {"cwd"});
  Queue(QueueKind::Exclusive, {"login", "syst"});
  EXPECT_THAT(journal, ElementsAre("start transfer", "cancel transfer", "start login"));
  EXPECT_EQ(engine.PendingGroups(), 1);
}

// The waiting group is dropped here too, but login may not start while the transfer still runs.
// Only the Finish call makes room for it, and "queued" never shows up in the journal.
TEST_F(CommandQueue, ExclusiveWaitsForARunningCommandThatEndsByItself) {
  auto running = Queue(QueueKind::Keep, {"transfer"});
  running[0]->finishesLater = true;
  Queue(QueueKind::Keep, {"queued"});
  Queue(QueueKind::Exclusive, {"login"});
  EXPECT_THAT(journal, ElementsAre("start transfer", "cancel transfer"));
  running[0]->Finish(CommandState::Failed);
  EXPECT_THAT(journal, ElementsAre("start transfer", "cancel transfer", "start login"));
}

TEST_F(CommandQueue, The257thGroupIsRefused) {
  auto running = Queue(QueueKind::Keep, {"first"});
  // Starts at 1 because "first" already takes one place: 1 + 255 = 256 groups, the full queue.
  for (int i = 1; i < CFtpEngine::kMaxPendingGroups; ++i) Queue(QueueKind::Keep, {"g" + std::to_string(i)});
  ASSERT_EQ(engine.PendingGroups(), 256);
  // A value that QueueGroup does not return for a refusal, so the 0 checked below must come from
  // the call.
  int result = -1;
  Queue(QueueKind::Keep, {"one-too-many"}, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(engine.PendingGroups(), 256);
  // Ending the running group frees one place, 256 to 255, and the next group brings the count back
  // to 256.
  running[0]->Finish(CommandState::Succeeded);
  Queue(QueueKind::Keep, {"fits-again"}, &result);
  EXPECT_EQ(engine.PendingGroups(), 256);
}

TEST_F(CommandQueue, GroupIdsWrapFrom256To0) {
  std::vector<int32_t> ids;
  // Ids 0 to 256 are 257 different values, so it takes a 258th group, index 257, to see the wrap
  // to 0. Each group is finished before the next is queued, which keeps the queue far from its
  // limit.
  for (int i = 0; i < 258; ++i) {
    auto group = Queue(QueueKind::Keep, {"g"});
    ids.push_back(group[0]->GroupId());
    group[0]->Finish(CommandState::Succeeded);
  }
  EXPECT_EQ(ids[0], 0);
  EXPECT_EQ(ids[256], 256);
  EXPECT_EQ(ids[257], 0);
}

TEST_F(CommandQueue, FinishingTwiceChangesAndReportsNothing) {
  auto group = Queue(QueueKind::Keep, {"a"}, nullptr, 3);
  Queue(QueueKind::Keep, {"b"});
  group[0]->Finish(CommandState::Failed);
  // The copies are taken after the first Finish, when b has already started, so any later
  // difference comes from the repeated calls. Cookie 3 is reportable, so a second report would
  // show.
  const auto statuses = owner.statuses;
  const auto done = owner.commandsDone;
  const auto started = journal;
  group[0]->Finish(CommandState::Succeeded);
  group[0]->Finish(CommandState::Failed);
  EXPECT_EQ(group[0]->State(), CommandState::Failed);
  EXPECT_EQ(owner.statuses, statuses);
  EXPECT_EQ(owner.commandsDone, done);
  EXPECT_EQ(journal, started);
}

TEST_F(CommandQueue, OnlyReportableCookiesAreReported) {
  // 0 is an ordinary cookie and is reported like 42; only the two named constants keep the owner
  // from being told.
  for (const int32_t cookie : {kNoCookie, kSilentCookie, 0, 42}) {
    auto group = Queue(QueueKind::Keep, {"c"}, nullptr, cookie);
    group[0]->Finish(CommandState::Succeeded);
  }
  EXPECT_THAT(owner.commandsDone, ElementsAre(std::pair{false, 0}, std::pair{false, 42}));
}

// A group is taken whole or not at all: "fine" stands before the broken command and still does not
// start. A null entry counts like a broken command.
TEST_F(CommandQueue, AGroupWithABrokenCommandIsNotQueued) {
  std::vector<std::unique_ptr<CFtpCommand>> group;
  group.push_back(Make("fine"));
  auto broken = Make("broken");
  broken->Break();
  group.push_back(std::move(broken));
  EXPECT_EQ(engine.QueueGroup(QueueKind::Keep, std::move(group)), 0);
  EXPECT_EQ(engine.PendingGroups(), 0);
  EXPECT_EQ(engine.Current(), nullptr);
  std::vector<std::unique_ptr<CFtpCommand>> withMissing;
  withMissing.push_back(nullptr);
  EXPECT_EQ(engine.QueueGroup(QueueKind::Keep, std::move(withMissing)), 0);
  EXPECT_TRUE(journal.empty());
}

TEST_F(CommandQueue, ARefusedGroupStillLetsTheQueueGoOnAfterItsPurge) {
  enum class Refusal { Broken, Missing, Empty };
  struct Case {
    const char* name;
    QueueKind kind;
    Refusal refusal;
  };
  const Case cases[] = {
      {"01-navigation-with-a-broken-command", QueueKind::Navigation, Refusal::Broken},
      {"02-navigation-with-a-missing-command", QueueKind::Navigation, Refusal::Missing},
      {"03-navigation-without-commands", QueueKind::Navigation, Refusal::Empty},
      {"04-exclusive-with-a-broken-command", QueueKind::Exclusive, Refusal::Broken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These locals hide the fixture's members of the same name, so each case begins with an empty
    // queue and an empty journal.
    CFtpEngine engine;
    test_doubles::RecordingEngineOwner owner;
    engine.SetOwner(&owner);
    std::vector<std::string> journal;
    const auto queue = [&](QueueKind kind, std::vector<std::unique_ptr<CFtpCommand>> group) {
      return engine.QueueGroup(kind, std::move(group));
    };
    std::vector<std::unique_ptr<CFtpCommand>> first;
    first.push_back(std::make_unique<ProbeCommand>(engine, "cwd", journal));
    queue(QueueKind::Navigation, std::move(first));
    // Only a Keep group outlives the purge made by a navigation. An exclusive group would remove
    // it as well, so that case has nothing left to start and expects an idle engine.
    if (c.kind == QueueKind::Navigation) {
      std::vector<std::unique_ptr<CFtpCommand>> waiting;
      waiting.push_back(std::make_unique<ProbeCommand>(engine, "retr", journal));
      queue(QueueKind::Keep, std::move(waiting));
    }
    std::vector<std::unique_ptr<CFtpCommand>> refused;
    if (c.refusal == Refusal::Broken) {
      auto broken = std::make_unique<ProbeCommand>(engine, "broken", journal);
      broken->Break();
      refused.push_back(std::move(broken));
    } else if (c.refusal == Refusal::Missing) {
      refused.push_back(nullptr);
    }
    EXPECT_EQ(queue(c.kind, std::move(refused)), 0);
    // The running command went with the purge; whatever waited behind it must not wait for
    // a start that never comes.
    if (c.kind == QueueKind::Navigation) {
      EXPECT_THAT(journal, ElementsAre("start cwd", "cancel cwd", "start retr"));
      EXPECT_EQ(engine.PendingGroups(), 1);
    } else {
      EXPECT_THAT(journal, ElementsAre("start cwd", "cancel cwd"));
      EXPECT_EQ(engine.Current(), nullptr);
      EXPECT_EQ(engine.PendingGroups(), 0);
    }
  }
}

// The newest group goes with both its commands, so the count falls from 3 to 2: it counts groups,
// not commands.
TEST_F(CommandQueue, CancelLastRemovesTheNewestGroup) {
  Queue(QueueKind::Keep, {"running"});
  Queue(QueueKind::Keep, {"kept"});
  Queue(QueueKind::Keep, {"newest1", "newest2"});
  engine.CancelLast();
  EXPECT_EQ(engine.PendingGroups(), 2);
  EXPECT_FALSE(engine.IsQueued(99));
}

// IsQueued searches every place behind the current command, NextIs only the one directly behind
// it. Type 40 stands two places back, so the first finds it and the second does not.
TEST_F(CommandQueue, IsQueuedAndNextIsLookBehindTheCurrentCommand) {
  auto group = Queue(QueueKind::Keep, {"current", "next", "later"});
  group[0]->typeId = 20;
  group[1]->typeId = 30;
  group[2]->typeId = 40;
  EXPECT_FALSE(engine.IsQueued(20)) << "the current command itself does not count";
  EXPECT_TRUE(engine.IsQueued(30));
  EXPECT_TRUE(engine.IsQueued(40));
  EXPECT_TRUE(engine.NextIs(30));
  EXPECT_FALSE(engine.NextIs(40));
}

// Both cookies are reportable, so the empty list shows that Reset itself keeps quiet. The engine
// must accept and start new groups afterwards.
TEST_F(CommandQueue, ResetDropsEverythingWithoutReports) {
  Queue(QueueKind::Keep, {"running"}, nullptr, 5);
  Queue(QueueKind::Keep, {"queued"}, nullptr, 6);
  engine.Reset(true);
  EXPECT_TRUE(owner.commandsDone.empty());
  EXPECT_EQ(engine.PendingGroups(), 0);
  EXPECT_EQ(engine.Current(), nullptr);
  EXPECT_NE(engine.Head(), nullptr) << "a fresh idle command heads the queue";
  EXPECT_FALSE(engine.IsConnected());
  Queue(QueueKind::Keep, {"after-reset"});
  EXPECT_EQ(journal.back(), "start after-reset");
}

TEST_F(CommandQueue, CommandDoneMayQueueTheNextRequest) {
  // Runs while the first command is still inside Finish. The new navigation must not cancel the
  // command that has just ended, so the journal holds no cancel entry. The follow-up has no cookie
  // and brings no report of its own.
  owner.onCommandDone = [&](bool, int32_t cookie) {
    if (cookie == 1) Queue(QueueKind::Navigation, {"follow-up"});
  };
  auto group = Queue(QueueKind::Navigation, {"first"}, nullptr, 1);
  group[0]->Finish(CommandState::Succeeded);
  EXPECT_THAT(journal, ElementsAre("start first", "start follow-up"));
}

}  // namespace
