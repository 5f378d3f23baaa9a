/*
 * Fills two bound controls, a table of entries and a drop-down of folders, and reports what the
 * user does in them to client objects. The folder list keeps folders_ in the same order as the
 * drop-down, so one index serves both, and opening a folder goes through its client. The grid
 * stores the entry id with its cells, so a selection still leads to the right entries after
 * sorting. Both keep state in kProgramStore: the grid its sort for each folder, the list its last
 * folder. Bind comes first, and the folder list needs RestoreState before SetContainer to put the
 * last folder on top.
 */
#include "faxhost/phonebook/PhonebookWidgets.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

#include "faxhost/settings/FaxSettings.h"
#include "faxhost/settings/FaxtideSettings.h"

namespace faxtide {
namespace {

constexpr int kEntryIdRole = Qt::UserRole + 1;

// Country 44, area 20 and local 555 give "+44 (20) 555"; an empty country or area goes together
// with its punctuation.
QString NumberText(const ContentsRow& row) {
  QString country = QString::fromStdString(TextOf(row, kTagCountryCode).value_or(""));
  QString area = QString::fromStdString(TextOf(row, kTagAreaCode).value_or(""));
  QString local = QString::fromStdString(TextOf(row, kTagLocalNumber).value_or(""));
  QString text;
  if (!country.isEmpty()) text += "+" + country + " ";
  if (!area.isEmpty()) text += "(" + area + ") ";
  return text + local;
}

}  // namespace

QString CPhonebookGridClient::NumberShown(const ContentsRow& row) { return NumberText(row); }

namespace {

// A null item, or one that carries no id, gives an empty id.
EntryId IdOf(const QTableWidgetItem* item) {
  QByteArray bytes = item ? item->data(kEntryIdRole).toByteArray() : QByteArray();
  return EntryId(bytes.begin(), bytes.end());
}

}  // namespace

// Two lower-case digits for each byte, so 0A FF becomes "0aff". The text serves as the settings
// key of a folder's sort and as the stored last folder, which RestoreState decodes again.
std::string HexOf(const EntryId& id) {
  return QByteArray(reinterpret_cast<const char*>(id.data()), static_cast<qsizetype>(id.size()))
      .toHex()
      .toStdString();
}

CPhonebookGrid::CPhonebookGrid(CPhonebookGridClient* client) : client_(client) {}

// Each call adds its own connections, so bind a control once.
bool CPhonebookGrid::Bind(QTableWidget* control) {
  if (!control) return false;
  control_ = control;
  control_->setSelectionBehavior(QAbstractItemView::SelectRows);
  control_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  control_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  control_->verticalHeader()->hide();
  control_->setWordWrap(false);
  // A clipped number reads as another number; the columns follow their contents, also
  // when the sort column moves.
  control_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  control_->horizontalHeader()->setStretchLastSection(true);
  control_->horizontalHeader()->setSortIndicatorShown(true);
  connect(control_, &QTableWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
  connect(control_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
          [this](int column, Qt::SortOrder order) { SaveSort(column, order); });
  return true;
}

bool CPhonebookGrid::SetPhonebook(CPhonebook* phonebook) {
  phonebook_ = phonebook;
  return phonebook != nullptr;
}

// A tag without a title of its own is headed by its hex value: kTagAreaCode shows as "6620001e".
// With no control bound the tags are still kept, but no headers are set.
void CPhonebookGrid::SetProperties(const std::vector<uint32_t>* tags, int /*columnSetId*/) {
  // Only the standard column set exists; a tag list replaces it.
  columns_ = tags ? *tags
                  : std::vector<uint32_t>{kTagDisplayName, kTagLocalNumber, kTagObjectType};
  if (!control_) return;
  control_->setColumnCount(static_cast<int>(columns_.size()));
  QStringList titles;
  for (uint32_t tag : columns_)
    titles << (tag == kTagDisplayName   ? "Name"
               : tag == kTagLocalNumber ? "Fax Number"
               : tag == kTagObjectType  ? "Kind"
                                        : QString::number(tag, 16));
  control_->setHorizontalHeaderLabels(titles);
}

void CPhonebookGrid::SetTable(std::optional<ContentsTable> table) {
  if (!control_) return;
  if (columns_.empty()) SetProperties(nullptr, kStandardColumns);
  // Sorting stays off while the rows are filled. Otherwise setting the cell in the sort column
  // could move the row at once, and the remaining cells for r would land in another entry's row.
  control_->setSortingEnabled(false);
  control_->clearContents();
  control_->setRowCount(0);
  if (!table) return;
  control_->setRowCount(static_cast<int>(table->size()));
  for (int r = 0; r < static_cast<int>(table->size()); ++r) {
    const ContentsRow& row = (*table)[static_cast<size_t>(r)];
    const Property* id = FindTag(row, kTagEntryId);
    QByteArray idBytes;
    if (id)
      if (const auto* bytes = std::get_if<EntryId>(&id->value))
        idBytes = QByteArray(reinterpret_cast<const char*>(bytes->data()),
                             static_cast<qsizetype>(bytes->size()));
    bool group = client_->IsGroupRow(row);
    bool selectable = client_->MaySelectRow(row);
    for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
      uint32_t tag = columns_[static_cast<size_t>(c)];
      QString text = tag == kTagLocalNumber ? client_->NumberShown(row)
                     : tag == kTagObjectType
                         ? (group ? "Group" : "Person")
                         : QString::fromStdString(TextOf(row, tag).value_or(""));
      auto* item = new QTableWidgetItem(text);
      // The id goes on each cell of the row, so column 0 is enough to identify the entry whatever
      // the columns are.
      item->setData(kEntryIdRole, idBytes);
      if (group) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
      }
      // The row stays visible but cannot become a recipient.
      if (!selectable) item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
      control_->setItem(r, c, item);
    }
  }
  // Turning sorting on sorts the new rows at once by the header's current column and order.
  control_->setSortingEnabled(true);
}

