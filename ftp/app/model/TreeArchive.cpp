#include "ftp/app/model/TreeArchive.h"

#include <cstdint>
#include <limits>

namespace {

constexpr std::uint32_t kExpandedBit = 0x20;
constexpr std::size_t kMaxCount = 0xFFFF;
// The fewest bytes one stored folder and one stored file take; a count that promises more
// entries than the bytes left could hold is refused before anything is read.
constexpr std::size_t kMinFolderBytes = 1 + 1 + 4 + 1 + 1 + 2 + 4 + 2 + 2;
constexpr std::size_t kMinFileBytes = 1 + 1 + 4 + 1;

bool FitsStoredSize(std::int64_t size) { return size >= 0 && size <= std::numeric_limits<std::int32_t>::max(); }

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  void U16(std::uint16_t v) {
    out_ += static_cast<char>(v & 0xFF);
    out_ += static_cast<char>(v >> 8);
  }
  void U32(std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out_ += static_cast<char>((v >> shift) & 0xFF);
  }
  void Text(std::string_view text) {
    if (text.size() < 255) {
      out_ += static_cast<char>(text.size());
    } else if (text.size() < 0xFFFF) {
      out_ += static_cast<char>(0xFF);
      U16(static_cast<std::uint16_t>(text.size()));
    } else {
      out_ += static_cast<char>(0xFF);
      U16(0xFFFF);
      U32(static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), 0xFFFFFFFF)));
      text = text.substr(0, 0xFFFFFFFF);
    }
    out_.append(text);
  }

 private:
  std::string& out_;
};

class Reader {
 public:
  Reader(std::string_view data, std::size_t offset) : data_(data), pos_(offset) {}
  std::size_t Position() const { return pos_; }
  std::size_t Left() const { return data_.size() - pos_; }
  bool U8(std::uint8_t& v) {
    if (Left() < 1) return false;
    v = static_cast<std::uint8_t>(data_[pos_++]);
    return true;
  }
  bool U16(std::uint16_t& v) {
    if (Left() < 2) return false;
    v = static_cast<std::uint16_t>(Byte(0) | (Byte(1) << 8));
    pos_ += 2;
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (Left() < 4) return false;
    v = Byte(0) | (Byte(1) << 8) | (Byte(2) << 16) | (static_cast<std::uint32_t>(Byte(3)) << 24);
    pos_ += 4;
    return true;
  }
  bool Text(std::string& text) {
    std::uint8_t shortLength = 0;
    if (!U8(shortLength)) return false;
    std::size_t length = shortLength;
    if (shortLength == 0xFF) {
      std::uint16_t mid = 0;
      if (!U16(mid)) return false;
      length = mid;
      if (mid == 0xFFFF) {
        std::uint32_t full = 0;
        if (!U32(full)) return false;
        length = full;
      }
    }
    if (length > Left()) return false;
    text.assign(data_.substr(pos_, length));
    pos_ += length;
    return true;
  }

 private:
  std::uint32_t Byte(std::size_t i) const { return static_cast<std::uint8_t>(data_[pos_ + i]); }
  std::string_view data_;
  std::size_t pos_;
};

// Whether the folder's own listing fits the format: its counts and every size in it.
bool ListingFits(const CFolderTree& tree, const TreeItem& item) {
  if (item.children.size() > kMaxCount) return false;
  for (NodeId child : item.children) {
    const FolderNode* record = tree.RecordIfAny(child);
    if (record && !FitsStoredSize(record->size)) return false;
  }
  if (!item.record) return true;
  if (item.record->files.size() > kMaxCount) return false;
  for (const FileNode& file : item.record->files) {
    if (!FitsStoredSize(file.size)) return false;
  }
  return true;
}

void WriteFiles(Writer& out, const TreeItem& item, bool fits) {
  if (!fits || !item.record || item.parent == kNoNode) {
    out.U16(0);
    return;
  }
  out.U16(static_cast<std::uint16_t>(item.record->files.size()));
  for (const FileNode& file : item.record->files) {
    out.Text(file.name);
    out.Text(file.sizeText);
    out.U32(static_cast<std::uint32_t>(file.size));
    out.Text(file.info);
  }
}

void WriteFolderEntry(Writer& out, const TreeItem& child, bool childFits) {
  out.Text(std::string_view(child.text).substr(0, kMaxStoredItemText));
  const FolderNode* record = child.record.get();
  out.Text(record ? record->sizeText : std::string());
  out.U32(static_cast<std::uint32_t>(record ? record->size : 0));
  out.Text(record ? record->info : std::string());
  out.Text(record && record->linkTarget ? *record->linkTarget : std::string());
  const FolderState state = record && childFits ? record->state : FolderState::Unlisted;
  out.U16(static_cast<std::uint16_t>(state));
  out.U32(child.expanded ? kExpandedBit : 0);
}

}  // namespace

