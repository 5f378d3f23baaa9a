#include "ftp/engine/transfer/ListCommand.h"

#include "ftp/engine/session/EngineSocket.h"
#include "ftp/engine/session/FtpEngine.h"
#include "ftp/engine/transfer/TransferSizes.h"

namespace {

constexpr size_t kListingChunk = 64 * 1024;

}  // namespace

CListCommand::CListCommand(CFtpEngine& engine, int32_t cookie)
    : CDataCommand(engine, TransferType::Binary, cookie) {}

std::unique_ptr<CFtpCommand> CListCommand::Make(CFtpEngine& engine, int32_t cookie) {
  return std::make_unique<CListCommand>(engine, cookie);
}

bool CListCommand::SendTransferCommand() {
  const SiteSettings* site = GetSite();
  machineFormat_ = site != nullptr && site->askFeatures && site->machineListings && Engine().Features().Has("MLST");
  return SendLine(machineFormat_ ? "MLSD\r\n" : "LIST\r\n");
}

void CListCommand::OnDataReply(int code, std::string_view line) {
  switch (code) {
    case 125:  // data connection already open: some servers say this instead of 150
    case 150:
      LogReply(line);
      if (line.find("Opening ASCII mode data connection for /bin/dl") != std::string_view::npos) {
        const SiteSettings* site = GetSite();
        CEngineOwner* owner = Engine().Owner();
        if (site != nullptr && site->hostType == HostType::Unix && owner != nullptr) {
          owner->SetHostType(HostType::UnixDetailedList);
          LogReplyError("Unix 'Detailed' list detected!\r\n");
        }
      }
      RaiseExpectedSize(transfer::ExpectedSizeFromReply(line));
      seen150_ = true;
      // Data that arrived before the 150 waits unread in the socket.
      if (Data() != nullptr && StillRunning()) Drain();
      return;
    case 200:
      OnPortAccepted(line);
      return;
    case 225:
    case 226:
      LogReply(line);
      seen226_ = true;
      if (code == 225) dataClosed_ = true;  // no transfer was under way: nothing more comes
      CompleteIfConfirmed();
      return;
    case 426:  // the server gave up on the listing: nothing else follows
      LogReplyError(line);
      Finish(CommandState::Failed);
      return;
    default:
      LogReplyError(line);
      Finish(CommandState::Failed);
      return;
  }
}

void CListCommand::OnDataReadable() {
  ReportActivity(EngineStatus::Receiving);
  if (!StillRunning() || Data() == nullptr) return;
  if (AbortRequested()) {
    Data()->Discard();
    return;
  }
  if (seen150_) Drain();
}

void CListCommand::Drain() {
  if (buffer_.empty()) buffer_.resize(kListingChunk);
  const auto started = std::chrono::steady_clock::now();
  while (StillRunning() && !endReported_ && Data() != nullptr) {
    const int64_t got = Data()->Receive(buffer_.data(), static_cast<int64_t>(buffer_.size()));
    if (got <= 0) return;
    CEngineOwner* owner = Engine().Owner();
    if (owner != nullptr) {
      const int flags = (chunkDelivered_ ? kListingFurtherChunk : kListingFirstChunk) |
                        (machineFormat_ ? kListingMachineFormat : 0);
      owner->ListingData(buffer_.data(), static_cast<size_t>(got), flags, Cookie());
    }
    chunkDelivered_ = true;
    if (!StillRunning()) return;
    if (!CountProgress(got, {}, {})) {
      Abort();
      return;
    }
    // The read watch stays armed, so what is left comes at the next turn of the loop.
    if (!BudgetLeft(started)) return;
  }
}

void CListCommand::OnDataClosed() {
  dataClosed_ = true;
  // What the socket still holds arrived before its end.
  if (seen150_) Drain();
  if (!StillRunning()) return;
  Engine().DeleteDataConnection();
  CloseTarget();
  LogInfo("Data socket closed\r\n");
  // Until the server's 226 the listing may have been cut off: its end waits for that.
  CompleteIfConfirmed();
}

void CListCommand::CompleteIfConfirmed() {
  if (!seen226_ || !dataClosed_ || !StillRunning()) return;
  ReportEnd(false);
  if (StillRunning()) Finish(CommandState::Succeeded);
}

void CListCommand::Finish(CommandState result) {
  if (InPump() || IsFinished() || IsDetached()) {
    CDataCommand::Finish(result);
    return;
  }
  // Rows already shown belong to a listing that never ended: the owner learns it is cut.
  if (result != CommandState::Succeeded && chunkDelivered_ && !endReported_) {
    Engine().Log().LogCategory(LogCategory::Error);
    Engine().Log().LogWrite("The listing broke off before its end; what arrived is incomplete\r\n");
    ReportEnd(true);
    if (!AbortRequested()) {
      EngineNotice notice;
      notice.kind = EngineNotice::Kind::ListingIncomplete;
      notice.text = "The listing of this folder broke off before its end: it is incomplete.";
      Engine().Notify(notice);
    }
  }
  CDataCommand::Finish(result);
}

void CListCommand::ReportEnd(bool brokenOff) {
  if (endReported_) return;
  endReported_ = true;
  FinalProgress({}, {});
  if (IsDetached() || IsFinished()) return;
  CEngineOwner* owner = Engine().Owner();
  if (owner == nullptr) return;
  static const char kNothing = 0;
  owner->ListingData(&kNothing, 0,
                     (chunkDelivered_ ? kListingEndAfterData : kListingEndEmpty) |
                         (machineFormat_ ? kListingMachineFormat : 0) | (brokenOff ? kListingBrokenOff : 0),
                     Cookie());
}
