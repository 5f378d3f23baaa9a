/*
 * Puts the folder tree and the file list in one window over a single folder model and lets a test
 * wait for, read and point at what they show. Changes in the model reach both views through the
 * listener, while commands from the views go to the router. The router and the enabling rules get
 * their targets and state from callbacks. The waiting methods run the event loop until the link is
 * idle, so rows and points are read after them, not straight after a click.
 */
#include "tests/widgets/views/ViewsRig.h"

#include "framework/listctrl/BaseListCtrl.h"
#include "ftp/app/views/FileRowModel.h"
#include "tests/support/LoopHelpers.h"

namespace views_test {

ViewsRig::ViewsRig()
    : tree(new DLView(link.Model())),
      list(new FLView(link.Model())),
      log(new QLineEdit),
      rules([this] { return Snapshot(); }),
      router([this] { return std::vector<CCommandTarget*>{&rules, list, tree, &document}; }) {
  window.setOrientation(Qt::Vertical);
  auto* upper = new QSplitter(Qt::Horizontal);
  upper->addWidget(tree);
  upper->addWidget(list);
  window.addWidget(upper);
  window.addWidget(log);
  log->setAccessibleName("Session log");
  upper->setSizes({200, 520});
  window.setSizes({380, 60});
  window.resize(720, 440);
  listener = std::make_unique<CFolderViewsListener>(*tree, *list);
  link.Model().SetListener(listener.get());
  tree->SetFileListView(list);
  tree->SetCommandSink(&router);
  list->SetCommandSink(&router);
  list->SetPrompter(&prompter);
  // The first neighbour is where Tab goes, the second where Shift+Tab goes: tree, list, log.
  tree->SetNeighbours(list, log);
  list->SetNeighbours(log, tree);
  // The keyboard's delay is the option's; a short one keeps the tests quick.
  link.Site().keyboardSelectDelayMs = 50;
  window.show();
}

// Members die in reverse order of declaration, the listener before the link, so the model must let
// go of the listener first.
ViewsRig::~ViewsRig() { link.Model().SetListener(nullptr); }

ftpcmd::FtpCommandState ViewsRig::Snapshot() {
  ftpcmd::FtpCommandState state;
  CFolderModel& model = link.Model();
  state.siteOpen = true;
  state.connected = link.IsLoggedIn();
  state.ready = state.connected && model.ListingRequested();
  // False while the server is still in another folder, say "/" when the list already shows
  // "/docs".
  state.current = state.ready && link.CurrentFolder() == ShownPath();
  // With the focus in neither pane, as in the log, the state keeps its default focus.
  if (tree->Tree()->hasFocus()) state.focus = ftpcmd::FocusPane::kTree;
  if (list->ListCtrl()->ActiveView()->hasFocus()) state.focus = ftpcmd::FocusPane::kList;
  state.treeItemSelected = tree->SelectedFolder() != kNoNode;
  state.selectedFiles = list->SelectedFileCount();
  state.selectedFolders = list->SelectedFolderCount();
  state.viewMode = static_cast<int>(list->ViewMode());
  state.autoArrange = list->AutoArrange();
  state.transferType = transferType;
  return state;
}

bool ViewsRig::WaitIdle() {
  return testing_support::RunLoopUntil([this] { return !link.Busy(); });
}

bool ViewsRig::OpenAndList(uint16_t port) {
  link.Open(port);
  return WaitShown("/");
}

std::string ViewsRig::ShownPath() {
  const CFolderModel& model = link.Model();
  // A folder without a path gives an empty string, which equals no folder a test waits for.
  return model.Tree().FullPath(model.ShownFolder(), 200).value_or("");
}

bool ViewsRig::WaitShown(const std::string& folder) {
  CFolderModel& model = link.Model();
  return testing_support::RunLoopUntil([&] {
    // The path alone is not enough: the folder must also have a record in the Listed state, and a
    // missing record counts as not yet.
    if (link.Busy() || ShownPath() != folder) return false;
    const FolderNode* record = model.Tree().RecordIfAny(model.ShownFolder());
    return record && record->state == FolderState::Listed;
  });
}

std::vector<std::string> ViewsRig::RowNames() const {
  std::vector<std::string> names;
  const QAbstractItemModel* rows = list->RowModel();
  for (int row = 0; row < rows->rowCount(); ++row) names.push_back(rows->index(row, 0).data().toString().toStdString());
  return names;
}

int ViewsRig::RowOf(const std::string& name) const {
  const std::vector<std::string> names = RowNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  // No row has this name; with duplicates the first row wins.
  return -1;
}

QAbstractItemView* ViewsRig::ActiveView() const { return list->ListCtrl()->ActiveView(); }

QPoint ViewsRig::PointOn(const std::string& name) const {
  const QRect rect = ActiveView()->visualRect(list->RowModel()->index(RowOf(name), 0));
  // In details the cell is as wide as the name column, so its centre can lie past a short name; 8
  // pixels from the left edge stays on the icon or text.
  if (list->ViewMode() == ListViewMode::Details) return {rect.left() + 8, rect.center().y()};
  return rect.center();
}

}  // namespace views_test
