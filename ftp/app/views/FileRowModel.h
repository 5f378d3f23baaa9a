#pragma once
// The rows of the folder model's file list as a Qt item model with the four columns Name,
// Size, Type and Information, for every mode of the shared list control. Texts and icons
// are made when a row is drawn, so a folder of many thousand files costs nothing until it
// is looked at; rows a listing adds at the end are announced as inserted, so the view
// keeps its scroll position and selection while the listing streams in.

#include "framework/gui/FileTypeCache.h"
#include "ftp/app/model/FileList.h"

#include <QAbstractTableModel>

#include <string>
#include <unordered_map>

class CFileRowModel : public QAbstractTableModel {
 public:
  static constexpr int kColumnCount = 4;

  explicit CFileRowModel(CFileList& files, QObject* parent = nullptr);
  ~CFileRowModel() override;

  // Follows the file list after the folder model changed it; true when every row was
  // replaced (a new fill or a new order), false when rows were only added or repainted.
  bool Sync();
  // Whether the next Sync replaces every row rather than adding some at the end.
  bool RefillPending() const;
  // File types are learned again (a new folder is shown).
  void ResetFileTypes();

  const CFileList& Files() const { return files_; }
  // The Type column's text: "Folder", "Link to Folder", or the file type's description.
  std::string TypeText(const FileRow& row);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct FileType {
    std::string name;
    int image = -1;
  };
  const FileType& TypeOf(const std::string& fileName);
  QIcon IconOf(const FileRow& row) const;

  CFileList& files_;
  int shownRows_ = 0;
  std::uint64_t shownRevision_ = 0;
  // The icon cache describes a remote name by its extension; the answers are kept here per
  // extension, so that drawing or sorting by type asks it once per type.
  CFileTypeCache typeCache_;
  std::unordered_map<std::string, FileType> types_;
};
