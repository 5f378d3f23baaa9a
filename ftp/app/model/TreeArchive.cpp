/*
 * Writes the folder tree to a byte string and reads it back. Each folder is stored as its entry,
 * its subfolder count, its subfolders in full, and then its file count and files; the host has
 * only its text in place of an entry. Saving and loading both walk this order with a stack of
 * their own instead of recursion, so a field added on one side must be added at the same place on
 * the other. The loader checks every count and depth before it builds on them.
 */
#include "ftp/app/model/TreeArchive.h"

#include "framework/archive/ArchiveCodec.h"

#include <cstdint>
#include <limits>

namespace {

constexpr std::uint32_t kExpandedBit = 0x20;
constexpr std::size_t kMaxCount = 0xFFFF;
// The fewest bytes one stored folder and one stored file take; a count that promises more
// entries than the bytes left could hold is refused before anything is read.
constexpr std::size_t kMinFolderBytes = 1 + 1 + 4 + 1 + 1 + 2 + 4 + 2 + 2;
// Seven bytes: one length byte for each of the three texts and four for the size.
constexpr std::size_t kMinFileBytes = 1 + 1 + 4 + 1;

const std::string kTooDeep =
    "the folders are nested deeper than " + std::to_string(CFolderTree::kMaxDepth) + " levels";

// The largest size written is 2147483647; a single larger one makes the whole listing count as not
// fitting.
bool FitsStoredSize(std::int64_t size) { return size >= 0 && size <= std::numeric_limits<std::int32_t>::max(); }

// Whether the folder's own listing fits the format: its counts and every size in it.
bool ListingFits(const CFolderTree& tree, const TreeItem& item) {
  if (item.children.size() > kMaxCount) return false;
  // A subfolder's size is written with its parent's listing, so it counts against the parent and
  // not against the subfolder itself.
  for (NodeId child : item.children) {
    const FolderNode* record = tree.RecordIfAny(child);
    if (record && !FitsStoredSize(record->size)) return false;
  }
  if (!item.record) return true;
  if (item.record->files.size() > kMaxCount) return false;
  bool fits = true;
  item.record->files.ForEach(
      [&fits](std::string_view, std::string_view, std::int64_t size, std::string_view) { fits = fits && FitsStoredSize(size); });
  return fits;
}

void WriteFiles(CArchiveWriter& out, const TreeItem& item, bool fits) {
  // The zero count must still be written, because the reader expects a file count after the
  // subfolders of every folder, the host included.
  if (!fits || !item.record || item.parent == kNoNode) {
    out.U16(0);
    return;
  }
  out.U16(static_cast<std::uint16_t>(item.record->files.size()));
  // Folders restored and never shown are written from their compact form.
  item.record->files.ForEach([&out](std::string_view name, std::string_view sizeText, std::int64_t size,
                                    std::string_view info) {
    out.Text(name);
    out.Text(sizeText);
    out.U32(static_cast<std::uint32_t>(size));
    out.Text(info);
  });
}

void WriteFolderEntry(CArchiveWriter& out, const TreeItem& child, bool childFits) {
  out.Text(std::string_view(child.text).substr(0, kMaxStoredItemText));
  const FolderNode* record = child.record.get();
  out.Text(record ? record->sizeText : std::string());
  out.U32(static_cast<std::uint32_t>(record ? record->size : 0));
  out.Text(record ? record->info : std::string());
  out.Text(record && record->linkTarget ? *record->linkTarget : std::string());
  // A folder whose own listing does not fit keeps its size, information and link, which belong to
  // its parent's listing. Only its state falls back to Unlisted, and its contents are left out.
  const FolderState state = record && childFits ? record->state : FolderState::Unlisted;
  out.U16(static_cast<std::uint16_t>(state));
  out.U32(child.expanded ? kExpandedBit : 0);
}

}  // namespace

