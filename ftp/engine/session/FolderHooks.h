#pragma once
// What the listing parser of the active document learns from folder commands. The engine
// calls it when one is installed; it keeps no parser of its own.

#include <string>

class CFolderHooks {
 public:
  virtual ~CFolderHooks() = default;
  // A CWD into this folder is about to be queued.
  virtual void FolderAboutToBeEntered(const std::string& folder) = 0;
  // The server refused to enter the folder.
  virtual void FolderInaccessible(const std::string& folder) = 0;
  // The folder PWD reported, for the parser to put into its own form in place.
  virtual void AdjustReportedFolder(std::string& folder) = 0;
};