void CPhonebookGrid::SetOpenFolder(const EntryId& folder) { folder_ = folder; }

// Set the columns first: the saved column is checked against the control's column count. With
// three columns a saved 5 falls back to 0, as does text that is no number.
void CPhonebookGrid::RestoreState(const EntryId& folder, int columnSection, int orderSection) {
  RegisterFaxtideSettings();
  folder_ = folder;
  columnSection_ = columnSection;
  orderSection_ = orderSection;
  if (!control_) return;
  std::string key = HexOf(folder);
  auto column = ReadNamedSetting(kProgramStore, columnSection, key);
  auto order = ReadNamedSetting(kProgramStore, orderSection, key);
  int c = column ? QString::fromStdString(*column).toInt() : 0;
  if (c < 0 || c >= control_->columnCount()) c = 0;
  // Keeps the restored sort from coming back through SaveSort as if the user had chosen it.
  QSignalBlocker quiet(control_->horizontalHeader());
  // Only the exact word "descending" reverses the order; a missing or different value sorts
  // ascending.
  control_->sortItems(c, order && *order == "descending" ? Qt::DescendingOrder : Qt::AscendingOrder);
  control_->horizontalHeader()->setSortIndicator(
      c, order && *order == "descending" ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void CPhonebookGrid::SaveSort(int column, Qt::SortOrder order) {
  // A section of 0 means that no sort is stored, so header changes before RestoreState has
  // supplied both sections write nothing.
  if (!columnSection_ || !orderSection_) return;
  std::string key = HexOf(folder_);
  WriteNamedSetting(kProgramStore, columnSection_, key, std::to_string(column));
  WriteNamedSetting(kProgramStore, orderSection_, key,
                    order == Qt::DescendingOrder ? "descending" : "ascending");
}

// Ids come in the order shown, not in the order picked.
CEntryIdList CPhonebookGrid::SelectedEntries() const {
  CEntryIdList ids;
  if (!control_) return ids;
  for (int r = 0; r < control_->rowCount(); ++r) {
    QTableWidgetItem* item = control_->item(r, 0);
    if (item && item->isSelected()) ids.push_back(IdOf(item));
  }
  return ids;
}

// The current row is reported if it is selected, else the topmost selected one. With rows 2 and 5
// picked, taking out row 5 reports row 2.
void CPhonebookGrid::OnSelectionChanged() {
  QTableWidgetItem* current = control_->currentItem();
  int row = current && current->isSelected() ? current->row() : -1;
  // A row just taken out of the selection is no recipient any more; one that still is
  // becomes the pick, so that the page never names someone the fax will not go to.
  for (int r = 0; row < 0 && r < control_->rowCount(); ++r)
    if (QTableWidgetItem* item = control_->item(r, 0); item && item->isSelected()) row = r;
  if (row < 0) {
    client_->OnSelectionEmptied();
    return;
  }
  EntryId id = IdOf(control_->item(row, 0));
  if (!id.empty()) client_->OnRowPicked(id);
}

CPhonebookFolders::CPhonebookFolders(CPhonebookFoldersClient* client) : client_(client) {}

bool CPhonebookFolders::Bind(QComboBox* control) {
  if (!control) return false;
  control_ = control;
  connect(control_, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { OnChosen(index); });
  return true;
}

// Only notes the stored folder; SetContainer uses it when it orders the list.
void CPhonebookFolders::RestoreState(int section) {
  RegisterFaxtideSettings();
  section_ = section;
  auto last = ReadNamedSetting(kProgramStore, section, "LastFolder");
  QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(last.value_or("")));
  lastOpened_.assign(bytes.begin(), bytes.end());
}

// Contents are read before the old list is cleared, so a container without rows to give leaves the
// list as it was. The container is not kept after the call.
bool CPhonebookFolders::SetContainer(CPhonebookObject* container) {
  if (!container || !control_) return false;
  std::optional<ContentsTable> rows = container->Contents();
  if (!rows) return false;
  folders_.clear();
  QStringList names;
  for (const ContentsRow& row : *rows) {
    const Property* id = FindTag(row, kTagEntryId);
    const auto* bytes = id ? std::get_if<EntryId>(&id->value) : nullptr;
    if (!bytes) continue;
    QString name = QString::fromStdString(TextOf(row, kTagDisplayName).value_or(""));
    // The last folder moves to the front in both lists alike: A, B, C with B last opened becomes
    // B, A, C.
    if (*bytes == lastOpened_) {
      folders_.insert(folders_.begin(), *bytes);
      names.prepend(name);
    } else {
      folders_.push_back(*bytes);
      names.append(name);
    }
  }
  QSignalBlocker quiet(control_);
  control_->clear();
  control_->addItems(names);
  // This item has no entry in folders_, so its index equals FolderCount(), which is how OnChosen
  // knows it.
  if (offerNew_) control_->addItem("<New Folder>");
  return true;
}

// The client is not told that the open folder closed.
void CPhonebookFolders::Detach() {
  folders_.clear();
  open_ = -1;
  if (control_) control_->clear();
}

// Moves only the displayed choice; OpenFolder does the opening.
void CPhonebookFolders::SelectFolder(int index) {
  if (control_ && index >= 0 && index < FolderCount()) {
    QSignalBlocker quiet(control_);
    control_->setCurrentIndex(index);
  }
}

// The client hears of the old folder closing before the new one opens. Choosing the open folder
// again does nothing, so its table is not loaded twice.
void CPhonebookFolders::OpenFolder(int index) {
  if (index < 0 || index >= FolderCount() || index == open_) return;
  if (open_ >= 0) client_->OnFolderClosed();
  open_ = index;
  const EntryId& folder = folders_[static_cast<size_t>(index)];
  if (section_) WriteNamedSetting(kProgramStore, section_, "LastFolder", HexOf(folder));
  client_->OnFolderOpened(folder);
}

void CPhonebookFolders::OnChosen(int index) {
  // Without a phonebook the extra item falls through to OpenFolder, which rejects its index as out
  // of range.
  if (offerNew_ && index == FolderCount() && phonebook_) {
    EntryId created = phonebook_->CreateFolder("New Folder", kFolderAllowsNewEntries);
    std::unique_ptr<CPhonebookObject> root = phonebook_->OpenEntry({}, kIidContainer);
    if (created.empty() || !root || !SetContainer(root.get())) return;
    // The list was rebuilt, so the open folder's old index means nothing now.
    if (open_ >= 0) client_->OnFolderClosed();
    // Without this reset OpenFolder would close the folder a second time, or return early if the
    // new folder landed on the old index.
    open_ = -1;
    for (int i = 0; i < FolderCount(); ++i)
      if (folders_[static_cast<size_t>(i)] == created) {
        // The new folder's place depends on the rebuilt list, so it is found by id.
        SelectFolder(i);
        index = i;
      }
  }
  OpenFolder(index);
}

}  // namespace faxtide
