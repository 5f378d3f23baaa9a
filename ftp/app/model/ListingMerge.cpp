/*
 * Turns parsed listing entries into tree items, file records and, while the target is the shown
 * folder, rows of the file list. SetTarget comes first, because entries are dropped until the
 * target is a folder in the tree. AddEntry then stores each entry, and ReviseNames goes back over
 * the stored raw lines when names must be read again.
 */
#include "ftp/app/model/ListingMerge.h"

FileRow FolderRow(const CFolderTree& tree, NodeId child) {
  const TreeItem& item = *tree.Item(child);
  FileRow row;
  // Images 1 to 4 pass through; others, such as 6 for the host, become 0.
  row.image = item.image >= kImageLink && item.image <= kImageInaccessible ? item.image : kImageListed;
  row.name = item.text;
  if (item.record) row.info = item.record->info;
  row.folder = child;
  return row;
}

FileRow FileRowOf(const FileNode& file) {
  FileRow row;
  row.image = kRowFile;
  row.name = file.name;
  row.sizeText = file.sizeText;
  row.size = file.size;
  row.info = file.info;
  return row;
}

void CTreeListingSink::SetTarget(NodeId folder) {
  target_ = folder;
  // Rows mirror the folder only when they start empty next to a folder without subfolders.
  rowsMirror_ = TargetShown() && tree_.Children(folder).empty() && files_.Rows().empty();
}

void CTreeListingSink::AddEntry(ListingEntry entry) {
  if (!tree_.Contains(target_)) return;
  if (entry.kind == EntryKind::Folder) {
    // InsertOrMerge returns an id for new and merged folders alike, so the child count tells them
    // apart. A merge would give the same item a second row.
    const std::size_t before = tree_.Children(target_).size();
    auto record = std::make_unique<FolderNode>(entry.TakeAsFolder());
    const NodeId child = tree_.InsertOrMerge(target_, entry.name, std::move(record));
    // A folder at the deepest level the tree keeps shows its files, not its subfolders.
    if (child == kNoNode) return;
    if (tree_.Children(target_).size() == before) rowsMirror_ = false;  // merged into an existing row
    if (TargetShown()) files_.Add(FolderRow(tree_, child));
    return;
  }
  CFolderFiles& files = tree_.RecordOf(target_).files;
  files.push_back(entry.TakeAsFile());
  if (TargetShown()) files_.Add(FileRowOf(files.back()));
}

void CTreeListingSink::ReviseNames(const ReparseLine& reparse) {
  if (!tree_.Contains(target_)) return;
  // Rows already streamed keep their old names, so sorting them would not be enough.
  rowsMirror_ = false;
  // Copied, so the loop does not walk the tree's own list while items are renamed.
  const std::vector<NodeId> children = tree_.Children(target_);
  for (NodeId child : children) {
    FolderNode* record = tree_.RecordIfAny(child);
    if (!record || record->rawLine.empty()) continue;
    std::optional<ListingEntry> again = reparse(record->rawLine);
    if (!again || again->name == tree_.Item(child)->text) continue;
    record->sizeText = std::move(again->sizeText);
    record->size = again->size;
    record->info = std::move(again->info);
    record->linkTarget = std::move(again->linkTarget);
    tree_.Rename(child, std::move(again->name));
    // Follows the assignments above because a new link target can change the image.
    tree_.DeriveImage(child);
  }
  for (FileNode& file : tree_.RecordOf(target_).files) {
    if (file.rawLine.empty()) continue;
    std::optional<ListingEntry> again = reparse(file.rawLine);
    if (!again || again->name == file.name) continue;
    file.name = std::move(again->name);
    file.sizeText = std::move(again->sizeText);
    file.size = again->size;
    file.info = std::move(again->info);
  }
}
