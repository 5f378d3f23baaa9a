#pragma once
// The find dialog of a text view: find only, no replace. It is window-modal, so the user
// cannot change the text and search it at once, while lines still arrive.

#include "framework/textview/TextFind.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace framework {

class CFindDialog : public QDialog {
  Q_OBJECT

 public:
  CFindDialog(QWidget* parent, const FindOptions& options);
  FindOptions Options() const;

  QLineEdit* TextEdit() const { return text_; }
  QCheckBox* WholeWordBox() const { return wholeWord_; }
  QCheckBox* MatchCaseBox() const { return matchCase_; }
  QRadioButton* UpButton() const { return up_; }
  QRadioButton* DownButton() const { return down_; }
  QPushButton* FindButton() const { return find_; }

 private:
  QLineEdit* text_;
  QCheckBox* wholeWord_;
  QCheckBox* matchCase_;
  QRadioButton* up_;
  QRadioButton* down_;
  QPushButton* find_;
};

}  // namespace framework
