/*
 * Declares the page whose subject and message getters return what ReadControls last copied, while
 * the cover getters read the controls directly.
 */
#pragma once
// The subject, the cover page and its message.

#include <string>
#include <vector>

#include "faxwizard/FaxPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace pagewing {

class CPageTwo : public CFaxPage {
 public:
  CPageTwo();

  void ReadControls();
  bool Shown() const { return IsSetUp(); }
  bool CoverChecked() const;
  const std::string& Subject() const { return subject_; }
  const std::string& Message() const { return message_; }
  int CoverIndex() const;
  const std::vector<std::string>& CoverPageList() const { return coverPageList_; }

  QLineEdit* SubjectEdit() const { return subjectEdit_; }
  QCheckBox* CoverBox() const { return coverBox_; }
  QComboBox* CoverCombo() const { return coverCombo_; }
  QPlainTextEdit* MessageEdit() const { return messageEdit_; }

 protected:
  void OnSetUp() override;

 private:
  void OnCoverClicked(bool checked);

  std::string subject_, message_;
  // Parallel to the entries of coverCombo_, so CoverIndex can be used to look up a name here;
  // entry 0 is the quick cover page.
  std::vector<std::string> coverPageList_;
  // Set when the settings gave no list, cleared after the user is warned.
  bool coverListMissing_ = false;
  QLineEdit* subjectEdit_;
  QCheckBox* coverBox_;
  QComboBox* coverCombo_;
  QPlainTextEdit* messageEdit_;
};

}  // namespace pagewing
