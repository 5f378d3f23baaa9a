#pragma once
// Every modal exchange of the fax program and its wizard goes through the prompter, so
// that tests can answer message boxes and drive dialogs without a nested loop.

#include <memory>
#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace faxtide {

enum class MessageIcon { None, Information, Warning, Question, Error };

struct FileDialogRequest {
  std::string title;
  std::string filter;  // "Text (*.txt)|*.txt|All (*.*)|*.*||"
  bool multiple = false;
  bool mustExist = true;
};

class CFaxPrompter {
 public:
  virtual ~CFaxPrompter() = default;
  // A message with only an OK button.
  virtual void ShowMessage(QWidget* parent, const std::string& text, const std::string& caption,
                           MessageIcon icon);
  // Runs a dialog modally and gives its result code.
  virtual int RunDialog(QDialog& dialog);
  // Full paths of the chosen files; empty when cancelled.
  virtual std::vector<std::string> ChooseFiles(QWidget* parent, const FileDialogRequest& request);
};

CFaxPrompter& Prompter();
// Installs `prompter` (null: the standard one) and gives back the previous one.
std::unique_ptr<CFaxPrompter> InstallPrompter(std::unique_ptr<CFaxPrompter> prompter);

}  // namespace faxtide
