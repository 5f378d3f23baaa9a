/*
 * Checks how the router passes a command along a chain of targets. It first asks the chain whether
 * the command is enabled, and runs it on the first target that handles it only if some target
 * answered yes. Answering and handling are separate, so a target that only supplies rules can
 * stand in front of those that do the work.
 */
#include "framework/command/CommandRouter.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// A link that handles and answers a fixed set of ids and records what it ran.
class RecordingTarget : public CCommandTarget {
 public:
  // The ids it runs and the ids it answers for are given apart, so a test can build a target that
  // does just one of the two.
  RecordingTarget(std::set<int> handles, std::set<int> answers, bool enabled)
      : handles_(std::move(handles)), answers_(std::move(answers)), enabled_(enabled) {}
  bool OnCommand(int id) override {
    if (!handles_.contains(id)) return false;
    ran.push_back(id);
    return true;
  }
  // Returning false leaves ui untouched.
  bool OnUpdateCommand(int id, CommandUi& ui) override {
    if (!answers_.contains(id)) return false;
    ui.enabled = enabled_;
    return true;
  }
  std::vector<int> ran;

 private:
  std::set<int> handles_, answers_;
  bool enabled_;
};

// Id 1 is handled by both view and document, and the view wins by standing first. Id 2 falls
// through to the document.
TEST(CommandRouter, TheFirstTargetThatHandlesAnIdRunsIt) {
  RecordingTarget rules({}, {1, 2, 3}, true);
  RecordingTarget view({1}, {}, true);
  RecordingTarget document({1, 2}, {}, true);
  CCommandRouter router([&] { return std::vector<CCommandTarget*>{&rules, &view, &document}; });

  EXPECT_TRUE(router.SendCommand(1));
  EXPECT_TRUE(router.SendCommand(2));
  EXPECT_FALSE(router.SendCommand(3)) << "answered but handled by nobody";
  EXPECT_EQ(view.ran, std::vector<int>{1});
  EXPECT_EQ(document.ran, std::vector<int>{2});
}

TEST(CommandRouter, ADisabledOrUnknownCommandNeverRuns) {
  RecordingTarget rules({}, {1}, false);
  RecordingTarget document({1, 2}, {}, true);
  CCommandRouter router([&] { return std::vector<CCommandTarget*>{&rules, &document}; });

  // The document could run id 1, but the disabled answer from rules stops the command before it
  // gets there.
  EXPECT_FALSE(router.SendCommand(1)) << "disabled";
  EXPECT_FALSE(router.SendCommand(2)) << "nobody answers for it";
  EXPECT_TRUE(document.ran.empty());
  EXPECT_FALSE(router.QueryCommand(2).enabled);
}

TEST(CommandRouter, TheChainIsAskedAgainEachTime) {
  RecordingTarget rules({}, {1}, true);
  RecordingTarget tree({1}, {}, true);
  RecordingTarget list({1}, {}, true);
  CCommandTarget* focused = &tree;
  // The lambda captures focused by reference and builds a new list per call, so a router that kept
  // an old list would run the wrong target. Null entries must be skipped.
  CCommandRouter router([&] { return std::vector<CCommandTarget*>{&rules, focused, nullptr}; });

  router.SendCommand(1);
  focused = &list;
  router.SendCommand(1);
  focused = nullptr;
  // Rules still enables the command, but no target is left to run it.
  EXPECT_FALSE(router.SendCommand(1));
  EXPECT_EQ(tree.ran.size(), 1u);
  EXPECT_EQ(list.ran.size(), 1u);
}

}  // namespace
