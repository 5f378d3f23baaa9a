#pragma once
// RETR: retrieves the files of its name list one after another, each over a data
// connection of its own, into local files. A file is written beside its target and put in
// place only when it arrived whole; a file the server refuses (550), or whose local name
// the file system cannot take, is skipped.

#include "ftp/engine/session/NameList.h"
#include "ftp/engine/transfer/DataCommand.h"
#include "ftp/engine/transfer/TransferEnds.h"

#include <string>
#include <vector>

class CImageFeedHook;
class CTransferPrompter;

class CRetrCommand final : public CDataCommand {
 public:
  // `localNames` holds one local path per remote name, each possibly carrying the size the
  // listing showed (TransferSizes.h).
  CRetrCommand(CFtpEngine& engine, CNameList remoteNames, CNameList localNames, int32_t cookie,
               TransferType type, bool noPrompts, CTransferPrompter* prompter,
               CImageFeedHook* imageFeed);

  void Start() override;

 protected:
  bool SendPreparation() override;
  bool OnPreparationReply(int code, std::string_view line) override;
  bool OpenTarget() override;
  void CloseTarget() override;
  void DescribeTransfer(TransferEventInfo& event) const override;
  int64_t BytesAlreadyThere() const override { return resumeOffset_; }
  bool SendTransferCommand() override;
  void OnDataReply(int code, std::string_view line) override;
  void OnDataReadable() override;
  void OnDataClosed() override;

 private:
  // Runs the overwrite and save-as questions from the current file on; false when no file
  // is left to retrieve.
  bool ChooseNextFile();
  bool AskSaveAs(std::string& chosen);
  bool LocalFileExists() const;
  void BeginImageFeed();
  void Receive();
  void CompleteFile();
  // A binary file must arrive with the size the server announced; a line-end conversion
  // changes the count of an ASCII one.
  bool ArrivedWhole();
  // REST for a resumed file, else RETR.
  bool SendRetrieve();
  // After the file is in place: its time from MDTM where the server offers it.
  void OnModificationTime(int code, std::string_view line);
  void ReportFileDone();
  void SkipFile();
  // Moves to the next file and starts it, or ends the command when there is none.
  void NextFile();
  void ShowError(const std::string& text);
  const std::string& RemoteName() const;
  const std::string& LocalName() const;

  CNameList remoteNames_;
  CNameList localNames_;
  size_t index_ = 0;
  bool noPrompts_;
  CTransferPrompter* prompter_;
  CImageFeedHook* imageFeed_;
  bool imageFeedActive_ = false;
  // A file was skipped because the local file system cannot take its name: the others
  // still come, but the command does not end as a success.
  bool nameRefused_ = false;
  transfer::CRetrieveTarget target_;
  std::vector<char> buffer_;
  // The size the server announced for the current file (its 150 reply); 0 when it named none.
  int64_t announcedSize_ = 0;
  bool retrSent_ = false;
  // Binary, and the server offers REST STREAM and SIZE: a broken file keeps its partial
  // file, and the next retrieve continues it.
  bool resumable_ = false;
  // Where the resumed file goes on (0: from the start), and the server's size of it.
  int64_t resumeOffset_ = 0;
  int64_t remoteSize_ = -1;
  bool restPending_ = false;
  bool mdtmPending_ = false;
  bool seen226_ = false;
  bool dataClosed_ = false;
};
