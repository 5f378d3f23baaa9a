#pragma once
// What the site document needs from its windows: the questions it asks, what it tells the
// frame and views, and the transfer windows it opens for single files. The window issue
// supplies Qt versions; tests script them.

#include "framework/document/BaseDoc.h"
#include "ftp/engine/session/EngineOwner.h"
#include "ftp/engine/session/NameList.h"
#include "ftp/engine/site/SiteSettings.h"

#include <optional>
#include <string>

class CFtpDocPrompter : public CDocumentPrompter {
 public:
  // Yes/No questions: reconnecting, turning a link into a file.
  virtual bool AskYesNo(const std::string& question) = 0;
  // OK/Cancel: closing with transfers pending.
  virtual bool AskOkCancel(const std::string& question) = 0;
  // A refusal with an exclamation icon.
  virtual void ShowWarning(const std::string& text) = 0;
  // Something the user should know that stops nothing (a port that was reset, say).
  virtual void ShowNotice(const std::string& text) = 0;
  // The New FTP Site dialog or the connect wizard, as the Wizard setting chooses, filled
  // from `fresh`; none when cancelled.
  virtual std::optional<SiteSettings> AskNewSite(const SiteSettings& fresh) = 0;
};

// The frame, the views and the program follow the document through this.
class CFtpDocListener : public CDocumentListener {
 public:
  // The session log starts again (connect, reset).
  virtual void ResetLog() {}
  // Logged in (with the host's text) or out.
  virtual void ConnectionChanged(bool /*loggedIn*/, const std::string& /*host*/) {}
  // The site record changed (opened, defined, reset, edited): commands may change state.
  virtual void SiteChanged() {}
};

// The document's own transfers (its transfer dialog) follow these engine reports.
class CSiteTransferObserver {
 public:
  virtual ~CSiteTransferObserver() = default;
  virtual void TransferEvent(const TransferEventInfo& event) = 0;
  virtual int TransferProgress(int64_t expectedSize, int64_t bytesSoFar, int32_t cookie, std::string_view localName,
                               std::string_view remoteName) = 0;
  virtual void FileDone(std::string_view localName, bool retrieved, bool last, bool noPrompts, bool imageShown) = 0;
};

// Opens a transfer window with an engine of its own for `site` (a copy) that retrieves the
// remote names into the local paths.
class CTransferWindowHost {
 public:
  virtual ~CTransferWindowHost() = default;
  virtual bool OpenRetrieveWindow(const SiteSettings& site, const CNameList& remoteNames,
                                  const CNameList& localPaths, bool quiet, const std::string& title) = 0;
};
