#pragma once
// The rows of the file list: one per child folder and per file of the folder shown, with
// the sort order and the find function of the list.

#include "ftp/app/model/FolderTree.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Row images: 0 to 4 are the folder images of the tree; every file is kRowFile.
inline constexpr int kRowFile = 5;

enum class ListColumn : int { Name = 0, Size = 1, Type = 2, Information = 3 };

struct FileRow {
  int image = kRowFile;
  std::string name;
  std::string sizeText;  // files only
  std::int64_t size = 0;
  std::string info;
  // The listing line stays with the model's records (FolderNode, FileNode); rows are many
  // and are rebuilt at every fill.
  NodeId folder = kNoNode;  // the tree item of a folder row
  bool selected = false;

  bool IsFolder() const { return image < kRowFile; }
};

struct FindOptions {
  bool down = true;
  bool matchCase = false;
  bool wholeWord = false;
};

class CFileList {
 public:
  // The Type column's text of a row; the view supplies the one it shows.
  using TypeNamer = std::function<std::string(const FileRow&)>;

  CFileList();

  // Rows change only through the calls below, so that the selection counts stay true.
  const std::vector<FileRow>& Rows() const { return rows_; }
  void Clear();
  void Add(FileRow row);
  void SetImage(std::size_t row, int image);

  // Kept as the selection changes: the tool bar asks for them several times a second, and
  // a folder may have a million rows.
  std::int64_t SelectedFiles() const { return selectedFiles_; }
  std::int64_t SelectedFolders() const { return selectedFolders_; }
  void SetSelected(std::size_t row, bool selected);
  void ClearSelection();
  // Rises whenever the rows are emptied or reordered, so that a view following the list
  // can tell rows added at the end (a listing streaming in) from a new fill.
  std::uint64_t Revision() const { return revision_; }
  std::optional<std::size_t> IndexOf(std::string_view name) const;

  ListColumn SortColumn() const { return sortColumn_; }
  void SetSortColumn(ListColumn column) { sortColumn_ = column; }
  // Folders first; then by size (column Size) or by the column's text without regard to
  // case. The focused row stays focused.
  void Sort(ListColumn column);
  void SetTypeNamer(TypeNamer namer) { typeNamer_ = std::move(namer); }
  std::string TypeText(const FileRow& row) const { return typeNamer_(row); }

  std::optional<std::size_t> Focused() const { return focused_; }
  void SetFocused(std::optional<std::size_t> row) { focused_ = row; }
  // Selects only `row` and focuses it.
  void SelectOnly(std::size_t row);

  // Find from the dialog: keeps the text and options and searches from the beginning.
  std::optional<std::size_t> Find(std::string text, FindOptions options);
  // Find Next: searches on from the focused row with the last text and options.
  std::optional<std::size_t> FindNext();
  const std::string& FindText() const { return findText_; }
  const FindOptions& LastFindOptions() const { return findOptions_; }

 private:
  std::optional<std::size_t> Search(bool fromBeginning);

  void Count(const FileRow& row, int delta);

  std::vector<FileRow> rows_;
  std::int64_t selectedFiles_ = 0;
  std::int64_t selectedFolders_ = 0;
  std::uint64_t revision_ = 0;
  ListColumn sortColumn_ = ListColumn::Name;
  TypeNamer typeNamer_;
  std::optional<std::size_t> focused_;
  std::string findText_;
  FindOptions findOptions_;
  bool searchFromBeginning_ = true;
};

// "Folder", "Link to Folder", or for a file "<EXT> File" (plain "File" without extension).
std::string DefaultTypeText(const FileRow& row);
