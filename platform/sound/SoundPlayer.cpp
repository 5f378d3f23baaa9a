/*
 * Turns play and stop requests into libcanberra calls on one context, which the first Play creates
 * and the destructor destroys.
 */
#include "platform/sound/SoundPlayer.h"

#include <canberra.h>

namespace platform {
namespace {

// Every sound of this player carries the same id, so that StopAll can cancel them together.
constexpr uint32_t kSoundId = 1;

class CanberraPlayer : public SoundPlayer {
 public:
  ~CanberraPlayer() override {
    if (context_ != nullptr) ca_context_destroy(context_);
  }

  // With both strings empty the context may be created, but no sound starts.
  void Play(const std::string& file, const std::string& themeEvent) override {
    if (!Open()) return;
    if (!file.empty()) {
      ca_context_play(context_, kSoundId, CA_PROP_MEDIA_FILENAME, file.c_str(), nullptr);
    } else if (!themeEvent.empty()) {
      ca_context_play(context_, kSoundId, CA_PROP_EVENT_ID, themeEvent.c_str(), nullptr);
    }
  }

  void StopAll() override {
    if (context_ != nullptr) ca_context_cancel(context_, kSoundId);
  }

 private:
  bool Open() {
    if (context_ != nullptr) return true;
    if (ca_context_create(&context_) != CA_SUCCESS) {
      // Back to null after a failure, so StopAll and the destructor skip the context and the next
      // Play tries to create it again.
      context_ = nullptr;
      return false;
    }
    return true;
  }

  ca_context* context_ = nullptr;
};

}  // namespace

std::unique_ptr<SoundPlayer> MakeDesktopSoundPlayer() { return std::make_unique<CanberraPlayer>(); }

}  // namespace platform
