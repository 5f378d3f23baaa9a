#pragma once
// STOR: sends the local files of its name list one after another, each over a data
// connection of its own. File data go straight from the file to the socket, one block at
// a time; a block the socket takes only in part is finished at its next writable turn.

#include "ftp/engine/session/NameList.h"
#include "ftp/engine/transfer/DataCommand.h"
#include "ftp/engine/transfer/TransferEnds.h"

class CStorCommand final : public CDataCommand {
 public:
  CStorCommand(CFtpEngine& engine, CNameList localPaths, CNameList remoteNames, int32_t cookie,
               TransferType type);

  void Start() override;

 protected:
  bool OpenTarget() override;
  void CloseTarget() override;
  void DescribeTransfer(TransferEventInfo& event) const override;
  bool SendTransferCommand() override;
  void OnDataReply(int code, std::string_view line) override;
  void OnDataWritable() override;
  void OnDataReadable() override;
  void OnDataClosed() override;

 private:
  void EndOfFile();
  void CompleteFile();
  const std::string& LocalPath() const;
  const std::string& RemoteName() const;

  CNameList localPaths_;
  CNameList remoteNames_;
  size_t index_ = 0;
  transfer::CSendSource source_;
  // The server has answered STOR with 125 or 150. A server may open the data connection
  // as soon as it gets PORT; what we wrote or closed before it took STOR would be lost.
  bool serverReady_ = false;
  bool allSent_ = false;
  bool seen226_ = false;
  bool dataClosed_ = false;
};