void SaveFolderTree(const CFolderTree& tree, std::string& out) {
  CArchiveWriter writer(out);
  const TreeItem* root = tree.Item(tree.Root());
  writer.Text(root ? std::string_view(root->text).substr(0, kMaxStoredItemText) : std::string_view());
  // Without a host the section is an empty text and two zero counts, the form LoadFolderTree
  // accepts as an empty tree.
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
  // For a host H holding folder A, which holds folder B, the order is H, 1, A, 1, B, 0, then the
  // files of B, the files of A and the zero file count of H.
  writer.U16(rootFits ? static_cast<std::uint16_t>(root->children.size()) : 0);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const std::size_t childCount = frame.fits ? frame.item->children.size() : 0;
    // Reached at once for a folder that does not fit, since its child count was taken as 0 to
    // match the count already written.
    if (frame.next == childCount) {
      WriteFiles(writer, *frame.item, frame.fits);
      stack.pop_back();
      continue;
    }
    // next advances before the push below, which may move the frames and leave the reference
    // dangling.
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
  CArchiveReader in(data, offset);
  // Empties the tree so that no half-read one is left behind. offset is assigned only on success,
  // so it needs no restoring.
  auto fail = [&](const char* what) {
    tree.Clear();
    return TreeLoadResult{false, std::string("damaged directory section at byte ") +
                                     std::to_string(in.Position()) + ": " + what};
  };

  std::string rootText;
  std::uint16_t rootChildren = 0;
  if (!in.Text(rootText)) return fail("the host name is cut short");
  if (!in.U16(rootChildren)) return fail("the folder count is cut short");
  // A folder takes at least 18 bytes, so a count of 100 is refused when fewer than 1800 bytes are
  // left.
  if (!in.CouldHold(rootChildren, kMinFolderBytes)) return fail("more folders are counted than stored");
  if (rootText.empty() && rootChildren == 0) {
    // Saved before any connection: there was no tree to keep.
    std::uint16_t fileCount = 0;
    if (!in.U16(fileCount)) return fail("the file count is cut short");
    if (fileCount != 0) return fail("files are stored without a host");
    offset = in.Position();
    return {true, {}};
  }
  if (rootText.size() > kMaxStoredItemText) rootText.resize(kMaxStoredItemText);
  const NodeId root = tree.InsertRootItem(rootText);

  struct Frame {
    NodeId item;
    std::size_t childrenLeft;
  };
  std::vector<Frame> stack;
  stack.push_back({root, rootChildren});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    // All subfolders have been read, so this folder's file count comes next in the data.
    if (frame.childrenLeft == 0) {
      std::uint16_t fileCount = 0;
      if (!in.U16(fileCount)) return fail("the file count is cut short");
      if (!in.CouldHold(fileCount, kMinFileBytes)) return fail("more files are counted than stored");
      const bool rootLevel = tree.IsRootLevel(frame.item);
      std::string name, sizeText, info;
      for (std::size_t i = 0; i < fileCount; ++i) {
        std::uint32_t size = 0;
        if (!in.Text(name) || !in.Text(sizeText) || !in.U32(size) || !in.Text(info)) {
          return fail("a file entry is cut short");
        }
        // The host item is no folder; files stored under it have nowhere to go. Sizes are
        // read unsigned: files written by older versions wrapped sizes of 2 to 4 GiB.
        if (!rootLevel) tree.RecordOf(frame.item).files.AppendCompact(name, sizeText, size, info);
      }
      stack.pop_back();
      continue;
    }
    --frame.childrenLeft;
    // Copied, and the count above lowered first, because the push at the end of the loop may move
    // the frames.
    const NodeId parent = frame.item;
    std::string text, link;
    auto record = std::make_unique<FolderNode>();
    std::uint32_t size = 0, itemState = 0;
    std::uint16_t state = 0, childCount = 0;
    // The reads run left to right in the order WriteFolderEntry writes, followed by the subfolder
    // count, and stop at the first that fails.
    if (!in.Text(text) || !in.Text(record->sizeText) || !in.U32(size) || !in.Text(record->info) ||
        !in.Text(link) || !in.U16(state) || !in.U32(itemState) || !in.U16(childCount)) {
      return fail("a folder entry is cut short");
    }
    if (!in.CouldHold(childCount, kMinFolderBytes)) return fail("more folders are counted than stored");
    record->size = size;
    if (!link.empty()) record->linkTarget = std::move(link);
    record->state = state != 0 ? FolderState::Cached : FolderState::Unlisted;
    // Cut as the writer cuts, so that names alike in their stored part merge now and the
    // tree saves back to what it loads from.
    if (text.size() > kMaxStoredItemText) text.resize(kMaxStoredItemText);
    // Two stored folders with the same cut name give the same id here. The frame is pushed even
    // then, so the second one's subfolders and files are still read and join the first one's.
    const NodeId child = tree.InsertOrMerge(parent, text, std::move(record));
    if (child == kNoNode) return fail(kTooDeep.c_str());
    if (itemState & kExpandedBit) tree.SetExpanded(child, true);
    stack.push_back({child, childCount});
  }
  // The host's own expanded state is not stored, so it is opened after every load that finds a
  // host.
  tree.SetExpanded(root, true);
  offset = in.Position();
  return {true, {}};
}
