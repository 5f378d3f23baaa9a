/*
 * Connects the folder tree with the model and the file list. Selections go from the tree to the
 * model, the model's reports come back as Sync or SelectFolder, and folders opened in the list are
 * opened through the tree.
 */
#include "ftp/app/views/DLView.h"

#include "ftp/app/commands/CommandIds.h"
#include "ftp/app/views/DList.h"
#include "ftp/app/views/FLView.h"

#include <QVBoxLayout>

DLView::DLView(CFolderModel& model, QWidget* parent)
    : QWidget(parent), model_(model), tree_(new DList(model.Tree(), this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tree_);
  setFocusProxy(tree_);
  tree_->SetSelectionHandler(
      [this](NodeId folder, bool fromKeyboard) { return model_.SelectionChanged(folder, fromKeyboard); });
  connect(tree_, &DList::DeletePressed, this, [this] {
    // A folder deleter takes precedence over the general delete command; with neither set, the key
    // does nothing.
    if (deleteFolder_) {
      deleteFolder_(SelectedFolder());
    } else if (sink_) {
      sink_->SendCommand(ftpcmd::kEditDelete);
    }
  });
  connect(tree_, &DList::ExpandedChanged, this, &DLView::FolderExpandedChanged);
  tree_->Sync();
}

void DLView::SetFileListView(FLView* list) {
  list_ = list;
  if (list_) list_->SetFolderOpener([this](NodeId folder) { tree_->OpenFolder(folder); });
}

void DLView::SetNeighbours(QWidget* next, QWidget* previous) { tree_->SetNeighbours(next, previous); }

void DLView::OnTreeChanged() { tree_->Sync(); }

void DLView::OnShownFolderChanged(NodeId folder) { tree_->SelectFolder(folder); }

NodeId DLView::SelectedFolder() const { return tree_->CurrentFolder(); }

// Find commands count as handled even without a file list, so they go no further along the command
// chain. Properties is likewise taken here and does nothing.
bool DLView::OnCommand(int id) {
  switch (id) {
    case ftpcmd::kEditFind:
      if (list_) list_->Find();
      return true;
    case ftpcmd::kEditFindNext:
      if (list_) list_->FindNext();
      return true;
    case ftpcmd::kItemProperties:
      return true;
    default:
      return false;
  }
}

bool DLView::OnUpdateCommand(int /*id*/, CommandUi& /*ui*/) { return false; }
