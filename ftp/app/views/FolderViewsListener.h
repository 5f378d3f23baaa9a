#pragma once
// Passes the folder model's reports to the tree and the file list, and the ones that
// concern the document (a listing that changes what the site file saves) to the
// document's own listener. The model has one listener; this is it while the views exist.

#include "ftp/app/model/ModelPorts.h"

class DLView;
class FLView;

class CFolderViewsListener : public CFolderModelListener {
 public:
  CFolderViewsListener(DLView& tree, FLView& list, CFolderModelListener* document = nullptr)
      : tree_(tree), list_(list), document_(document) {}

  void TreeChanged() override;
  void FileListChanged() override;
  void ShownFolderChanged(NodeId folder) override;
  void MessagePaneChanged() override;
  void DocumentModified() override;

 private:
  DLView& tree_;
  FLView& list_;
  CFolderModelListener* document_;
};
