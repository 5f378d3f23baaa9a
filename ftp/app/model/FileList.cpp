/*
 * Holds the rows of the file list and keeps selection counts, sort order, focus and search
 * position in step with them. Each change of a row's selection or image passes through Count or
 * resets the counts, so the totals need no walk over the rows. Sort builds keys, orders row
 * numbers and then moves the rows; the focus is a row number and is translated along with them. A
 * search that finds a row makes it the selected and focused one, from which the next search
 * continues.
 */
#include "ftp/app/model/FileList.h"

#include "framework/text/AsciiCase.h"

#include <algorithm>
#include <numeric>

namespace {

// Only this many bytes of a text take part in sorting. Rows that agree in them keep their previous
// order, as the sort is stable.
constexpr std::size_t kMaxSortText = 254;


// ASCII letters and digits only: an underscore or a byte of a non-ASCII character ends a word.
bool IsWordChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string Folded(std::string_view text, char (*fold)(char)) {
  std::string out(text);
  for (char& c : out) c = fold(c);
  return out;
}

// A hit inside a longer word does not end the whole-word search. For "cat" in "concat cat.txt" the
// hit at 3 follows an n and fails; the one at 7 stands between a space and a dot and matches.
// `text` must not be empty, which Search ensures.
bool NameMatches(std::string_view name, std::string_view text, bool wholeWord) {
  for (std::size_t at = name.find(text); at != std::string_view::npos; at = name.find(text, at + 1)) {
    if (!wholeWord) return true;
    const bool startOk = at == 0 || !IsWordChar(name[at - 1]);
    const std::size_t end = at + text.size();
    const bool endOk = end >= name.size() || !IsWordChar(name[end]);
    if (startOk && endOk) return true;
  }
  return false;
}

}  // namespace

std::string DefaultTypeText(const FileRow& row) {
  if (row.image == kImageLink) return "Link to Folder";
  if (row.IsFolder()) return "Folder";
  const std::size_t dot = row.name.rfind('.');
  // A dot at the start or end makes no extension: ".profile" and "notes." are both "File", while
  // "a.tar.gz" is "GZ File".
  if (dot == std::string::npos || dot == 0 || dot + 1 == row.name.size()) return "File";
  return Folded(std::string_view(row.name).substr(dot + 1), AsciiUpper) + " File";
}

CFileList::CFileList() : typeNamer_(DefaultTypeText) {}

void CFileList::Clear() {
  ++revision_;
  rows_.clear();
  selectedFiles_ = 0;
  selectedFolders_ = 0;
  focused_.reset();
  searchFromBeginning_ = true;
}

void CFileList::Count(const FileRow& row, int delta) {
  if (!row.selected) return;
  (row.IsFolder() ? selectedFolders_ : selectedFiles_) += delta;
}

// The revision stays as it is, which tells a view that rows were only added at the end.
void CFileList::Add(FileRow row) {
  Count(row, +1);
  rows_.push_back(std::move(row));
}

// The image decides whether a row is a folder or a file, so a selected row may have to move from
// one count to the other.
void CFileList::SetImage(std::size_t row, int image) {
  if (row >= rows_.size()) return;
  Count(rows_[row], -1);
  rows_[row].image = image;
  Count(rows_[row], +1);
}

void CFileList::SetSelected(std::size_t row, bool selected) {
  if (row >= rows_.size() || rows_[row].selected == selected) return;
  // A row counts while it is selected: taken off before, put on after.
  Count(rows_[row], -1);
  rows_[row].selected = selected;
  Count(rows_[row], +1);
}

void CFileList::ClearSelection() {
  if (selectedFiles_ + selectedFolders_ == 0) return;
  for (FileRow& row : rows_) row.selected = false;
  selectedFiles_ = 0;
  selectedFolders_ = 0;
}

std::optional<std::size_t> CFileList::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].name == name) return i;
  }
  return std::nullopt;
}

