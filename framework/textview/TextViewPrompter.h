#pragma once
// The text view's questions and notices to the user, so that tests can answer them.

#include <functional>
#include <string>

class QAction;
class QPrinter;
class QMenu;
class QPoint;
class QWidget;

namespace framework {

class CTextViewPrompter {
 public:
  virtual ~CTextViewPrompter() = default;
  // The find ran off the text.
  virtual void ShowNotFound(QWidget* view, const std::string& findText) = 0;
  // A double click on a word that no program handles.
  virtual void Beep() = 0;
  // Runs a popup menu at a global position; the chosen action, or null.
  virtual QAction* RunMenu(QMenu& menu, const QPoint& globalPos) = 0;
  // The print dialog; false when the user cancelled.
  virtual bool ChoosePrinter(QWidget* view, QPrinter& printer) = 0;
  virtual void ShowPrintPreview(QWidget* view, std::function<void(QPrinter&)> paint) = 0;
};

// Message box, system beep and QMenu::exec.
CTextViewPrompter& DefaultTextViewPrompter();

}  // namespace framework
