#pragma once
// Plays short sounds without waiting for them, through the desktop's sound service.

#include <memory>
#include <string>

namespace platform {

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Plays `file` when one is given, else the sound theme's sound for `themeEvent` (a
  // freedesktop sound-naming event id such as "complete"). A machine without a sound
  // device, or a file that cannot be played, is silently quiet.
  virtual void Play(const std::string& file, const std::string& themeEvent) = 0;
  // Stops whatever this player still plays.
  virtual void StopAll() = 0;
};

// The libcanberra player; its context is created at the first sound.
std::unique_ptr<SoundPlayer> MakeDesktopSoundPlayer();

}  // namespace platform