void CFileList::Sort(ListColumn column) {
  sortColumn_ = column;
  ++revision_;
  struct Key {
    bool isFile;
    std::int64_t number;  // -1 unless sorting by size
    std::string_view text;
  };
  // The folded texts of all rows live in one buffer, so that comparing is a plain byte
  // comparison and building the keys costs one allocation.
  std::string folded;
  // Offsets and not views, because `folded` can still grow and move its memory: the reserved size
  // is worked out for names only.
  std::vector<std::pair<std::size_t, std::size_t>> spans(rows_.size());
  if (column != ListColumn::Size) {
    std::size_t total = 0;
    if (column == ListColumn::Name) {
      for (const FileRow& row : rows_) total += std::min(row.name.size(), kMaxSortText);
    }
    folded.reserve(total);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const FileRow& row = rows_[i];
      const std::string typeText = column == ListColumn::Type ? TypeText(row) : std::string();
      const std::string_view text =
          column == ListColumn::Name ? std::string_view(row.name)
          : column == ListColumn::Type ? std::string_view(typeText) : std::string_view(row.info);
      const std::string_view cut = text.substr(0, kMaxSortText);
      spans[i] = {folded.size(), cut.size()};
      for (char c : cut) folded += AsciiLower(c);
    }
  }
  std::vector<Key> keys;
  keys.reserve(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const FileRow& row = rows_[i];
    Key key{!row.IsFolder(), -1, {}};
    if (column == ListColumn::Size) {
      key.number = row.size;
    } else {
      key.text = std::string_view(folded).substr(spans[i].first, spans[i].second);
    }
    keys.push_back(key);
  }
  std::vector<std::size_t> order(rows_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const auto before = [&keys](std::size_t a, std::size_t b) {
    const Key& x = keys[a];
    const Key& y = keys[b];
    if (x.isFile != y.isFile) return !x.isFile;
    // Without a size sort both numbers are -1 and the texts decide.
    if (x.number != -1 || y.number != -1) return x.number < y.number;
    return x.text < y.text;
  };
  // Servers often send their listings in name order already; then the rows stay put.
  if (std::is_sorted(order.begin(), order.end(), before)) return;
  std::stable_sort(order.begin(), order.end(), before);
  // The focus is translated before the moving loop, which overwrites `order`. Selection needs no
  // such step, as it travels inside the rows.
  std::optional<std::size_t> focused;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (focused_ && order[i] == *focused_) focused = i;
  }
  // The rows move into their places along the cycles of the order, so that a large folder
  // is never held twice.
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (order[start] == start) continue;
    FileRow held = std::move(rows_[start]);
    std::size_t at = start;
    while (order[at] != start) {
      const std::size_t from = order[at];
      rows_[at] = std::move(rows_[from]);
      order[at] = at;
      at = from;
    }
    rows_[at] = std::move(held);
    order[at] = at;
  }
  focused_ = focused;
}

// A row beyond the end still clears the selection but leaves the focus where it was.
void CFileList::SelectOnly(std::size_t row) {
  ClearSelection();
  if (row >= rows_.size()) return;
  SetSelected(row, true);
  focused_ = row;
}

std::optional<std::size_t> CFileList::Find(std::string text, FindOptions options) {
  findText_ = std::move(text);
  findOptions_ = options;
  return Search(true);
}

std::optional<std::size_t> CFileList::FindNext() { return Search(searchFromBeginning_ || !focused_); }

std::optional<std::size_t> CFileList::Search(bool fromBeginning) {
  searchFromBeginning_ = false;
  if (rows_.empty() || findText_.empty()) return std::nullopt;
  const std::string wanted = findOptions_.matchCase ? findText_ : Folded(findText_, AsciiUpper);
  const auto count = static_cast<std::ptrdiff_t>(rows_.size());
  std::ptrdiff_t at;
  const std::ptrdiff_t step = findOptions_.down ? 1 : -1;
  if (fromBeginning) {
    at = findOptions_.down ? 0 : count - 1;
  } else {
    // The focus is set here: FindNext asks for a search from the beginning when there is none.
    at = static_cast<std::ptrdiff_t>(*focused_) + step;
  }
  // The index is signed so that an upward search can end at -1. The search does not wrap around,
  // and without a hit selection and focus stay unchanged.
  for (; at >= 0 && at < count; at += step) {
    const std::string& name = rows_[static_cast<std::size_t>(at)].name;
    const bool found = findOptions_.matchCase ? NameMatches(name, wanted, findOptions_.wholeWord)
                                              : NameMatches(Folded(name, AsciiUpper), wanted, findOptions_.wholeWord);
    if (found) {
      SelectOnly(static_cast<std::size_t>(at));
      return static_cast<std::size_t>(at);
    }
  }
  return std::nullopt;
}
