#pragma once
// Telling the user that a transfer ended while they work elsewhere: the main window is
// restored or flashed, and the transfer's sound event is played, as the shared notification
// settings choose.

#include "platform/loop/MessageLoop.h"
#include "platform/sound/SoundPlayer.h"

#include <string>

// The sound events a program announces; the user assigns a file to each one.
inline constexpr const char* kDownloadCompleteEvent = "DownloadComplete";
inline constexpr const char* kUploadCompleteEvent = "UploadComplete";
inline constexpr const char* kTransferFailedEvent = "TransferFailed";

// The main window as the notifications see it.
class CNotificationWindow {
 public:
  virtual ~CNotificationWindow() = default;
  // Shows a minimised window in its normal state and brings it to the front.
  virtual void Restore() = 0;
  virtual bool IsForeground() const = 0;
  // One step of the flashing: the caption highlighted (on) or plain.
  virtual void Flash(bool on) = 0;
};

class CCompletionNotifier {
 public:
  CCompletionNotifier(CNotificationWindow& window, platform::SoundPlayer& player);
  ~CCompletionNotifier();

  // A transfer ended; `last`: it was the last one of its group. The settings are read at
  // each call, so a change in the options counts at once.
  void NotifyCompletion(const std::string& eventName, bool failed, bool last);

  bool IsFlashing() const { return flashTimer_.IsActive(); }

 private:
  void StartFlashing();
  void FlashTick();
  void PlayEvent(const std::string& eventName);

  CNotificationWindow& window_;
  platform::SoundPlayer& player_;
  platform::Timer flashTimer_;
  bool flashOn_ = false;
};

// The sound theme's event that stands for one of ours when the user assigned no file.
std::string ThemeEventFor(const std::string& eventName);
