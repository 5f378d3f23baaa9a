/*
 * Passes an image to a separate viewer program while it is still being downloaded, through a
 * shared block and two named events. Begin sets these up and starts the viewer, Feed queues
 * arriving bytes, and End sends the rest and then an end flag. A chunk waits for the ready event
 * and is announced with the data event. What the viewer has not taken when End returns goes over
 * in short timer steps; active_ marks a running exchange, and shown_ is what End reports.
 */
#include "ftp/app/imagefeed/ImageFeed.h"

#include "framework/settings/SettingsKey.h"
#include "framework/text/AsciiCase.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace std::chrono_literals;

constexpr const char* kNamePrefix = "__ORBELINK IMAGEVIEW MAP ";
// How long the viewer may go without taking a chunk during the file, and at its end.
constexpr int64_t kStallDuringMs = 11'000;
constexpr int64_t kStallAtEndMs = 4'000;
// What one call may spend waiting for the viewer, so that the window stays responsive.
constexpr auto kFeedBudget = 20ms;
constexpr auto kEndBudget = 40ms;
// Bytes kept for a viewer that lags behind the download before viewing is given up.
constexpr size_t kMaxPending = 4 * 1024 * 1024;
constexpr size_t kMaxTagName = 120;

// The block as used here: window id in the first four bytes, byte count of the chunk at 12, end
// flag at 16, image bytes from 20 on. The numbers are little-endian.
constexpr size_t kCountOffset = 12;
constexpr size_t kEndOffset = 16;
constexpr size_t kDataOffset = 20;