void SaveFolderTree(const CFolderTree& tree, std::string& out) {
  Writer writer(out);
  const TreeItem* root = tree.Item(tree.Root());
  writer.Text(root ? std::string_view(root->text).substr(0, kMaxStoredItemText) : std::string_view());
  if (!root) {
    writer.U16(0);
    writer.U16(0);
    return;
  }
  // Depth-first without recursion: a frame is an item whose children are being written.
  struct Frame {
    const TreeItem* item;
    bool fits;
    std::size_t next;
  };
  std::vector<Frame> stack;
  const bool rootFits = ListingFits(tree, *root);
  stack.push_back({root, rootFits, 0});
  writer.U16(rootFits ? static_cast<std::uint16_t>(root->children.size()) : 0);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const std::size_t childCount = frame.fits ? frame.item->children.size() : 0;
    if (frame.next == childCount) {
      WriteFiles(writer, *frame.item, frame.fits);
      stack.pop_back();
      continue;
    }
    const TreeItem& child = *tree.Item(frame.item->children[frame.next++]);
    const bool childFits = ListingFits(tree, child);
    WriteFolderEntry(writer, child, childFits);
    writer.U16(childFits ? static_cast<std::uint16_t>(child.children.size()) : 0);
    stack.push_back({&child, childFits, 0});
  }
}

TreeLoadResult LoadFolderTree(std::string_view data, std::size_t& offset, CFolderTree& tree) {
  tree.Clear();
  if (offset > data.size()) return {false, "the directory section is missing"};
  Reader in(data, offset);
  auto fail = [&](const char* what) {
    tree.Clear();
    return TreeLoadResult{false, std::string("damaged directory section at byte ") +
                                     std::to_string(in.Position()) + ": " + what};
  };

  std::string rootText;
  std::uint16_t rootChildren = 0;
  if (!in.Text(rootText)) return fail("the host name is cut short");
  if (!in.U16(rootChildren)) return fail("the folder count is cut short");
  if (rootChildren * kMinFolderBytes > in.Left()) return fail("more folders are counted than stored");
  if (rootText.empty() && rootChildren == 0) {
    // Saved before any connection: there was no tree to keep.
    std::uint16_t fileCount = 0;
    if (!in.U16(fileCount)) return fail("the file count is cut short");
    if (fileCount != 0) return fail("files are stored without a host");
    offset = in.Position();
    return {true, {}};
  }
  const NodeId root = tree.InsertRootItem(rootText);

  struct Frame {
    NodeId item;
    std::size_t childrenLeft;
  };
  std::vector<Frame> stack;
  stack.push_back({root, rootChildren});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.childrenLeft == 0) {
      std::uint16_t fileCount = 0;
      if (!in.U16(fileCount)) return fail("the file count is cut short");
      if (fileCount * kMinFileBytes > in.Left()) return fail("more files are counted than stored");
      const bool rootLevel = tree.IsRootLevel(frame.item);
      for (std::size_t i = 0; i < fileCount; ++i) {
        FileNode file;
        std::uint32_t size = 0;
        if (!in.Text(file.name) || !in.Text(file.sizeText) || !in.U32(size) || !in.Text(file.info)) {
          return fail("a file entry is cut short");
        }
        // Read unsigned: files written by older versions wrapped sizes of 2 to 4 GiB.
        file.size = size;
        // The host item is no folder; files stored under it have nowhere to go.
        if (!rootLevel) tree.RecordOf(frame.item).files.push_back(std::move(file));
      }
      stack.pop_back();
      continue;
    }
    --frame.childrenLeft;
    const NodeId parent = frame.item;
    std::string text, link;
    auto record = std::make_unique<FolderNode>();
    std::uint32_t size = 0, itemState = 0;
    std::uint16_t state = 0, childCount = 0;
    if (!in.Text(text) || !in.Text(record->sizeText) || !in.U32(size) || !in.Text(record->info) ||
        !in.Text(link) || !in.U16(state) || !in.U32(itemState) || !in.U16(childCount)) {
      return fail("a folder entry is cut short");
    }
    if (childCount * kMinFolderBytes > in.Left()) return fail("more folders are counted than stored");
    record->size = size;
    if (!link.empty()) record->linkTarget = std::move(link);
    record->state = state != 0 ? FolderState::Cached : FolderState::Unlisted;
    const NodeId child = tree.InsertOrMerge(parent, text, std::move(record));
    if (itemState & kExpandedBit) tree.SetExpanded(child, true);
    stack.push_back({child, childCount});
  }
  tree.SetExpanded(root, true);
  offset = in.Position();
  return {true, {}};
}
