#pragma once
// The recipient page: a name and number typed (the number behind the dialing prefix, or
// in three fields), or entries picked in the phonebook's folder chooser and grid.

#include <memory>
#include <string>

#include "faxhost/phonebook/PhonebookWidgets.h"
#include "faxwizard/FaxPage.h"
#include "faxwizard/FinishRule.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace pagewing {

class CPrefixEdit;

class CPageOne : public CFaxPage,
                 private faxtide::CPhonebookGridClient,
                 private faxtide::CPhonebookFoldersClient {
 public:
  CPageOne();
  ~CPageOne() override;

  void SetPhonebook(faxtide::CPhonebook* phonebook) { phonebook_ = phonebook; }
  bool OnNextPressed() override;

  // Fields read from the controls.
  void ReadControls();
  RecipientFields Fields() const;
  int Kind() const { return kind_; }
  bool SplitMode() const { return splitMode_; }
  const std::string& To() const { return to_; }
  const std::string& Number() const { return number_; }
  const std::string& Prefix() const { return prefix_; }
  // The number shown in the summary, prefix included.
  std::string ShownNumber() const;
  // The number handed to the fax program: composed in split mode, else without prefix.
  std::string NumberToSend() const;
  faxtide::CEntryIdList PickedEntries() const;
  // Whether a typed recipient goes into the open folder, and doing it.
  bool WillAddToPhonebook() const;
  bool AddTypedToPhonebook();

  // A typed number that no modem can dial, or longer than the fax program keeps, is
  // refused before it reaches the fax program: whether the page may be left with it, and
  // telling the user why (focus on the number).
  bool NumberAcceptable();
  void ReportNumberProblem();

  // The dialing set-up command.
  void OnDialingSetup();

  QLineEdit* ToEdit() const { return toEdit_; }
  CPrefixEdit* NumberEdit() const { return numberEdit_; }
  QLineEdit* LocalEdit() const { return localEdit_; }
  QCheckBox* AddBox() const { return addBox_; }
  QTableWidget* Grid() const { return gridControl_; }

 protected:
  void OnSetUp() override;

 private:
  void OnRowPicked(const faxtide::EntryId& entryId) override;
  void OnSelectionEmptied() override;
  bool IsGroupRow(const faxtide::ContentsRow& row) override;
  bool MaySelectRow(const faxtide::ContentsRow& row) override;
  QString NumberShown(const faxtide::ContentsRow& row) override;
  void OnFolderOpened(const faxtide::EntryId& folder) override;
  void OnFolderClosed() override;

  void OnUserEdit();
  void ApplyAddRule();
  bool AddingAllowed() const;
  void WriteControls();
  void WriteNumber();
  // What a pick of a person writes into the number field, prefix aside.
  std::string PickedNumber(faxtide::CPhonebookObject& person) const;
  // Empty, or why the typed number cannot go.
  QString NumberProblem();

  faxtide::CPhonebook* phonebook_ = nullptr;
  std::unique_ptr<faxtide::CPhonebookGrid> grid_;
  std::unique_ptr<faxtide::CPhonebookFolders> folders_;
  std::unique_ptr<faxtide::CPhonebookObject> openFolder_;
  bool splitMode_ = false;
  int16_t prefixActive_ = 0;
  std::string prefix_;
  int kind_ = kTypedRecipient;
  bool busy_ = false;
  std::string to_, number_, country_, area_, local_;
  bool addToPhonebook_ = false;

  QLineEdit* toEdit_;
  QLabel* numberLabel_;
  CPrefixEdit* numberEdit_;
  QLineEdit *countryEdit_, *areaEdit_, *localEdit_;
  QComboBox* folderCombo_;
  QTableWidget* gridControl_;
  QCheckBox* addBox_;
};

}  // namespace pagewing
