#pragma once
// Shows a picture while it downloads: the bytes go to the suite's image viewer through a
// shared block and two events, before they are written to the file. This side makes the
// block and the events, and only new ones: names someone made before are not used. The window never waits
// for the viewer longer than a few milliseconds; bytes the viewer has not taken yet are
// kept (within a bound) and handed over at the next chance, and a viewer that stops taking
// them ends the viewing, never the transfer.

#include "ftp/engine/transfer/ImageFeedHook.h"

#include "platform/ipc/SharedBlock.h"
#include "platform/loop/MessageLoop.h"
#include "platform/process/ProcessLauncher.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The block's layout: window id, two values of the viewer's, chunk size, end flag, data.
inline constexpr size_t kImageChunk = 2048;
inline constexpr size_t kImageBlockSize = 20 + kImageChunk;

// The names of an exchange's block and events for a tag.
std::string ImageBlockName(const std::string& tag);
std::string ImageReadyEventName(const std::string& tag);
std::string ImageDataEventName(const std::string& tag);
// The tag of an exchange: the session number, "_", and the file's name without blanks,
// made safe for the names of shared objects.
std::string ImageFeedTag(uint32_t session, const std::string& localName);
// Whether the name ends in one of the picture extensions the viewer draws.
bool IsIncrementalImageName(const std::string& localName);

// Starts the registered image viewer for an exchange.
class CImageViewerStarter {
 public:
  virtual ~CImageViewerStarter() = default;
  virtual bool Start(const std::string& tag) = 0;
};

// The viewer named by the classes key VelmoraImageManager\protocol\StdFileEditing\server,
// started with one argument: "Orbelink_Memory_File" followed by the tag.
class CRegisteredImageViewer final : public CImageViewerStarter {
 public:
  explicit CRegisteredImageViewer(platform::ProcessLauncher& launcher) : launcher_(launcher) {}
  bool Start(const std::string& tag) override;

 private:
  platform::ProcessLauncher& launcher_;
};

class CImageFeed final : public CImageFeedHook {
 public:
  using Clock = std::function<int64_t()>;  // milliseconds

  // `windowId` is the main window's endpoint id, written into the block for the viewer.
  CImageFeed(uint32_t windowId, CImageViewerStarter& viewer, Clock clock = {});
  ~CImageFeed() override;

  void Begin(const std::string& localName) override;
  void Feed(const char* data, size_t length) override;
  bool End() override;

  bool Active() const { return active_; }
  bool Shown() const { return shown_; }
  // Bytes received and not yet handed over.
  size_t Pending() const { return pending_.size(); }
  // Still handing over the end of a file after End.
  bool Draining() const { return drain_.IsActive(); }

 private:
  enum class Turn { Done, Later };
  void Release();
  void StopViewing();
  // Hands over pending chunks while the viewer is ready, waiting for it at most `budget`;
  // with `all` the last, shorter chunk goes too.
  Turn HandOver(bool all, std::chrono::milliseconds budget);
  Turn SendEndFlag(std::chrono::milliseconds budget);
  void DrainStep();
  bool WaitReady(std::chrono::milliseconds budget);
  uint32_t ReadEndFlag();

  uint32_t windowId_;
  CImageViewerStarter& viewer_;
  Clock clock_;
  bool active_ = false;
  bool shown_ = false;
  bool endSent_ = false;
  int64_t lastTurnMs_ = 0;
  std::string pending_;
  // Written through its descriptor: the viewer could shrink the block under a mapping.
  std::unique_ptr<platform::SharedBlockFile> block_;
  std::unique_ptr<platform::NamedEvent> ready_;
  std::unique_ptr<platform::NamedEvent> data_;
  platform::Timer drain_;
};
