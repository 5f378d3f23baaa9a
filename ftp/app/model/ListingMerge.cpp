#include "ftp/app/model/ListingMerge.h"

FileRow FolderRow(const CFolderTree& tree, NodeId child) {
  const TreeItem& item = *tree.Item(child);
  FileRow row;
  row.image = item.image >= kImageLink && item.image <= kImageInaccessible ? item.image : kImageListed;
  row.name = item.text;
  if (item.record) {
    row.info = item.record->info;
    row.rawLine = item.record->rawLine;
  }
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
  row.rawLine = file.rawLine;
  return row;
}

void CTreeListingSink::AddEntry(ListingEntry entry) {
  if (!tree_.Contains(target_)) return;
  if (entry.kind == EntryKind::Folder) {
    const std::string name = entry.name;
    const NodeId child = tree_.InsertOrMerge(target_, name, std::make_unique<FolderNode>(entry.TakeAsFolder()));
    if (TargetShown()) files_.Add(FolderRow(tree_, child));
    return;
  }
  std::vector<FileNode>& files = tree_.RecordOf(target_).files;
  files.push_back(entry.TakeAsFile());
  if (TargetShown()) files_.Add(FileRowOf(files.back()));
}

void CTreeListingSink::ReviseNames(const ReparseLine& reparse) {
  if (!tree_.Contains(target_)) return;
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
