#pragma once
// The two panes of the explorer window over a folder model that a real FTP engine fills
// from a server on loopback, with the program's command chain (its enabling rule, the
// views, and a stand-in for the document that records what reaches it).

#include "framework/command/CommandRouter.h"
#include "ftp/app/commands/CommandEnabling.h"
#include "ftp/app/views/DLView.h"
#include "ftp/app/views/DList.h"
#include "ftp/app/views/FLView.h"
#include "ftp/app/views/FolderViewsListener.h"
#include "ftp/app/views/ViewPrompter.h"
#include "tests/fixtures/ModelEngineLink.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSplitter>

#include <memory>
#include <string>
#include <vector>

namespace views_test {

class CRecordingViewPrompter : public CViewPrompter {
 public:
  void ShowNotFound(QWidget*, const std::string& findText) override { notFound.push_back(findText); }
  // Keeps the menu unshown; it goes with the next one or with the view that made it.
  void ShowMenu(QMenu* menu, const QPoint& globalPos) override {
    delete lastMenu_.data();
    lastMenu_ = menu;
    lastMenuPos = globalPos;
  }
  QMenu* Menu() const { return lastMenu_.data(); }
  std::vector<std::string> notFound;
  QPoint lastMenuPos;

 private:
  QPointer<QMenu> lastMenu_;
};

// Takes the commands the document would run and keeps their ids.
class CDocumentStandIn : public CCommandTarget {
 public:
  bool OnCommand(int id) override {
    commands.push_back(id);
    return true;
  }
  bool OnUpdateCommand(int, CommandUi&) override { return false; }
  std::vector<int> commands;
};

struct ViewsRig {
  ViewsRig();
  ~ViewsRig();

  ftpcmd::FtpCommandState Snapshot();
  // Logs in to the server and waits until the start folder is listed and the engine idle.
  bool OpenAndList(uint16_t port);
  bool WaitIdle();
  // Waits for `folder` to be shown with its listing in and the engine idle.
  bool WaitShown(const std::string& folder);
  std::vector<std::string> RowNames() const;
  std::string ShownPath();
  int RowOf(const std::string& name) const;
  // A point on the row's name (icon or text) in the active view's viewport.
  QPoint PointOn(const std::string& name) const;
  QAbstractItemView* ActiveView() const;

  test_doubles::CModelEngineLink link;
  CRecordingViewPrompter prompter;
  CDocumentStandIn document;
  QSplitter window;
  DLView* tree;
  FLView* list;
  QLineEdit* log;  // where the log pane would be, for Tab
  std::unique_ptr<CFolderViewsListener> listener;
  ftpcmd::CCommandRules rules;
  CCommandRouter router;
  int transferType = 1;
};

}  // namespace views_test
