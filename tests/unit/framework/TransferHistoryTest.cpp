// The notice record of a finished transfer, the rule for opening a download by itself, and
// what the receiver does with a notice.

#include "framework/history/LaunchPolicy.h"
#include "framework/history/SummaryPlacement.h"
#include "framework/history/TransferNotice.h"
#include "framework/history/TransferReceiver.h"
#include "framework/notify/CompletionNotifier.h"
#include "framework/settings/SettingsKey.h"
#include "tests/support/FileBytes.h"
#include "tests/unit/framework/RecordingOpener.h"
#include "tests/unit/framework/TempSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace {

TEST(TransferNotice, KeepsItsByteLayoutBothWays) {
  TransferNotice notice;
  notice.kind = TransferNotice::Kind::Finished;
  notice.path = "/home/me/Downloads/a.zip";
  notice.last = true;
  notice.checkResult = CheckResult::Found;
  notice.download = true;
  // Four different bytes, so that the checks at 284 and 287 show the order: the low byte 0x04
  // comes first and the high byte 0x01 last.
  notice.event = 0x01020304;
  const auto bytes = EncodeTransferNotice(notice);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ((*bytes)[0], 0);
  // One byte more than the path's length is compared, which takes in the terminating zero.
  EXPECT_EQ(std::memcmp(bytes->data() + 4, notice.path.c_str(), notice.path.size() + 1), 0);
  // The path field holds 260 bytes from offset 4, so the first flag after it sits at 4 + 260 =
  // 264.
  EXPECT_EQ((*bytes)[264], 1);  // last
  EXPECT_EQ((*bytes)[268], 0);  // no-launch
  EXPECT_EQ((*bytes)[272], 1);  // check result
  EXPECT_EQ((*bytes)[276], 1);  // download
  EXPECT_EQ((*bytes)[284], 0x04);
  EXPECT_EQ((*bytes)[287], 0x01);

  const auto back = DecodeTransferNotice(*bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->path, notice.path);
  EXPECT_TRUE(back->last);
  EXPECT_EQ(back->checkResult, CheckResult::Found);
  EXPECT_EQ(back->event, notice.event);
}

