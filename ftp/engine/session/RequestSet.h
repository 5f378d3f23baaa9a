#pragma once
// The requests of a session for a site that speaks another protocol than FTP. Installed into
// an engine, it builds the command groups of every request whenever the owner's site asks
// for its protocol; the queue, the cookies and the reports to the owner stay the engine's,
// so nothing above the engine needs to know which protocol a site speaks.

#include "ftp/engine/session/NameList.h"

#include <cstdint>
#include <optional>
#include <string>

class CFtpEngine;
struct SiteSettings;

namespace transfer {
struct RetrieveRequest;
}

class CRequestSet {
 public:
  virtual ~CRequestSet() = default;

  virtual bool Serves(const SiteSettings& site) const = 0;
  // The engine dropped everything (Reset): the connection goes too.
  virtual void Reset() = 0;

  // Each as the engine's request of the same name; nonzero when work was queued.
  virtual int OpenSite(CFtpEngine& engine, bool withFolderQuery, int32_t cookie) = 0;
  virtual int Disconnect(CFtpEngine& engine, bool exclusive) = 0;
  virtual int ListFolder(CFtpEngine& engine, const std::optional<std::string>& folder, int32_t cookie) = 0;
  virtual int ChangeFolder(CFtpEngine& engine, const std::string& folder) = 0;
  virtual int MakeFolders(CFtpEngine& engine, const CNameList& names, const std::optional<std::string>& folder,
                          bool refresh, int32_t cookie) = 0;
  virtual int Delete(CFtpEngine& engine, const CNameList& names, const std::optional<std::string>& folder,
                     bool refresh, int32_t cookie) = 0;
  virtual int RemoveFolders(CFtpEngine& engine, const CNameList& names, const std::optional<std::string>& folder,
                            bool refresh, int32_t cookie) = 0;
  virtual int SiteCommand(CFtpEngine& engine, const std::string& text, int32_t cookie) = 0;
  virtual int Retrieve(CFtpEngine& engine, transfer::RetrieveRequest& request) = 0;
  virtual int Store(CFtpEngine& engine, const CNameList& localPaths, const std::optional<std::string>& folder,
                    bool refresh, int32_t cookie) = 0;
  virtual int StoreFolders(CFtpEngine& engine, const CNameList& localFolders,
                           const std::optional<std::string>& folder, bool refresh, int32_t cookie) = 0;
};
