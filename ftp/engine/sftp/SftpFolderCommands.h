#pragma once
// The SFTP commands of folders and items. SFTP has no folder on the server's side: the
// engine's current folder is where the client is, entering a folder checks that it is one,
// and every name is sent as a path from there.

#include "ftp/engine/session/NameList.h"
#include "ftp/engine/sftp/SftpCommand.h"

#include <cstdint>
#include <string>

// Enters a folder (relative to the current one, or absolute) that the server confirms is
// one; a refusal is reported like a refused CWD, so a link to a file shows as a file.
class CSftpCwdCommand final : public CSftpCommand {
 public:
  CSftpCwdCommand(CFtpEngine& engine, CSftpRequests& requests, std::string folder, int32_t cookie);
  int TypeId() const override { return kTypeIdCwd; }
  void Start() override;

 private:
  std::string folder_;
};

// Tells the owner the current folder, as PWD's answer does.
class CSftpPwdCommand final : public CSftpCommand {
 public:
  CSftpPwdCommand(CFtpEngine& engine, CSftpRequests& requests, bool notify);
  int TypeId() const override { return kTypeIdPwd; }
  void Start() override;

 private:
  bool notify_;
};

// Lists the current folder to the owner as machine listing lines (the facts of MLSD), so
// that the folder records come out as they do from an FTP server that offers MLSD.
class CSftpListCommand final : public CSftpCommand {
 public:
  CSftpListCommand(CFtpEngine& engine, CSftpRequests& requests, int32_t cookie);
  int TypeId() const override { return kTypeIdData; }
  void Start() override;
  void Finish(CommandState result) override;

 private:
  void ReportEnd(bool delivered);
  bool started_ = false;
  bool ended_ = false;
};

// Deletes, makes or removes each named item, or changes its permissions. Every name is
// tried; the command fails when any was refused (except folders that exist already, for
// a send of folders).
class CSftpItemsCommand final : public CSftpCommand {
 public:
  enum class Action { Delete, MakeFolder, MakeFolderIfMissing, RemoveFolder, ChangeMode };
  CSftpItemsCommand(CFtpEngine& engine, CSftpRequests& requests, Action action, CNameList names,
                    uint32_t mode = 0, int32_t cookie = kNoCookie);
  void Start() override;

 private:
  Action action_;
  CNameList names_;
  uint32_t mode_;
};

// A command this protocol cannot carry out: it fails with a line in the log.
class CSftpUnavailableCommand final : public CSftpCommand {
 public:
  CSftpUnavailableCommand(CFtpEngine& engine, CSftpRequests& requests, std::string what, int32_t cookie);
  void Start() override;

 private:
  std::string what_;
};

// Ends the session.
class CSftpQuitCommand final : public CSftpCommand {
 public:
  CSftpQuitCommand(CFtpEngine& engine, CSftpRequests& requests);
  void Start() override;
};
