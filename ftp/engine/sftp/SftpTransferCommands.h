#pragma once
// SFTP retrieves and sends. The bytes move on the session's worker: a retrieved file is
// written into its partial file beside the target, checked against the server's size and
// only then renamed over the target; what arrived of a file that broke off stays as the
// partial file, and the next retrieve goes on from its length. Cancel ends the command at
// once; the worker stops at its next piece.

#include "ftp/engine/session/NameList.h"
#include "ftp/engine/sftp/SftpCommand.h"
#include "platform/loop/MessageLoop.h"

#include <memory>
#include <string>

class CTransferPrompter;

class CSftpTransferCommand : public CSftpCommand {
 public:
  CSftpTransferCommand(CFtpEngine& engine, CSftpRequests& requests, CNameList remoteNames, CNameList localNames,
                       int32_t cookie, bool retrieving, bool noPrompts);
  int TypeId() const override { return kTypeIdData; }
  void Start() override;
  bool Cancel() override;
  void Finish(CommandState result) override;

 protected:
  struct FileAnswer {
    platform::SftpStatus status;
    std::string problem;  // a local failure or a short file; the status was fine
  };
  // The questions before a file; false skips it.
  virtual bool Prepare(int64_t& offset) = 0;
  virtual std::function<FileAnswer(platform::SftpClient&)> Job(int64_t offset,
                                                               std::shared_ptr<platform::SftpClient::TransferControl>) = 0;
  const std::string& RemoteName() const;
  const std::string& LocalName() const;
  bool MayAsk() const;
  bool noPrompts_;

 private:
  void StartFile();
  void OnFileDone(FileAnswer answer);
  void ReportProgress();
  void StopTransfer();

  CNameList remoteNames_;
  CNameList localNames_;
  bool retrieving_;
  size_t index_ = 0;
  int64_t expected_ = 0;
  int64_t lastMoved_ = -1;
  bool eventStarted_ = false;
  std::shared_ptr<platform::SftpClient::TransferControl> control_;
  platform::Timer progress_;
};

class CSftpRetrieveCommand final : public CSftpTransferCommand {
 public:
  CSftpRetrieveCommand(CFtpEngine& engine, CSftpRequests& requests, CNameList remoteNames, CNameList localNames,
                       int32_t cookie, bool noPrompts, CTransferPrompter* prompter);

 protected:
  bool Prepare(int64_t& offset) override;
  std::function<FileAnswer(platform::SftpClient&)> Job(int64_t offset,
                                                       std::shared_ptr<platform::SftpClient::TransferControl>) override;

 private:
  CTransferPrompter* prompter_;
};

class CSftpStoreCommand final : public CSftpTransferCommand {
 public:
  CSftpStoreCommand(CFtpEngine& engine, CSftpRequests& requests, CNameList localNames, CNameList remoteNames,
                    int32_t cookie);

 protected:
  bool Prepare(int64_t& offset) override;
  std::function<FileAnswer(platform::SftpClient&)> Job(int64_t offset,
                                                       std::shared_ptr<platform::SftpClient::TransferControl>) override;
};
