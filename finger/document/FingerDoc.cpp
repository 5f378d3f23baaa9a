#include "finger/document/FingerDoc.h"

#include "finger/query/FingerOutput.h"
#include "finger/texts/FingerTexts.h"
#include "finger/site/FingerSiteFile.h"
#include "framework/text/ResText.h"
#include "platform/loop/MessageLoop.h"

namespace finger {
namespace {

constexpr size_t kTitleLimit = 200;
constexpr int kTitleInFolder = 25;    // "%1 in %2"
constexpr int kTitleNotOpen = 26;     // "%1 (not connected)"
constexpr std::string_view kTypeDescription = "Finger Site";

// The name of the folder that holds the file.
std::string FolderName(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return {};
  const std::string folder = path.substr(0, slash);
  return folder.substr(folder.rfind('/') + 1);
}

}  // namespace

CFingerDoc::CFingerDoc(CFingerDocHost& host, CFingerOutput& output) : host_(host), output_(output) {}

CFingerDoc::~CFingerDoc() { FreeSocket(); }

bool CFingerDoc::OpenAddress(const std::string& address) {
  const auto site = ParseFingerAddress(address);
  if (!site) return false;
  TakeSite(*site);
  filePath_.clear();
  modified_ = true;
  UpdateTitle();
  StartQuery();
  return true;
}

bool CFingerDoc::OpenSite(const FingerSite& site) {
  if (!host_.SaveModified()) return false;
  TakeSite(site);
  filePath_.clear();
  modified_ = true;
  UpdateTitle();
  StartQuery();
  return true;
}

bool CFingerDoc::OpenFile(const std::string& path, std::string& error) {
  const auto site = ReadSiteFile(path, error);
  if (!site) return false;
  TakeSite(*site);
  filePath_ = path;
  modified_ = false;
  UpdateTitle();
  StartQuery();
  return true;
}

bool CFingerDoc::SaveFile(const std::string& path, std::string& error) {
  if (!WriteSiteFile(path, site_, error)) return false;
  filePath_ = path;
  modified_ = false;
  UpdateTitle();
  return true;
}

bool CFingerDoc::Close() {
  if (!host_.SaveModified()) return false;
  FreeSocket();
  ClearSite();
  output_.ClearOutput();
  filePath_.clear();
  modified_ = false;
  UpdateTitle();
  host_.SetStatus(QueryAnimation::kDisconnected, std::string(" "));
  return true;
}

void CFingerDoc::StartQuery() {
  if (!IsOpen() || !host_.WindowVisible()) return;
  output_.ShowTable(false);
  FreeSocket();
  host_.QueryStarting(site_);
  socket_ = std::make_unique<CFingerSocket>(*this, output_, site_);
  socket_->Connect(site_.host, static_cast<uint16_t>(site_.port));
}

void CFingerDoc::StopQuery() {
  FreeSocket();
  host_.SetStatus(QueryAnimation::kDisconnected, std::string(texts::kDisconnected));
}

void CFingerDoc::EndConnection() { FreeSocket(); }

void CFingerDoc::SetStatus(QueryAnimation animation, std::optional<std::string> text) {
  host_.SetStatus(animation, text);
}

void CFingerDoc::QueryFinished(CFingerSocket& query) {
  if (&query != socket_.get()) return;
  // The query is inside its own notification: it is closed now and freed once that has
  // returned.
  query.ShutDown();
  query.Close();
  std::shared_ptr<CFingerSocket> finished(std::move(socket_));
  platform::PostCall([finished] {});
}

void CFingerDoc::FreeSocket() {
  if (!socket_) return;
  socket_->ShutDown();
  socket_->Close();
  socket_.reset();
}

void CFingerDoc::TakeSite(const FingerSite& site) {
  site_ = site;
  displayName_ = DisplayNameOf(site_);
}

void CFingerDoc::ClearSite() {
  site_ = FingerSite{};
  displayName_.clear();
}

std::string CFingerDoc::Title() const {
  std::string title;
  if (IsOpen()) {
    const std::string folder = FolderName(filePath_);
    title = folder.empty() ? displayName_ : FormatResText(kTitleInFolder, {displayName_, folder});
  } else {
    title = FormatResText(kTitleNotOpen, {kTypeDescription});
  }
  return CutUtf8(title, kTitleLimit);
}

void CFingerDoc::UpdateTitle() { host_.TitleChanged(Title()); }

}  // namespace finger
