#pragma once
// What the folder model needs from around it: the FTP engine for requests, a one-shot
// timer for the delayed selection, a prompter for its one question, and a listener that
// the views use to follow the model.

#include "ftp/app/model/FolderTree.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

struct RequestContext;

class CFolderEnginePort {
 public:
  virtual ~CFolderEnginePort() = default;
  virtual bool IsLoggedIn() const = 0;
  // The folder the server is in, as last reported by PWD; none while unknown.
  virtual std::optional<std::string> CurrentFolder() const = 0;
  // Changes to `folder` (when given) and lists it; `cookie` comes back with the listing
  // data and with the report that the request is done.
  virtual void ListFolder(const std::optional<std::string>& folder, RequestContext* cookie) = 0;
  virtual void ChangeFolder(const std::string& folder) = 0;
};

class COneShotTimer {
 public:
  virtual ~COneShotTimer() = default;
  // Replaces any pending start.
  virtual void Start(std::chrono::milliseconds delay, std::function<void()> onTimeout) = 0;
  virtual void Cancel() = 0;
};

class CFolderPrompter {
 public:
  virtual ~CFolderPrompter() = default;
  virtual bool AskYesNo(const std::string& question) = 0;
};

class CFolderModelListener {
 public:
  virtual ~CFolderModelListener() = default;
  virtual void TreeChanged() {}
  virtual void FileListChanged() {}
  // The view selects `folder` in its tree; the selection it reports meanwhile is ignored.
  virtual void ShownFolderChanged(NodeId /*folder*/) {}
  virtual void MessagePaneChanged() {}
  // A listing changed what the site file would save.
  virtual void DocumentModified() {}
};
