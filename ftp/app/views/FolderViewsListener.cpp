/*
 * Hands the folder model's reports to the views concerned and then to the document's listener,
 * which may be null. DocumentModified touches neither view, so without a document listener it does
 * nothing.
 */
#include "ftp/app/views/FolderViewsListener.h"

#include "ftp/app/views/DLView.h"
#include "ftp/app/views/FLView.h"

void CFolderViewsListener::TreeChanged() {
  tree_.OnTreeChanged();
  if (document_) document_->TreeChanged();
}

void CFolderViewsListener::FileListChanged() {
  list_.OnFileListChanged();
  if (document_) document_->FileListChanged();
}

void CFolderViewsListener::ShownFolderChanged(NodeId folder) {
  list_.OnShownFolderChanged();
  tree_.OnShownFolderChanged(folder);
  if (document_) document_->ShownFolderChanged(folder);
}

void CFolderViewsListener::MessagePaneChanged() {
  list_.OnMessagePaneChanged();
  if (document_) document_->MessagePaneChanged();
}

void CFolderViewsListener::DocumentModified() {
  if (document_) document_->DocumentModified();
}
