/*
 * Presents a CFileList as table cells. The model keeps its own row count and revision, and Sync
 * compares them with the live list to announce either a reset or rows added at the end. Between
 * those calls the cells are read straight from the live rows. Type texts and file icons both come
 * through TypeOf, which keeps one answer per extension until ResetFileTypes. The list in turn
 * holds a callback into this model, set in the constructor and replaced in the destructor, so the
 * list must outlive the model.
 */
#include "ftp/app/views/FileRowModel.h"

#include "framework/text/AsciiCase.h"
#include "ftp/app/itemcommands/ItemProperties.h"
#include "ftp/app/views/FolderImages.h"

#include <QApplication>
#include <QString>
#include <QStyle>

namespace {

// The last dot decides: "a.tar.GZ" gives "gz". A name with no dot, one whose single dot comes
// first (".profile") and one ending in a dot all give the empty key, so they share one entry in
// types_.
std::string ExtensionKey(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return {};
  std::string key = name.substr(dot + 1);
  for (char& c : key) c = AsciiLower(c);
  return key;
}

}  // namespace

CFileRowModel::CFileRowModel(CFileList& files, QObject* parent)
    : QAbstractTableModel(parent), files_(files), shownRevision_(files.Revision()) {
  // List image indexes 0 to 4 are the folder pictures, file types come after them.
  for (int image = kImageListed; image <= kImageInaccessible; ++image) typeCache_.AddFixedImage(FolderImage(image));
  // IconOf passes a folder row's image to the cache as an index, so the pictures above must go in
  // before any file type and in index order.
  typeCache_.MarkFixed();
  files_.SetTypeNamer([this](const FileRow& row) { return TypeText(row); });
  // Rows already in the list count as shown, so the first Sync doesn't announce them as inserted.
  shownRows_ = static_cast<int>(files_.Rows().size());
}

// The namer set in the constructor captures `this`; left in place, the list would call into a
// destroyed model.
CFileRowModel::~CFileRowModel() { files_.SetTypeNamer(DefaultTypeText); }

// A shorter list counts as a refill even at the same revision, because Sync can otherwise only
// append. With 10 rows shown and the revision unchanged, 7 rows mean a reset and 12 an insertion.
bool CFileRowModel::RefillPending() const {
  return files_.Revision() != shownRevision_ || static_cast<int>(files_.Rows().size()) < shownRows_;
}

bool CFileRowModel::Sync() {
  const int rows = static_cast<int>(files_.Rows().size());
  if (RefillPending()) {
    beginResetModel();
    // Revision and count change between the begin and end calls, so views see the old row count
    // before the reset and the new one after it.
    shownRevision_ = files_.Revision();
    shownRows_ = rows;
    endResetModel();
    return true;
  }
  if (rows > shownRows_) {
    // Both row numbers are inclusive: going from 10 rows to 13 inserts rows 10 to 12.
    beginInsertRows(QModelIndex(), shownRows_, rows - 1);
    shownRows_ = rows;
    endInsertRows();
  } else if (rows > 0) {
    // Same rows, changed pictures (a folder found inaccessible).
    emit dataChanged(index(0, 0), index(rows - 1, kColumnCount - 1));
  }
  return false;
}

// Both caches are emptied together, since the entries in types_ hold image indexes handed out by
// typeCache_.
void CFileRowModel::ResetFileTypes() {
  typeCache_.Reset();
  types_.clear();
}

// The first file name seen with an extension settles the type for all others with it. The returned
// reference survives later insertions, as unordered_map doesn't move its elements, but not
// ResetFileTypes.
const CFileRowModel::FileType& CFileRowModel::TypeOf(const std::string& fileName) {
  const std::string key = ExtensionKey(fileName);
  auto found = types_.find(key);
  if (found != types_.end()) return found->second;
  const FileTypeInfo info = typeCache_.GetFileTypeInfo(fileName);
  return types_.emplace(key, FileType{info.typeName, info.imageIndex}).first->second;
}

std::string CFileRowModel::TypeText(const FileRow& row) {
  // Tested before IsFolder, so that a link which also counts as a folder keeps its own text.
  if (row.image == kImageLink) return "Link to Folder";
  if (row.IsFolder()) return "Folder";
  return TypeOf(row.name).name;
}

QIcon CFileRowModel::IconOf(const FileRow& row) const {
  if (row.IsFolder()) return typeCache_.Icon(row.image);
  // Drawing learns file types as rows come into sight; the cache only grows.
  auto& self = const_cast<CFileRowModel&>(*this);
  const QIcon icon = typeCache_.Icon(self.TypeOf(row.name).image);
  // A desktop without an icon theme still gets a picture of a file.
  return icon.isNull() ? QApplication::style()->standardIcon(QStyle::SP_FileIcon) : icon;
}

int CFileRowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }

int CFileRowModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant CFileRowModel::data(const QModelIndex& index, int role) const {
  // Rows beyond shownRows_ may already be in the list but have not been announced to the views
  // yet.
  if (!index.isValid() || index.row() >= shownRows_) return {};
  const FileRow& row = files_.Rows()[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      switch (static_cast<ListColumn>(index.column())) {
        case ListColumn::Name: return QString::fromStdString(row.name);
        case ListColumn::Size:
          // Under a kilobyte the rounded figure says "1KB" for a file of a few bytes.
          if (!row.IsFolder() && !row.sizeText.empty() && row.size >= 0 && row.size < 1024) {
            return QString::fromStdString(ExactSizeText(row.size));
          }
          return QString::fromStdString(row.sizeText);
        // TypeText may add an entry to types_, hence the cast in this const method.
        case ListColumn::Type: return QString::fromStdString(const_cast<CFileRowModel*>(this)->TypeText(row));
        case ListColumn::Information: return QString::fromStdString(row.info);
      }
      return {};
    case Qt::ToolTipRole:
      return index.column() == 0 ? QVariant(QString::fromStdString(row.name)) : QVariant();
    case Qt::DecorationRole:
      return index.column() == 0 ? QVariant(IconOf(row)) : QVariant();
    case Qt::TextAlignmentRole:
      return index.column() == static_cast<int>(ListColumn::Size) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                                  : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant CFileRowModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  // The titles must stay in the order of ListColumn's values, because data() casts the column
  // number to that enum.
  static const char* const kTitles[kColumnCount] = {"Name", "Size", "Type", "Information"};
  if (section < 0 || section >= kColumnCount) return {};
  if (role == Qt::DisplayRole) return QString::fromLatin1(kTitles[section]);
  if (role == Qt::TextAlignmentRole) {
    return section == static_cast<int>(ListColumn::Size) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                          : int(Qt::AlignLeft | Qt::AlignVCenter);
  }
  return {};
}

Qt::ItemFlags CFileRowModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  // Files can be dragged out of the list; folders stay behind.
  const auto row = static_cast<std::size_t>(index.row());
  if (row < files_.Rows().size() && !files_.Rows()[row].IsFolder()) return flags | Qt::ItemIsDragEnabled;
  return flags;
}
