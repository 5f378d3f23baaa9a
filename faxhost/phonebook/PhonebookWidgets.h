#pragma once
// The phonebook on screen: a grid of a folder's entries and a chooser of folders, each
// driving a plain Qt control that its page owns.

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "faxhost/phonebook/Phonebook.h"

class QComboBox;
class QTableWidget;

namespace faxtide {

class CPhonebookGridClient {
 public:
  virtual ~CPhonebookGridClient() = default;
  virtual void OnRowPicked(const EntryId& entryId) = 0;
  // No row is selected any more (clicked out of the selection, or the table changed).
  virtual void OnSelectionEmptied() = 0;
  virtual bool IsGroupRow(const ContentsRow& row) = 0;
  virtual bool MaySelectRow(const ContentsRow& row) = 0;
  // The fax number column's text for a row; the stored parts as "+1 (617) 555-0100".
  virtual QString NumberShown(const ContentsRow& row);
};

class CPhonebookGrid : public QObject {
 public:
  static constexpr int kStandardColumns = 21000;  // name, fax number, kind

  explicit CPhonebookGrid(CPhonebookGridClient* client);
  bool Bind(QTableWidget* control);
  bool SetPhonebook(CPhonebook* phonebook);
  // Null tags: the column set `columnSetId` names.
  void SetProperties(const std::vector<uint32_t>* tags, int columnSetId);
  // nullopt: no table, the grid is empty.
  void SetTable(std::optional<ContentsTable> table);
  void SetOpenFolder(const EntryId& folder);
  // The sort column and order last used for `folder`.
  void RestoreState(const EntryId& folder, int columnSection, int orderSection);
  // The selected rows' entry ids, top to bottom.
  CEntryIdList SelectedEntries() const;
  QTableWidget* Control() const { return control_; }

 private:
  void OnSelectionChanged();
  void SaveSort(int column, Qt::SortOrder order);

  CPhonebookGridClient* client_;
  CPhonebook* phonebook_ = nullptr;
  QTableWidget* control_ = nullptr;
  std::vector<uint32_t> columns_;
  EntryId folder_;
  int columnSection_ = 0, orderSection_ = 0;
};

class CPhonebookFoldersClient {
 public:
  virtual ~CPhonebookFoldersClient() = default;
  virtual void OnFolderOpened(const EntryId& folder) = 0;
  virtual void OnFolderClosed() = 0;
};

class CPhonebookFolders : public QObject {
 public:
  explicit CPhonebookFolders(CPhonebookFoldersClient* client);
  // With a new row, choosing it makes a new folder that takes new entries.
  void SetNewRow(bool offerNewFolder) { offerNew_ = offerNewFolder; }
  bool Bind(QComboBox* control);
  void SetPhonebook(CPhonebook* phonebook) { phonebook_ = phonebook; }
  // The folder opened last (kept in `section`) is listed first.
  void RestoreState(int section);
  // Lists the folders of `container` (the phonebook's root).
  bool SetContainer(CPhonebookObject* container);
  void Detach();
  void SelectFolder(int index);
  void OpenFolder(int index);
  int FolderCount() const { return static_cast<int>(folders_.size()); }

 private:
  void OnChosen(int index);

  CPhonebookFoldersClient* client_;
  CPhonebook* phonebook_ = nullptr;
  QComboBox* control_ = nullptr;
  bool offerNew_ = false;
  int section_ = 0;
  EntryId lastOpened_;
  std::vector<EntryId> folders_;
  int open_ = -1;
};

std::string HexOf(const EntryId& id);

}  // namespace faxtide
