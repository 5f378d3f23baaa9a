#pragma once
// The folder tree pane: holds the DList tree, reports the user's selections to the folder
// model (which lists the folder after its delay), and passes Find and Find Next on to the
// file list so that a search started from either pane works alike.

#include "framework/command/CommandTarget.h"
#include "ftp/app/model/FolderModel.h"

#include <QWidget>

#include <functional>

class DList;
class FLView;

class DLView : public QWidget, public CCommandTarget {
  Q_OBJECT

 public:
  // The model (the document's) outlives the view.
  explicit DLView(CFolderModel& model, QWidget* parent = nullptr);

  DList* Tree() const { return tree_; }
  // The file list this tree works with: its find, and the folders it opens.
  void SetFileListView(FLView* list);
  void SetCommandSink(CCommandSink* sink) { sink_ = sink; }
  // The Delete key on a folder removes that folder, not the file list's selection.
  void SetFolderDeleter(std::function<void(NodeId)> deleter) { deleteFolder_ = std::move(deleter); }
  // Tab moves the focus to `next` (the file list), Shift+Tab to `previous` (the log).
  void SetNeighbours(QWidget* next, QWidget* previous);

  // Reports of the folder model.
  void OnTreeChanged();
  void OnShownFolderChanged(NodeId folder);

  // The folder item the user has selected; kNoNode when none.
  NodeId SelectedFolder() const;

  // Find and Find Next search the file list; Properties has nothing to show in the tree.
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandUi& ui) override;

 signals:
  // The user opened or closed a folder of the tree.
  void FolderExpandedChanged(NodeId folder, bool expanded);

 private:
  CFolderModel& model_;
  DList* tree_;
  FLView* list_ = nullptr;
  CCommandSink* sink_ = nullptr;
  std::function<void(NodeId)> deleteFolder_;
};