void PutLe(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

bool WriteLe(platform::SharedBlockFile& block, size_t offset, uint32_t value) {
  uint8_t bytes[4];
  PutLe(bytes, value);
  return block.Write(offset, bytes, sizeof bytes);
}

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::string ImageBlockName(const std::string& tag) { return kNamePrefix + std::string("_STARTUP_") + tag; }
std::string ImageReadyEventName(const std::string& tag) { return kNamePrefix + std::string("_TEVENT_") + tag; }
std::string ImageDataEventName(const std::string& tag) { return kNamePrefix + std::string("_TEVENT2_") + tag; }

// Spaces are dropped and other unusual characters become underscores, path slashes among them:
// session 7 with "my pic(1).gif" gives 7_mypic_1_.gif.
std::string ImageFeedTag(uint32_t session, const std::string& localName) {
  std::string name;
  for (char c : localName) {
    if (c == ' ') continue;
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    name += plain ? c : '_';
  }
  // A long path keeps its end, where the file's own name is.
  if (name.size() > kMaxTagName) name = name.substr(name.size() - kMaxTagName);
  return std::to_string(session) + "_" + name;
}

bool IsIncrementalImageName(const std::string& localName) {
  if (localName.size() < 4) return false;
  std::string ending = localName.substr(localName.size() - 4);
  std::transform(ending.begin(), ending.end(), ending.begin(), AsciiUpper);
  return ending == ".GIF" || ending == ".JPG" || ending == ".BMP" || ending == ".TIF";
}

bool CRegisteredImageViewer::Start(const std::string& tag) {
  CSettingsKey key(CSettingsKey::Root::Classes,
                   std::string("VelmoraImageManager\\protocol\\StdFileEditing\\server"));
  const std::string server = key.GetDefault();
  // An absolute path is required, so an empty or relative entry starts nothing.
  if (server.empty() || server.front() != '/') return false;
  return launcher_.StartDetached(server, {"Orbelink_Memory_File" + tag});
}

CImageFeed::CImageFeed(uint32_t windowId, CImageViewerStarter& viewer, Clock clock)
    : windowId_(windowId),
      viewer_(viewer),
      clock_(clock ? std::move(clock) : Clock(SteadyMs)),
      drain_([this] { DrainStep(); }) {}

CImageFeed::~CImageFeed() { Release(); }

void CImageFeed::Release() {
  // The timer stops first, since its step uses the block and events freed below.
  drain_.Stop();
  block_.reset();
  if (ready_) ready_->Unlink();
  if (data_) data_->Unlink();
  ready_.reset();
  data_.reset();
  pending_.clear();
  active_ = false;
  endSent_ = false;
}

// Gives up on the viewer but leaves the block and events in place until Release; clearing shown_
// makes a later End return false.
void CImageFeed::StopViewing() {
  active_ = false;
  shown_ = false;
  pending_.clear();
  pending_.shrink_to_fit();
  drain_.Stop();
}

void CImageFeed::Begin(const std::string& localName) {
  Release();
  shown_ = false;
  if (!IsIncrementalImageName(localName)) return;
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  if (general.GetDword("ViewIncrementalImages") == 0) return;
  const auto session = static_cast<uint32_t>(clock_());
  const std::string tag = ImageFeedTag(session, localName);
  // The events, the block and the window id must all be in place before the viewer starts, as they
  // are named after the tag it is given.
  ready_ = platform::NamedEvent::Create(ImageReadyEventName(tag));
  data_ = platform::NamedEvent::Create(ImageDataEventName(tag));
  block_ = platform::SharedBlockFile::Create(ImageBlockName(tag), kImageBlockSize);
  if (!ready_ || !data_ || !block_ || !WriteLe(*block_, 0, windowId_)) {
    Release();
    return;
  }
  if (!viewer_.Start(tag)) {
    Release();
    return;
  }
  active_ = true;
  shown_ = true;
  lastTurnMs_ = clock_();
}

void CImageFeed::Feed(const char* data, size_t length) {
  if (!active_ || length == 0 || endSent_) return;
  // The caller is not told and the download can go on; the cap limits how much a slow viewer makes
  // this side hold.
  if (pending_.size() + length > kMaxPending) {
    StopViewing();
    return;
  }
  pending_.append(data, length);
  if (pending_.size() >= kImageChunk) HandOver(false, kFeedBudget);
}

bool CImageFeed::End() {
  if (!active_) return shown_;
  // Done from HandOver can also mean that viewing was given up, so active_ is tested before the
  // end flag is sent.
  if (HandOver(true, kEndBudget) == Turn::Done && (!active_ || SendEndFlag(kEndBudget) == Turn::Done)) {
    return shown_;
  }
  // The viewer has not taken everything yet: the rest goes over from the loop.
  if (active_) drain_.StartRepeating(10ms);
  return shown_;
}

void CImageFeed::DrainStep() {
  if (!active_) {
    drain_.Stop();
    return;
  }
  // A zero budget turns the wait into a poll, so the event loop is not held up.
  if (HandOver(true, 0ms) == Turn::Later) return;
  if (active_ && SendEndFlag(0ms) == Turn::Later) return;
  drain_.Stop();
}

bool CImageFeed::WaitReady(std::chrono::milliseconds budget) {
  if (ready_->IsSet()) return true;
  return budget.count() > 0 && ready_->Wait(budget);
}

uint32_t CImageFeed::ReadEndFlag() {
  std::vector<uint8_t> flag;
  // A block the viewer cut short is one it has given up.
  if (!block_->Read(kEndOffset, 4, flag)) return 1;
  return uint32_t{flag[0]} | uint32_t{flag[1]} << 8 | uint32_t{flag[2]} << 16 | uint32_t{flag[3]} << 24;
}

CImageFeed::Turn CImageFeed::HandOver(bool all, std::chrono::milliseconds budget) {
  // The budget covers all chunks of the call together, not each one.
  const int64_t deadline = clock_() + budget.count();
  while (active_ && (pending_.size() >= kImageChunk || (all && !pending_.empty()))) {
    if (ReadEndFlag() != 0) {  // the viewer wants no more
      StopViewing();
      return Turn::Done;
    }
    const auto left = std::chrono::milliseconds(std::max<int64_t>(0, deadline - clock_()));
    if (!WaitReady(left)) {
      // Counted from the last chunk handed over, or from Begin: at 11,000 ms the viewer still gets
      // more time, at 11,001 viewing ends.
      if (clock_() - lastTurnMs_ > kStallDuringMs) StopViewing();
      return active_ ? Turn::Later : Turn::Done;
    }
    const size_t size = std::min(pending_.size(), kImageChunk);
    if (!block_->Write(kDataOffset, pending_.data(), size) || !WriteLe(*block_, kCountOffset, static_cast<uint32_t>(size))) {
      StopViewing();
      return Turn::Done;
    }
    pending_.erase(0, size);
    // Bytes and count are already written when the viewer is woken. The reset comes before data_
    // is set; the other way round, it could wipe out the viewer's ready for this very chunk.
    ready_->Reset();
    data_->Set();
    lastTurnMs_ = clock_();
  }
  return Turn::Done;
}

CImageFeed::Turn CImageFeed::SendEndFlag(std::chrono::milliseconds budget) {
  if (!endSent_) {
    if (ReadEndFlag() != 0) {  // the viewer stopped by itself
      // Unlike StopViewing, this leaves shown_ true: the image bytes have all been handed over by
      // now.
      active_ = false;
      return Turn::Done;
    }
    if (!WaitReady(budget)) {
      if (clock_() - lastTurnMs_ > kStallAtEndMs) active_ = false;
      return active_ ? Turn::Later : Turn::Done;
    }
    if (!WriteLe(*block_, kCountOffset, 0) || !WriteLe(*block_, kEndOffset, 1)) {
      active_ = false;
      return Turn::Done;
    }
    ready_->Reset();
    data_->Set();
    endSent_ = true;
    lastTurnMs_ = clock_();
  }
  // The viewer answers the end flag with one more ready; without it within the limit the
  // exchange is over anyway.
  if (WaitReady(budget) || clock_() - lastTurnMs_ > kStallAtEndMs) {
    active_ = false;
    return Turn::Done;
  }
  return Turn::Later;
}
