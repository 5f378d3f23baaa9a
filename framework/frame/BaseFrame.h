#pragma once
// CBaseFrame: the main window base of both programs. It holds the status bar, the tool
// bars and one QAction per command; places the window from the Position setting; and
// hands every command to the program's routing chain (CommandSink), which also decides
// whether an action is enabled, checked or renamed. The program's frame builds the
// client area and supplies the command texts and pictures.

#include "framework/frame/StatusBar.h"
#include "framework/frame/ToolBarArray.h"

#include <QBasicTimer>
#include <QMainWindow>
#include <QRegion>
#include <QString>

#include <cstdint>

#include <map>
#include <memory>
#include <string>

class CBaseApp;
class CCommandSink;
class QMenu;

class CBaseFrame : public QMainWindow {
 public:
  // How often the tool bar buttons are brought up to date with the routing chain.
  static constexpr int kUpdateIntervalMs = 200;
  // How often the hole-punching display mode punches a hole.
  static constexpr int kSwissCheeseMs = 5000;

  explicit CBaseFrame(CBaseApp& app, QWidget* parent = nullptr);
  ~CBaseFrame() override;

  // Builds status bar and tool bars and announces them to the application; false when the
  // tool bars cannot be made. Call once, after the client area exists.
  bool CreateFrame();
  // Reads Position (Settings of the program key) into the window's geometry and returns
  // the show state to use for `requested`.
  int ApplyStoredPosition(int requested);

  CWSStatusBar* StatusBar() const { return statusBar_; }
  CToolBarArray& Toolbars() { return toolbars_; }
  // The action of a command, made on first use; null for id 0.
  QAction* Action(int id);
  // Brings actions up to date with the routing chain: one, all, or those of a menu that
  // is about to open.
  void UpdateAction(int id);
  void UpdateActions();
  void UpdateMenu(QMenu* menu);
  // The message pane's idle text with the document's alternatives resolved.
  void ShowMessage(const std::string& text);

  // The program's help: its opening page ("ftp.html"), Help Topics (the contents of the
  // program's pages), the suite's help topics (the suite's page beside it), and a help
  // request as the help lookup of the application translates it. F1 on a highlighted
  // menu item asks for that command's help.
  void SetHelpHome(const QString& page) { helpHome_ = page; }
  const QString& HelpHome() const { return helpHome_; }
  void ShowHelpTopics();
  void ShowSuiteHelpTopics();
  void RequestHelp(std::uint32_t id, int kind);

  bool SwissCheese() const { return swissCheese_; }
  const QRegion& Holes() const { return holes_; }
  // One round of the hole-punching mode with the three random numbers (0 to 32767) it
  // draws; true when a hole was made.
  bool PunchHole(int r1, int r2, int r3);

  // --- what the program supplies ---
  virtual CCommandSink* CommandSink() = 0;
  virtual std::string CommandText(int id) const = 0;   // menu text, "\t" before the keys
  virtual std::string CommandPrompt(int id) const = 0;  // "prompt\ntip"
  virtual QIcon CommandIcon(int id) const = 0;
  // The active document's state index for status alternatives (0 without one).
  virtual int StateIndex() const { return 0; }

 protected:
  CBaseApp& App() { return app_; }
  // Writes Position; the program's frame calls it from its own close handling, after
  // anything it stores first.
  void StorePosition();
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  QMenu* createPopupMenu() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyHoles();

  CBaseApp& app_;
  CWSStatusBar* statusBar_;
  CToolBarArray toolbars_;
  std::map<int, QAction*> actions_;
  QBasicTimer updateTimer_;
  QBasicTimer swissCheeseTimer_;
  bool swissCheese_ = false;
  QRegion holes_;
  bool positionStored_ = false;
  QString helpHome_;
};
