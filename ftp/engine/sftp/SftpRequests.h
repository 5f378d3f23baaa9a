#pragma once
// The engine's requests for SFTP sites (security "SFTP (SSH)"), and the one SSH session of
// the engine's connection that their commands share.

#include "ftp/engine/session/RequestSet.h"

#include <memory>

class CFtpEngine;

namespace platform {
class SshSession;
}

class CSftpRequests final : public CRequestSet {
 public:
  // Makes the engine speak SFTP to the sites that ask for it.
  static void Install(CFtpEngine& engine);

  CSftpRequests();
  ~CSftpRequests() override;

  bool Serves(const SiteSettings& site) const override;
  void Reset() override;
  int OpenSite(CFtpEngine& engine, bool withFolderQuery, int32_t cookie) override;
  int Disconnect(CFtpEngine& engine, bool exclusive) override;
  int ListFolder(CFtpEngine& engine, const std::optional<std::string>& folder, int32_t cookie) override;
  int ChangeFolder(CFtpEngine& engine, const std::string& folder) override;
  int MakeFolders(CFtpEngine& engine, const CNameList& names, const std::optional<std::string>& folder, bool refresh,
                  int32_t cookie) override;
  int Delete(CFtpEngine& engine, const CNameList& names, const std::optional<std::string>& folder, bool refresh,
             int32_t cookie) override;
  int RemoveFolders(CFtpEngine& engine, const CNameList& names, const std::optional<std::string>& folder,
                    bool refresh, int32_t cookie) override;
  int SiteCommand(CFtpEngine& engine, const std::string& text, int32_t cookie) override;
  int Retrieve(CFtpEngine& engine, transfer::RetrieveRequest& request) override;
  int Store(CFtpEngine& engine, const CNameList& localPaths, const std::optional<std::string>& folder, bool refresh,
            int32_t cookie) override;
  int StoreFolders(CFtpEngine& engine, const CNameList& localFolders, const std::optional<std::string>& folder,
                   bool refresh, int32_t cookie) override;

  // Sends one local file under a remote path of its own (relative to the current folder,
  // or absolute).
  int StoreAs(CFtpEngine& engine, const std::string& localPath, const std::string& remotePath, int32_t cookie);

  // The session of the connection: a new one for each login, none after a reset.
  platform::SshSession& NewSession();
  platform::SshSession* Session() const { return session_.get(); }
  void DropSession();

 private:
  std::unique_ptr<platform::SshSession> session_;
};
