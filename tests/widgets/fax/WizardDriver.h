#pragma once
// Drives the send-fax wizard inside a test: a prompter that answers message boxes and
// dialogs from a script, a parent window that counts the requests it receives, and
// helpers that click through the sheet while it runs modally.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "faxhost/ui/Prompter.h"
#include "faxhost/ui/RegisteredMessage.h"

namespace faxtest {

class ScriptedPrompter : public faxtide::CFaxPrompter {
 public:
  struct Message {
    std::string caption, text;
  };
  void ShowMessage(QWidget*, const std::string& text, const std::string& caption,
                   faxtide::MessageIcon) override {
    messages.push_back({caption, text});
  }
  // The next scripted answer runs against the dialog and gives its result code.
  int RunDialog(QDialog& dialog) override;
  std::vector<std::string> ChooseFiles(QWidget*, const faxtide::FileDialogRequest& r) override {
    fileRequests.push_back(r);
    if (files.empty()) return {};
    std::vector<std::string> answer = files.front();
    files.pop_front();
    return answer;
  }

  std::vector<Message> messages;
  std::deque<std::function<int(QDialog&)>> dialogs;
  std::deque<std::vector<std::string>> files;
  std::vector<faxtide::FileDialogRequest> fileRequests;
  int unexpectedDialogs = 0;
};

class CountingWindow : public QWidget {
 public:
  int showSendDialogRequests = 0;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == faxtide::RegisterWindowMessage(faxtide::kShowSendDialogMessage)) {
      ++showSendDialogRequests;
      return true;
    }
    return QWidget::event(e);
  }
};

// Clicks near the left edge, where check boxes and radio buttons have their box.
inline void Click(QWidget* widget) {
  ASSERT_TRUE(widget);
  QTest::mouseClick(widget, Qt::LeftButton, {},
                    QPoint(std::min(8, widget->width() / 2), widget->height() / 2));
}

// Clicks a row of the phonebook grid, as a pick.
inline void ClickRow(QTableWidget* grid, int row, Qt::KeyboardModifiers modifiers = {}) {
  ASSERT_TRUE(grid && grid->item(row, 0));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                    grid->visualItemRect(grid->item(row, 0)).center());
}

// The Alt+letters that more than one visible, enabled control of `window` answers to (a
// label counts when its buddy is visible and enabled), as "N: &Number:, &Next >".
QStringList MnemonicClashes(QWidget* window);
// The visible, enabled buttons of `window` with no Alt+letter, as their texts; OK, Cancel
// and Help answer to Return, Escape and F1 instead.
QStringList ButtonsWithoutMnemonic(QWidget* window);
// The visible controls of `window` that take the focus but give a screen reader no name.
QStringList UnnamedControls(QWidget* window);
// A picture of `widget` under build/screenshots/`name`.png for a person to look at.
void SaveScreenshot(QWidget* widget, const QString& name);

// Makes `window` the active one, where keys and mnemonics go; the offscreen platform
// activates no window by itself.
inline void Activate(QWidget* window) {
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  // A dialog shown over a running modal sheet becomes the platform's active window but
  // not always the widgets' one.
  if (QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
}

// A key pressed and released on the widget that has the focus, as a user types it.
inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QWidget* focused = QApplication::focusWidget();
  ASSERT_TRUE(focused) << "nothing has the focus";
  QTest::keyClick(focused, key, modifiers);
}

// Runs the event loop until `done` holds or two seconds have passed; a button pressed by
// its Alt+letter clicks only once its pressed look has been shown.
inline bool WaitFor(const std::function<bool()>& done) {
  for (int waited = 0; !done() && waited < 2000; waited += 10) QTest::qWait(10);
  return done();
}

inline QPushButton* SheetButton(QWidget* sheet, const char* name) {
  return sheet->findChild<QPushButton*>(name);
}

// Runs `script` against the modal widget of type T as soon as it is up, while `run`
// (which opens it modally) is going; closes it if the script left it open.
template <typename T>
auto WhileModal(std::function<void(T&)> script, const std::function<int()>& run) {
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    T* modal = dynamic_cast<T*>(QApplication::activeModalWidget());
    if (!modal) {
      ADD_FAILURE() << "no modal window of the expected kind";
      return;
    }
    Activate(modal);
    script(*modal);
    if (modal->isVisible()) {
      ADD_FAILURE() << "the script left the window open";
      static_cast<QDialog&>(*modal).reject();
    }
  });
  timer.start(0);
  return run();
}

}  // namespace faxtest
