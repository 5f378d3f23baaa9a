// What the site's transfer reports do with a finished file while its virus check is still
// running: the dialog keeps its scanning state and a close waits for the result, and what
// the scanner says — an unnamed find included — reaches the history as it was said.

#include "tests/integration/sitecommands/SiteRig.h"

#include <gtest/gtest.h>

namespace {

using namespace site_rig;

// A scanner whose results the test hands out.
class HeldScanner final : public platform::VirusScanner {
 public:
  struct Pending {
    std::string path;
    std::function<void(const platform::ScanResult&)> onDone;
  };
  std::unique_ptr<platform::ScanTicket> Scan(const std::string& path,
                                             std::function<void(const platform::ScanResult&)> onDone) override {
    pending->push_back({path, std::move(onDone)});
    return std::make_unique<platform::ScanTicket>();
  }
  std::shared_ptr<std::vector<Pending>> pending = std::make_shared<std::vector<Pending>>();
};

struct HeldRig {
  HeldRig() {
    rig.makeScanner = [this] {
      auto scanner = std::make_unique<HeldScanner>();
      pending = scanner->pending;
      return scanner;
    };
  }
  std::string File(const std::string& name) {
    const std::string path = rig.Download(name);
    WriteWhole(path, "bytes of " + name);
    return path;
  }
  void Answer(std::size_t index, platform::ScanVerdict verdict, std::string name = {}) {
    platform::ScanResult result;
    result.verdict = verdict;
    result.virusName = std::move(name);
    auto onDone = (*pending)[index].onDone;
    onDone(result);
  }

  void EndCommand() {
    TransferEventInfo end;
    end.start = false;
    rig.reports.TransferEvent(end);
  }

  SiteRig rig;
  std::shared_ptr<std::vector<HeldScanner::Pending>> pending;
};

TEST(SiteTransferReports, WhatTheScannerSaysReachesTheHistoryAsItWasSaid) {
  struct Case {
    const char* what;
    platform::ScanVerdict verdict;
    std::string virusName;
    CheckResult check;
    bool warned;
  };
  const Case cases[] = {
      {"clean", platform::ScanVerdict::Clean, "", CheckResult::Clean, false},
      {"a named find", platform::ScanVerdict::Found, "Velmora.Test.Eicar", CheckResult::Found, true},
      {"a find without a name is still a find", platform::ScanVerdict::Found, "", CheckResult::Found, true},
      {"not examined is never clean", platform::ScanVerdict::NotExamined, "", CheckResult::NotExamined, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeldRig held;
    const std::string path = held.File("sample.txt");
    held.rig.reports.FileDone(path, true, true, false, false);
    ASSERT_TRUE(held.pending && held.pending->size() == 1u);
    EXPECT_TRUE(held.rig.history.entries.empty()) << "nothing is listed before the check ends";
    held.Answer(0, c.verdict, c.virusName);
    ASSERT_EQ(held.rig.history.entries.size(), 1u);
    EXPECT_EQ(held.rig.history.entries.front().check, c.check);
    EXPECT_TRUE(held.rig.prompter.warnings.empty()) << "the notice waits for the command's end";
    held.EndCommand();
    EXPECT_EQ(held.rig.prompter.warnings.size(), c.warned ? 1u : 0u);
    EXPECT_EQ(held.rig.opener.opened.empty(), c.check != CheckResult::Clean) << "only a clean file is opened";
  }
}

TEST(SiteTransferReports, ACloseAskedForDuringAScanHappensWhenTheLastScanEnds) {
  HeldRig held;
  held.rig.reports.FileDone(held.File("one.txt"), true, false, false, false);
  held.rig.reports.FileDone(held.File("two.txt"), true, true, false, false);
  ASSERT_EQ(held.pending->size(), 2u);
  EXPECT_TRUE(held.rig.dialog.IsScanning()) << "Cancel cannot be pressed while a check runs";

  int closes = 0;
  held.rig.reports.CloseWhenScansEnd([&] { ++closes; });
  EXPECT_EQ(closes, 0);
  held.Answer(0, platform::ScanVerdict::Clean);
  EXPECT_EQ(closes, 0) << "one check still runs";
  EXPECT_TRUE(held.rig.dialog.IsScanning());
  held.Answer(1, platform::ScanVerdict::Clean);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(held.rig.dialog.IsScanning());
  EXPECT_EQ(held.rig.history.entries.size(), 2u);

  // Without a check running the close happens at once.
  held.rig.reports.CloseWhenScansEnd([&] { ++closes; });
  EXPECT_EQ(closes, 2);
}

TEST(SiteTransferReports, WithoutTheCheckADownloadIsNotExaminedAndAnUploadIsNotScanned) {
  HeldRig held;
  CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral).SetDword("ScanFiles", 0);
  held.rig.doc.doc.GetSite()->virusCheck = false;
  held.rig.reports.FileDone(held.File("unchecked.txt"), true, false, false, false);
  held.rig.reports.FileDone(held.File("sent.txt"), false, true, false, false);
  EXPECT_EQ(held.pending, nullptr) << "no scanner was made";
  ASSERT_EQ(held.rig.history.entries.size(), 2u);
  EXPECT_EQ(held.rig.history.Find("unchecked.txt")->check, CheckResult::NotExamined);
  EXPECT_EQ(held.rig.history.Find("sent.txt")->check, CheckResult::Clean);
  EXPECT_TRUE(held.rig.opener.opened.empty());
}

TEST(SiteTransferReports, AViewerThatCannotStartIsNamedInTheMessage) {
  struct Case {
    const char* setting;
    const char* named;
  };
  for (const Case& c : {Case{"", "the text view window"}, Case{"Notepad.exe", "the text view window"},
                        Case{"/bin/cat -n", "/bin/cat -n"}, Case{"/no/such/viewer", "/no/such/viewer"}}) {
    SCOPED_TRACE(c.setting);
    HeldRig held;
    CSettingsKey program(CSettingsKey::Root::CurrentUser);
    program.ChangeKey("Settings");
    program.SetString("UserEditor", c.setting);
    CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral).SetDword("ScanFiles", 0);
    held.rig.doc.doc.GetSite()->virusCheck = false;
    held.rig.viewer.starts = false;
    held.rig.reports.FileDone(held.File("notes.txt"), true, true, true, false);
    ASSERT_EQ(held.rig.viewer.started.size(), 1u);
    ASSERT_EQ(held.rig.prompter.warnings.size(), 1u);
    EXPECT_EQ(held.rig.prompter.warnings.front(),
              std::string("Cannot launch editor: ") + c.named +
                  " to view: notes.txt!\nPlease check the path in the General options page.");
    EXPECT_TRUE(held.rig.history.entries.empty()) << "a file for the viewer is never announced";
  }
}

}  // namespace
