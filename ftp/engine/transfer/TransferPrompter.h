#pragma once
// The questions and messages of a file transfer. The program shows them as modal dialogs;
// tests and the command-line harnesses answer from a script or not at all.

#include <optional>
#include <string>

class CTransferPrompter {
 public:
  virtual ~CTransferPrompter() = default;

  // A Yes/No question; `yesIsDefault` picks the default button.
  virtual bool AskYesNo(const std::string& text, bool yesIsDefault) = 0;
  // The save-as dialog ("Save as...") proposing `proposedName` in `folder`; the chosen
  // path, or nothing for Cancel.
  virtual std::optional<std::string> AskSaveAs(const std::string& proposedName,
                                               const std::string& folder) = 0;
  // A message box with an exclamation icon.
  virtual void ShowMessage(const std::string& text) = 0;

  // False while prompting must not happen at all (the document is producing the data of a
  // drag and drop).
  virtual bool PromptsAllowed() const { return true; }
  // The request came from another program that asked for a save-as dialog.
  virtual bool SaveAsRequested() const { return false; }
};
