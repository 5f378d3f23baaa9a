#pragma once
// CTipDialog: the Tip of the Day. It opens on the tip after the one shown last; OK (or the
// window's close box) remembers the tip and whether to show tips at start-up, Cancel (Esc)
// remembers nothing.

#include "framework/tips/TipList.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

class CTipDialog : public QDialog {
 public:
  // `productTitle` fills the heading ("Welcome to Orbelink FTP").
  CTipDialog(const TipSource& source, ResTextTable programTexts, const std::string& productTitle,
             QWidget* parent = nullptr);

  bool HasTips() const { return tips_.Count() > 0; }
  // Runs the dialog modally; Rejected at once when there are no tips.
  int Run();

  const CTipList& Tips() const { return tips_; }
  QLabel* TipText() const { return tipText_; }
  QCheckBox* ShowAtStartup() const { return showAtStartup_; }
  QPushButton* NextButton() const { return next_; }
  QPushButton* PreviousButton() const { return previous_; }

  void accept() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowCurrent();

  CTipList tips_;
  QFrame* panel_;
  QLabel* heading_;
  QLabel* label_;
  QLabel* tipText_;
  QCheckBox* showAtStartup_;
  QPushButton* next_;
  QPushButton* previous_;
};