TEST(TransferNotice, RefusesWhatCannotBeActedOn) {
  TransferNotice tooLong;
  // The slash and 259 letters make 260 characters. With the closing zero they need 261 bytes, one
  // more than the field has, so encoding must refuse the path.
  tooLong.path = "/" + std::string(259, 'a');
  EXPECT_FALSE(EncodeTransferNotice(tooLong).has_value()) << "a path is never cut short";

  TransferNotice good;
  good.path = "/tmp/x";
  // Each case below spoils its own copy of this valid record in one place, so a refusal can only
  // come from that change.
  const TransferNoticeBytes valid = *EncodeTransferNotice(good);
  struct Case {
    const char* what;
    void (*spoil)(TransferNoticeBytes&);
  };
  // The memset covers the whole path field, bytes 4 to 263, and leaves no zero in it. Writing 't'
  // over the slash turns "/tmp/x" into the relative "ttmp/x", and a zero in the same place ends
  // the path before it starts.
  const Case cases[] = {
      {"an unknown kind", [](TransferNoticeBytes& b) { b[0] = 7; }},
      {"a path field without its zero", [](TransferNoticeBytes& b) { std::memset(b.data() + 4, 'a', 260); }},
      {"a relative path", [](TransferNoticeBytes& b) { b[4] = 't'; }},
      {"an empty path", [](TransferNoticeBytes& b) { b[4] = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TransferNoticeBytes bytes = valid;
    c.spoil(bytes);
    EXPECT_FALSE(DecodeTransferNotice(bytes).has_value());
  }
}

// Gives each test a temporary folder of its own and a way to put real files there, because the
// launch rule looks at contents and permissions as well as at the name.
class LaunchPolicyTest : public ::testing::Test {
 protected:
  std::string File(const std::string& name, const std::string& bytes, bool executable = false) {
    const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
    WriteWhole(path, bytes);
    // Permissions are set after the bytes are written, since the file has to exist first.
    if (executable) {
      QFile(QString::fromStdString(path))
          .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return path;
  }
  QTemporaryDir dir_;
};

TEST_F(LaunchPolicyTest, OpensOnlyPlainDocumentsAndImages) {
  // The length is given because the data contains zero bytes, at which a plain literal would be
  // cut. It is the 8-byte PNG signature and a 25-byte IHDR chunk, 33 bytes in all.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x02\0\0\0\x90wS\xde", 33);
  struct Case {
    const char* name;
    std::string bytes;
    bool executable;
    bool safe;
  };
  // Name, contents and mode must all agree. "data.dat" holds plain words but has the wrong
  // extension, "photo.png" has a good extension but holds a script, and "notes2.txt" differs from
  // "notes.txt" only in its name and its executable bit. Upper case does not get "SETUP.EXE"
  // through.
  const Case cases[] = {
      {"notes.txt", "just some words\n", false, true},
      {"picture.png", png, false, true},
      {"setup.exe", "MZ\x90\0", false, false},
      {"SETUP.EXE", "MZ\x90\0", false, false},
      {"data.dat", "plain words\n", false, false},
      {"notes2.txt", "just some words\n", true, false},
      {"run.sh", "#!/bin/sh\necho hi\n", false, false},
      {"photo.png", "#!/bin/sh\nrm -rf ~\n", false, false},
      {"page.html", "<html><script>x()</script></html>", false, false},
      {"entry.desktop", "[Desktop Entry]\nExec=sh\n", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsSafeToOpenAutomatically(File(c.name, c.bytes, c.executable)), c.safe);
  }
  // A file that does not exist counts as not safe to open, so the answer is false and not an
  // error.
  EXPECT_FALSE(IsSafeToOpenAutomatically(dir_.filePath("missing.txt").toStdString()));
}

TEST_F(LaunchPolicyTest, ADownloadIsOpenedOnlyWhenEveryConditionHolds) {
  // Apart from the path the notice keeps its default values, and these must already allow a
  // launch. The first expectation proves it; without that, the refusals below would show nothing.
  TransferNotice clean;
  clean.path = File("report.txt", "words\n");
  EXPECT_TRUE(ShouldLaunchAfterDownload(clean, true));
  EXPECT_FALSE(ShouldLaunchAfterDownload(clean, false)) << "the setting is off";
  struct Case {
    const char* what;
    void (*change)(TransferNotice&);
  };
  const Case cases[] = {
      {"a virus found", [](TransferNotice& n) { n.checkResult = CheckResult::Found; }},
      {"not examined", [](TransferNotice& n) { n.checkResult = CheckResult::NotExamined; }},
      {"the sender said no", [](TransferNotice& n) { n.noLaunch = true; }},
      {"an upload", [](TransferNotice& n) { n.download = false; }},
      {"a failure", [](TransferNotice& n) { n.kind = TransferNotice::Kind::Failed; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps one change from carrying over into the next, so every
    // refusal has a single cause.
    TransferNotice notice = clean;
    c.change(notice);
    EXPECT_FALSE(ShouldLaunchAfterDownload(notice, true));
  }
}

// Stands in for the main window and always reports being in the foreground; requests to restore or
// flash it do nothing.
class NullWindow : public CNotificationWindow {
 public:
  void Restore() override {}
  bool IsForeground() const override { return true; }
  void Flash(bool) override {}
};

class RecordingPlayer : public platform::SoundPlayer {
 public:
  // Keeps the theme event and ignores the first argument, so tests can tell sounds apart without
  // playing them.
  void Play(const std::string&, const std::string& themeEvent) override { played.push_back(themeEvent); }
  void StopAll() override {}
  std::vector<std::string> played;
};

// Records entries in the order they arrive, which lets tests address them by index.
class RecordingHistory : public CTransferHistory {
 public:
  struct Entry {
    std::string path;
    CheckResult check;
    bool succeeded;
  };
  void AddEntry(const std::string& path, CheckResult check, bool succeeded) override {
    entries.push_back({path, check, succeeded});
  }
  std::vector<Entry> entries;
};

class ReceiverTest : public LaunchPolicyTest {
 protected:
  // The body runs after all members are built, so these values go into the temporary settings
  // store that settings_ has already put in place.
  ReceiverTest() : notifier_(window_, player_), receiver_(notifier_, opener_, history_) {
    CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
    general.SetDword("AutoLaunchDownload", 1);
    general.SetDword("DisplayTransferHistory", 1);
    general.SetDword("NotifyPlaySound", 1);
  }
  TempSettings settings_;
  NullWindow window_;
  RecordingPlayer player_;
  RecordingHistory history_;
  RecordingOpener opener_;
  CCompletionNotifier notifier_;
  CTransferReceiver receiver_;
};

TEST_F(ReceiverTest, ListsEveryFileAndOpensOnlyTheCleanDocument) {
  const std::string clean = File("clean.txt", "words\n");
  const std::string flagged = File("flagged.txt", "words\n");
  const std::string program = File("tool.exe", "MZ");
  receiver_.OnTransferFinished(clean, true, false, CheckResult::Clean, false);
  receiver_.OnTransferFinished(flagged, true, false, CheckResult::Found, false);
  receiver_.OnTransferFinished(program, true, false, CheckResult::Clean, true);
  receiver_.OnTransferFailed("/tmp/broken.bin", true);

  // The failed transfer is listed as well, as the fourth entry, so index 1 is the flagged file and
  // index 3 the failure.
  ASSERT_EQ(history_.entries.size(), 4u);
  EXPECT_EQ(history_.entries[1].check, CheckResult::Found);
  EXPECT_FALSE(history_.entries[3].succeeded);
  // The whole list is compared, so a second launch or a launch of the flagged file or the program
  // would fail here. All three files are finished transfers; only the check result and the file
  // kind keep two of them closed.
  EXPECT_EQ(opener_.opened, std::vector<std::string>{clean});
  // The failure came last, so its sound is the last one recorded, whatever was played before it.
  EXPECT_EQ(player_.played.back(), "dialog-error");
}

TEST_F(ReceiverTest, WithTheHistoryTurnedOffNothingIsListed) {
  // The setting changes after the receiver was built and must still take effect, so the receiver
  // cannot rely on a value read at construction.
  CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral)
      .SetDword("DisplayTransferHistory", 0);
  receiver_.OnTransferFinished(File("a.txt", "a"), true, false, CheckResult::Clean, true);
  receiver_.OnTransferFailed("/tmp/b", true);
  EXPECT_TRUE(history_.entries.empty());
}

TEST(SummaryPlacement, KeepsTheWindowOnTheDesktop) {
  const QRect desktop(0, 0, 1280, 800);
  struct Case {
    const char* what;
    QRect main;
    bool minimised;
    // Empty means that no value is stored and the default applies.
    std::optional<int> x, y, w, h;
    QRect expected;
  };
  // Stored offsets count from the main window's corner: 100 + 20 = 120 and 100 + 30 = 130. Far to
  // the right and below, 11 pixels stay on the desktop (1280 - 1269 and 800 - 789); to the left
  // and above, the position stops at 0. The default ends 20 pixels inside the main window's right
  // edge, 282 + 598 = 880 against 900. When minimised, only the horizontal position ignores the
  // main window: x is 50 although it starts at 300, while y is still 460.
  const Case cases[] = {
      {"defaults to the main window's lower right, away from the tree", {100, 100, 800, 600}, false, {}, {}, {}, {}, {282, 460, 598, 200}},
      {"a stored offset and size", {100, 100, 800, 600}, false, 20, 30, 400, 300, {120, 130, 400, 300}},
      {"far off to the right and below", {100, 100, 800, 600}, false, 5000, 5000, {}, {}, {1269, 789, 598, 200}},
      {"off to the left and above", {100, 100, 800, 600}, false, -900, -900, {}, {}, {0, 0, 598, 200}},
      {"a size too small to see", {100, 100, 800, 600}, false, {}, {}, 3, 2, {282, 460, 598, 200}},
      {"a minimised main window counts from the left edge", {300, 100, 800, 600}, true, {}, {}, {}, {}, {50, 460, 598, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SummaryPlacementInput input;
    input.mainWindow = c.main;
    input.mainMinimised = c.minimised;
    input.frameWidth = 8;
    input.desktop = desktop;
    input.xPos = c.x;
    input.yPos = c.y;
    input.width = c.w;
    input.height = c.h;
    EXPECT_EQ(PlaceSummaryWindow(input), c.expected);
  }
}

}  // namespace
