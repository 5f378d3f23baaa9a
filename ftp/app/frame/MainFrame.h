#pragma once
// CMainFrame: the ftp program's explorer window. The upper row is split into the folder
// tree and the file list (ViewBase), the session log lies below (CMainSplit). It builds the
// menu bar and the accelerators from the program's command tables, handles the commands
// that belong to the window itself (status bar, tool bars, panes, split bars, Exit), and
// knows which pane has the focus, so that the routing chain can ask that pane's view.

#include "framework/command/CommandTarget.h"
#include "framework/frame/BaseFrame.h"
#include "ftp/app/commands/CommandEnabling.h"
#include "ftp/app/commands/MenuLayout.h"
#include "ftp/app/frame/MinSplit.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CTransferNotices;
class MainCommLog;
class QMenu;

class CMainFrame : public CBaseFrame, public CCommandTarget {
 public:
  explicit CMainFrame(CBaseApp& app, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Puts the panes into the splitters (log below, tree left, list right) and builds the
  // menus, accelerators, status bar and tool bars. False when the frame cannot be made.
  bool CreateClient(QWidget* tree, QWidget* list, MainCommLog* log);
  // Reads AppWin, then Position (which wins), into the window's rectangle; returns the
  // show state to use for `requested`.
  int PlaceWindow(int requested);

  // The routing chain, supplied by the program.
  void SetCommandSink(CCommandSink* sink) { sink_ = sink; }
  // The views' command targets, by pane.
  void SetPaneTargets(CCommandTarget* tree, CCommandTarget* list, CCommandTarget* log);
  // The view of the pane that has (or last had) the focus.
  CCommandTarget* ActiveView() const;
  ftpcmd::FocusPane FocusedPane() const { return focusedPane_; }
  // The recent files the FTP Site menu lists.
  void SetRecentFiles(std::function<std::vector<std::string>()> recent) { recent_ = std::move(recent); }
  // Asked before the window closes (the document's save question); false keeps it open.
  void SetCloseCheck(std::function<bool()> check) { closeCheck_ = std::move(check); }

  CMainSplit& MainSplit() { return *mainSplit_; }
  ViewBase& UpperSplit() { return *viewBase_; }
  // The transfer history, sounds and window notices of finished transfers.
  CTransferNotices& Notices() { return *notices_; }
  // F6 and Shift+F6: the focus goes to the next or previous pane.
  void CyclePane(int direction);

  // CBaseFrame.
  CCommandSink* CommandSink() override { return sink_; }
  std::string CommandText(int id) const override;
  std::string CommandPrompt(int id) const override;
  QIcon CommandIcon(int id) const override;
  int StateIndex() const override;

  // CCommandTarget: the window's own commands.
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandUi& ui) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  QMenu* BuildMenu(const ftpcmd::MenuEntry& popup, QWidget* parent);
  void FillRecentFiles(QMenu* menu);
  void BuildAccelerators();
  void TrackFocus(QWidget* now);
  std::vector<QWidget*> Panes() const;

  CMainSplit* mainSplit_;
  ViewBase* viewBase_;
  QWidget* tree_ = nullptr;
  QWidget* list_ = nullptr;
  MainCommLog* log_ = nullptr;
  CCommandTarget* treeTarget_ = nullptr;
  CCommandTarget* listTarget_ = nullptr;
  CCommandTarget* logTarget_ = nullptr;
  ftpcmd::FocusPane focusedPane_ = ftpcmd::FocusPane::kNone;
  CCommandSink* sink_ = nullptr;
  std::function<std::vector<std::string>()> recent_;
  std::vector<QAction*> recentActions_;
  std::function<bool()> closeCheck_;
  bool closing_ = false;
  std::unique_ptr<CTransferNotices> notices_;
};
