/*
 * Decides how a finished transfer reaches the user and starts the effect: restoring the window,
 * flashing it from a repeating timer, or playing a sound. NotifyCompletion reads the settings and
 * picks the effects; flashing then runs on its own through FlashTick until the window is in front.
 */
#include "framework/notify/CompletionNotifier.h"

#include "framework/app/SoundEvents.h"
#include "framework/settings/SettingsKey.h"

#include <chrono>

namespace {
constexpr std::chrono::milliseconds kFlashInterval{1000};
}

std::string ThemeEventFor(const std::string& eventName) {
  if (eventName == kTransferFailedEvent) return "dialog-error";
  return "complete";
}

CCompletionNotifier::CCompletionNotifier(CNotificationWindow& window, platform::SoundPlayer& player)
    : window_(window), player_(player), flashTimer_([this] { FlashTick(); }) {}

CCompletionNotifier::~CCompletionNotifier() {
  // The timer's callback captures this object, so it must not fire once the object is gone.
  flashTimer_.Stop();
  player_.StopAll();
}

void CCompletionNotifier::NotifyCompletion(const std::string& eventName, bool failed, bool last) {
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  const bool act = general.GetDword("NotifyAfterEach") != 0 || last;
  if (act) {
    // Restoring and flashing never happen together: a restored window needs no flashing.
    if (general.GetDword("NotifyRestoreApp") != 0) {
      window_.Restore();
    } else if (general.GetDword("NotifyFlashIcon") != 0) {
      StartFlashing();
    }
  }
  // A failure can be heard even when it is neither the last transfer nor announced singly; the
  // window is then left alone.
  if ((failed || act) && general.GetDword("NotifyPlaySound") != 0) PlayEvent(eventName);
}

void CCompletionNotifier::StartFlashing() {
  flashOn_ = true;
  // A second completion during flashing keeps the running timer and only resets the phase to on.
  if (!flashTimer_.IsActive()) flashTimer_.StartRepeating(kFlashInterval);
}

void CCompletionNotifier::FlashTick() {
  if (window_.IsForeground()) {
    flashTimer_.Stop();
    return;
  }
  window_.Flash(flashOn_);
  flashOn_ = !flashOn_;
}

void CCompletionNotifier::PlayEvent(const std::string& eventName) {
  CSettingsKey userRoot(CSettingsKey::Root::CurrentUser, std::string());
  std::string file;
  if (userRoot.KeyExists("AppEvents")) {
    CSettingsKey slot(CSettingsKey::Root::CurrentUser, SoundEventKey(eventName) + "\\.current");
    file = slot.GetDefault();
  }
  player_.Play(file, ThemeEventFor(eventName));
}
