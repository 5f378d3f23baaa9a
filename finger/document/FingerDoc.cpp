/*
 * Keeps the current finger site and runs at most one query for it. Sites arrive from an address, a
 * site file or a dialog, and all pass through TakeSite(), which also sets the display name that
 * IsOpen() tests. StartQuery() replaces the running socket with a new one that writes to the
 * output and reports back through SetStatus() and QueryFinished().
 */
#include "finger/document/FingerDoc.h"

#include "finger/query/FingerOutput.h"
#include "finger/site/FingerSiteFile.h"
#include "finger/texts/FingerTexts.h"
#include "framework/archive/ArchiveCodec.h"
#include "framework/text/ResText.h"
#include "platform/loop/MessageLoop.h"

namespace finger {
namespace {

constexpr std::int32_t kDocumentVersion = 0;
constexpr std::string_view kIdleText = "Ready";

}  // namespace

DocTemplateStrings FingerDocStrings() {
  return DocTemplateStrings::Parse(LoadResText(FingerTexts(), texts::kDocumentString));
}

CFingerDoc::CFingerDoc(CFingerDocHost& host, CFingerOutput& output)
    : COleBaseDoc(FingerDocStrings(), std::string(kIdleText), kDocumentVersion),
      host_(host),
      output_(output) {}

CFingerDoc::~CFingerDoc() { FreeSocket(); }

bool CFingerDoc::OpenAddress(const std::string& address) {
  const auto site = ParseFingerAddress(address);
  if (!site) return false;
  OpenSite(*site);
  return true;
}

// A site the user only opened holds no change of theirs: closing it asks nothing. Save
// stays there for keeping it as a file.
void CFingerDoc::OpenSite(const FingerSite& site) {
  TakeSite(site);
  SetPathName(std::string());
  SetModified(0);
  StartQuery();
}

DocumentLoad CFingerDoc::OpenSiteFile(const std::string& path) {
  DocumentLoad load = OpenFile(path);
  // ReadDocument() decodes the bytes before it touches any member, so a damaged file leaves the
  // earlier site in place.
  if (!load.ok) return load;
  // A file that only hands a site over by its address is not the site's own file.
  if (readAddressOnly_) SetPathName(std::string());
  UpdateTitle();
  StartQuery();
  return load;
}

DocumentLoad CFingerDoc::ReadDocument(std::string_view bytes) {
  const auto contents = DecodeSiteFile(bytes);
  if (!contents) return {false, "The file is damaged or does not hold a finger site."};
  TakeSite(contents->site);
  readAddressOnly_ = contents->addressOnly;
  SetModified(0);
  return {true, {}};
}

bool CFingerDoc::WriteDocument(std::string& out) {
  CArchiveWriter writer(out);
  // The header goes in front of the site fields in the archive.
  WriteHeader(writer);
  WriteSiteFields(writer, site_);
  return true;
}

bool CFingerDoc::AskForSite() {
  const auto site = host_.ChooseSite();
  if (!site) return false;
  TakeSite(*site);
  SetPathName(std::string());
  SetModified(0);
  return true;
}

bool CFingerDoc::Close() {
  // Asked before anything is torn down: a false answer leaves the site, query and output as they
  // were.
  if (!SaveIfChanged()) return false;
  FreeSocket();
  ClearSite();
  output_.ClearOutput();
  SetPathName(std::string());
  SetModified(0);
  // The base version is called directly to put a blank in the status text; the two-argument
  // SetStatus() takes only an animation and text.
  COleBaseDoc::SetStatus(static_cast<int>(QueryAnimation::kDisconnected), 0, " ", kKeepStatusValue,
                         kKeepStatusValue);
  return true;
}

void CFingerDoc::StartQuery() {
  // Without a site or a visible window nothing happens, and a query already running is left alone.
  if (!IsOpen() || !host_.WindowVisible()) return;
  output_.ShowTable(false);
  // The old query is shut down before the host hears of the new one, so it can no longer be the
  // current socket.
  FreeSocket();
  host_.QueryStarting(site_);
  socket_ = std::make_unique<CFingerSocket>(*this, output_, site_);
  socket_->Connect(site_.host, static_cast<uint16_t>(site_.port));
}

void CFingerDoc::StopQuery() {
  FreeSocket();
  SetStatus(QueryAnimation::kDisconnected, std::string(texts::kDisconnected));
}

void CFingerDoc::EndConnection() { FreeSocket(); }

void CFingerDoc::SetStatus(QueryAnimation animation, std::optional<std::string> text) {
  // No text means the status line keeps what it shows and only the animation changes.
  COleBaseDoc::SetStatus(static_cast<int>(animation), 0, text ? *text : std::string(kKeepStatusText),
                         kKeepStatusValue, kKeepStatusValue);
}

void CFingerDoc::QueryFinished(CFingerSocket& query) {
  // A late notice from a query that has been replaced must not close its successor.
  if (&query != socket_.get()) return;
  // The query is inside its own notification: it is closed now and freed once that has
  // returned.
  query.ShutDown();
  query.Close();
  // Moving the socket out leaves socket_ null at once, so CanStop() turns false. The shared
  // pointer keeps the lambda copyable and holds the object until the posted call is released.
  std::shared_ptr<CFingerSocket> finished(std::move(socket_));
  platform::PostCall([finished] {});
}

// Does nothing without a socket, so the destructor, Close() and StartQuery() can call it freely.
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

}  // namespace finger
