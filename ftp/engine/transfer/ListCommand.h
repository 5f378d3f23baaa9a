#pragma once
// LIST: retrieves the listing of the current folder and streams it to the owner chunk by
// chunk (ListingData), without keeping any of it. The end is reported once both the data
// connection closed and the server confirmed the listing; a listing that ends otherwise is
// reported as broken off.

#include "ftp/engine/transfer/DataCommand.h"

#include <memory>
#include <vector>

class CListCommand final : public CDataCommand {
 public:
  CListCommand(CFtpEngine& engine, int32_t cookie);

  // What the engine's refreshing requests end with.
  static std::unique_ptr<CFtpCommand> Make(CFtpEngine& engine, int32_t cookie);

  void Finish(CommandState result) override;

 protected:
  bool SendType() override { return false; }
  bool SendTransferCommand() override;
  void OnDataReply(int code, std::string_view line) override;
  void OnDataReadable() override;
  void OnDataClosed() override;

 private:
  void Drain();
  void ReportEnd(bool brokenOff);
  // Both ends are in: the listing is whole.
  void CompleteIfConfirmed();

  std::vector<char> buffer_;
  bool chunkDelivered_ = false;
  bool endReported_ = false;
  bool seen150_ = false;
  bool seen226_ = false;
  bool dataClosed_ = false;
  // MLSD instead of LIST: the server offers it and the site allows it.
  bool machineFormat_ = false;
};
