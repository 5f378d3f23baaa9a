#pragma once
// CBaseApp: the start-up both programs share, in three stages that the program's main
// calls in order (RunApplication does it): StartApplication (settings, defaults, command
// line), the program's own StartProgram (its document and main window), and RunProgram
// (the first paint, the tip of the day, then the event loop). A stage that fails ends the
// program.
//
// The resource texts are compiled in and there is no object or socket library to start,
// so the steps that could fail there cannot fail here.

#include "framework/app/AppPrompter.h"
#include "framework/app/CommandLine.h"
#include "framework/app/SoundEvents.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CBaseFrame;
class COleBaseFrame;
class CToolBarArray;
class CWSStatusBar;

// Where the tip of the day takes its tips from: the texts from a first number on, a list
// of numbers, or a list of texts.
struct TipSource {
  int firstTextNumber = 0;
  std::vector<int> textNumbers;
  std::vector<std::string> texts;
};

// A help request after the base's translation: the help command kind and the id.
struct HelpRequest {
  int kind;
  std::uint32_t id;
};

class CBaseApp {
 public:
  // `title` is the program's own title ("FTP", "Finger"); it names the program key.
  explicit CBaseApp(std::string title);
  virtual ~CBaseApp();
  CBaseApp(const CBaseApp&) = delete;
  CBaseApp& operator=(const CBaseApp&) = delete;

  // The stages. `arguments` are the command-line elements after the program name.
  bool StartApplication(const std::vector<std::string>& arguments);
  virtual bool StartProgram() = 0;
  int RunProgram();

  // --- hooks, for the program's own application class ---
  // Toolbar description for the frame: resource number and command list (none here).
  virtual void GetToolbarInfo(int& toolbarResource, std::vector<int>& commands) const;
  virtual void AddDefaultToolbars() {}
  virtual void AfterToolbars() {}
  // A switch word that is none of the shared ones (without its '-').
  virtual void OnUnknownSwitch(const std::string& word);
  // The server and shell registration the register switch and every ordinary start
  // refresh, and its removal; the registration room supplies them.
  virtual void RegisterServer(const std::string& name);
  virtual void UnregisterServer();
  // The main window as the window layer sees it; headless programs have none.
  virtual bool HasMainWindow() const { return mainFrame_ != nullptr; }
  virtual bool MainWindowVisible() const { return false; }
  virtual void RepaintMainWindow() {}
  virtual void ShowTip() {}

  // Decides how the program runs once its document template exists: register or
  // unregister and show no window, or refresh the registration and run normally.
  void ChooseRunMode(const std::string& name);

  // When no main window exists: says so (text 93, titled with the program's title) and
  // returns true. Otherwise shows nothing and returns false.
  bool ReportNoMainWindow();

  // Maps a help request onto what the help engine is asked for; nothing when it is to be
  // ignored. `popupActive`: a popup window is active over the main window.
  std::optional<HelpRequest> HelpLookup(std::uint32_t id, int kind, bool popupActive) const;

  void AttachFrame(CBaseFrame* mainFrame, COleBaseFrame* oleFrame, CToolBarArray* toolbars,
                   CWSStatusBar* statusBar);
  CBaseFrame* MainFrame() const { return mainFrame_; }
  COleBaseFrame* OleFrame() const { return oleFrame_; }
  CToolBarArray* Toolbars() const { return toolbars_; }
  CWSStatusBar* StatusBar() const { return statusBar_; }

  // The per-program profile: a section is a subkey of the program key.
  std::uint32_t GetProfileInt(const std::string& section, const std::string& entry,
                              std::uint32_t fallback) const;
  std::string GetProfileString(const std::string& section, const std::string& entry,
                               const std::string& fallback) const;
  bool WriteProfileInt(const std::string& section, const std::string& entry, std::uint32_t value);
  bool WriteProfileString(const std::string& section, const std::string& entry,
                          const std::string& value);

  const std::string& Title() const { return title_; }
  const CommandLine& Arguments() const { return commandLine_; }
  bool OpenAsFile() const { return commandLine_.openAsFile; }
  const std::string& Argument() const { return commandLine_.argument; }
  bool NoMainWindow() const { return noMainWindow_; }
  void SetNoMainWindow(bool none) { noMainWindow_ = none; }
  int MainResourceId() const { return mainResourceId_; }
  void SetMainResourceId(int id) { mainResourceId_ = id; }
  const TipSource& Tips() const { return tips_; }
  void SetTipSource(TipSource tips) { tips_ = std::move(tips); }

  // Borrowed; the default writes to standard error.
  void SetPrompter(CAppPrompter* prompter);
  CAppPrompter& Prompter() const { return *prompter_; }
  // Borrowed; the default keeps the events in the settings store.
  void SetSoundEvents(CSoundEventRegistry* sounds);

 private:
  std::string title_;
  CommandLine commandLine_;
  bool noMainWindow_ = false;
  int mainResourceId_ = 0;
  TipSource tips_;
  CBaseFrame* mainFrame_ = nullptr;
  COleBaseFrame* oleFrame_ = nullptr;
  CToolBarArray* toolbars_ = nullptr;
  CWSStatusBar* statusBar_ = nullptr;
  CStderrPrompter stderrPrompter_;
  CAppPrompter* prompter_ = &stderrPrompter_;
  CStoreSoundEventRegistry storeSounds_;
  CSoundEventRegistry* sounds_ = &storeSounds_;
};

// Runs the three stages; returns the program's exit code.
int RunApplication(CBaseApp& app, int argc, char** argv);
