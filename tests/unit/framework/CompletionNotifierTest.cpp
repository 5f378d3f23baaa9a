// Which notifications a finished or failed transfer sets off, over the shared settings.

#include "framework/notify/CompletionNotifier.h"

#include "framework/app/SoundEvents.h"
#include "framework/settings/SettingsKey.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/framework/TempSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// In the background unless a test says otherwise, so flashing is not ended by the window being in
// front already.
class FakeWindow : public CNotificationWindow {
 public:
  void Restore() override { ++restores; }
  bool IsForeground() const override { return foreground; }
  void Flash(bool on) override { flashes.push_back(on); }

  int restores = 0;
  bool foreground = false;
  std::vector<bool> flashes;
};

class FakePlayer : public platform::SoundPlayer {
 public:
  // Keeps both arguments, since an empty file together with a theme event is how a test recognises
  // that the theme's sound was requested.
  struct Sound {
    std::string file;
    std::string themeEvent;
  };
  void Play(const std::string& file, const std::string& themeEvent) override {
    played.push_back({file, themeEvent});
  }
  void StopAll() override {}

  std::vector<Sound> played;
};

// Writes the four values under the current user's general key. Each test creates its TempSettings
// before calling this and its notifier afterwards.
void SetNotifySettings(uint32_t afterEach, uint32_t restore, uint32_t flash, uint32_t sound) {
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  general.SetDword("NotifyAfterEach", afterEach);
  general.SetDword("NotifyRestoreApp", restore);
  general.SetDword("NotifyFlashIcon", flash);
  general.SetDword("NotifyPlaySound", sound);
}

TEST(CompletionNotifier, DecidesRestoreFlashAndSoundFromTheSettings) {
  struct Case {
    const char* what;
    uint32_t afterEach, restore, flash, sound;
    bool failed, last;
    bool restored, flashing, played;
  };
  // With afterEach at 0 a success counts only when it is the last of its group. A failure in
  // mid-group still plays a sound but neither restores nor flashes. Restoring wins over flashing
  // when both are on, and with every setting at 0 even a failed last transfer does nothing.
  const Case cases[] = {
      {"defaults, last of its group", 0, 1, 1, 1, false, true, true, false, true},
      {"defaults, not the last", 0, 1, 1, 1, false, false, false, false, false},
      {"a failure always sounds", 0, 1, 1, 1, true, false, false, false, true},
      {"after each transfer", 1, 1, 1, 1, false, false, true, false, true},
      {"flash instead of restore", 0, 0, 1, 1, false, true, false, true, true},
      {"restore and flash both on: restored only", 1, 1, 1, 0, false, true, true, false, false},
      {"nothing wanted", 0, 0, 0, 0, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Settings, window, player and notifier are new for each row, so no restore count, sound or
    // flashing state carries over from the row before.
    TempSettings settings;
    SetNotifySettings(c.afterEach, c.restore, c.flash, c.sound);
    FakeWindow window;
    FakePlayer player;
    CCompletionNotifier notifier(window, player);
    notifier.NotifyCompletion(c.failed ? kTransferFailedEvent : kDownloadCompleteEvent, c.failed,
                              c.last);
    EXPECT_EQ(window.restores > 0, c.restored);
    EXPECT_EQ(notifier.IsFlashing(), c.flashing);
    EXPECT_EQ(!player.played.empty(), c.played);
  }
}

TEST(CompletionNotifier, PlaysTheAssignedFileElseTheThemeSound) {
  TempSettings settings;
  SetNotifySettings(0, 1, 1, 1);
  CStoreSoundEventRegistry().RegisterSoundEvent(kTransferFailedEvent, "Transfer failed", "");
  FakeWindow window;
  FakePlayer player;
  CCompletionNotifier notifier(window, player);

  // Registered, nothing assigned: the theme's sound. Never registered: the same.
  notifier.NotifyCompletion(kTransferFailedEvent, true, true);
  notifier.NotifyCompletion(kUploadCompleteEvent, false, true);
  // The assigned file is the default value of the ".current" key below the event's own key. It is
  // stored after the notifier was built and has already played twice, so the third call proves
  // that the assignment is looked up at each notification.
  CSettingsKey(CSettingsKey::Root::CurrentUser, SoundEventKey(kTransferFailedEvent) + "\\.current")
      .SetDefault("/usr/share/sounds/mine.oga");
  notifier.NotifyCompletion(kTransferFailedEvent, true, true);

  ASSERT_EQ(player.played.size(), 3u);
  EXPECT_EQ(player.played[0].file, "");
  // Without an assigned file the event chooses the theme sound: "dialog-error" for the failed
  // transfer, "complete" for the finished upload.
  EXPECT_EQ(player.played[0].themeEvent, "dialog-error");
  EXPECT_EQ(player.played[1].themeEvent, "complete");
  EXPECT_EQ(player.played[2].file, "/usr/share/sounds/mine.oga");
}

TEST(CompletionNotifier, FlashingStopsOnceTheWindowIsInFront) {
  TempSettings settings;
  // Restore is off and flash is on; with restore on the window would be brought back and would
  // never flash.
  SetNotifySettings(0, 0, 1, 0);
  FakeWindow window;
  FakePlayer player;
  CCompletionNotifier notifier(window, player);
  notifier.NotifyCompletion(kDownloadCompleteEvent, false, true);
  // Flash calls are awaited with the event loop running, and the first one must switch the flash
  // on.
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return !window.flashes.empty(); }));
  EXPECT_TRUE(window.flashes.front());
  // The fake sends no signal when this changes, so the notifier can only find out by asking
  // IsForeground while the loop runs.
  window.foreground = true;
  EXPECT_TRUE(testing_support::RunLoopUntil([&] { return !notifier.IsFlashing(); }));
}

}  // namespace
