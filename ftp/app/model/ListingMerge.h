#pragma once
// Takes a listing parser's entries into the folder tree: folders become child items
// (merged with the ones already there), files join the folder's file list, and while the
// folder is the one shown both also appear as rows of the file list.

#include "ftp/app/model/FileList.h"
#include "ftp/app/model/FolderTree.h"
#include "ftp/engine/listing/ListParser.h"

// The file list row of a child folder item.
FileRow FolderRow(const CFolderTree& tree, NodeId child);
FileRow FileRowOf(const FileNode& file);

class CTreeListingSink : public CListingSink {
 public:
  // `shown` is the model's shown folder, read at every entry: the user may move on while
  // a listing streams in.
  CTreeListingSink(CFolderTree& tree, CFileList& files, const NodeId& shown)
      : tree_(tree), files_(files), shown_(shown) {}

  void SetTarget(NodeId folder);
  NodeId Target() const { return target_; }
  // Whether the rows streamed so far are exactly the target's subfolders and files, so the
  // end of the listing only has to sort them.
  bool RowsMirrorTarget() const { return rowsMirror_ && TargetShown(); }

  void AddEntry(ListingEntry entry) override;
  void ReviseNames(const ReparseLine& reparse) override;

 private:
  bool TargetShown() const { return target_ != kNoNode && target_ == shown_; }

  CFolderTree& tree_;
  CFileList& files_;
  const NodeId& shown_;
  NodeId target_ = kNoNode;
  bool rowsMirror_ = false;
};
