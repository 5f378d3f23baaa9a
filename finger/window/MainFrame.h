#pragma once
// CMainFrame: the finger program's main window. It holds the one document and the view
// with the output window, builds the menus and the tool bar from the command tables, and
// is the command target of everything the user can do.

#include "finger/document/FingerDoc.h"
#include "finger/site/RecentFiles.h"
#include "framework/command/CommandRouter.h"
#include "framework/frame/BaseFrame.h"
#include "framework/textview/RegistryHandlerLookup.h"
#include "platform/process/ProcessLauncher.h"

#include <functional>
#include <memory>
#include <optional>

namespace finger {

class CInPlace;
class CScrollWnd;

class CMainFrame : public CBaseFrame, public CCommandTarget, public CFingerDocHost {
 public:
  enum class SaveAnswer { kYes, kNo, kCancel };
  // Where the window asks the user; dialogs by default, scripted in tests.
  struct Questions {
    std::function<std::optional<FingerSite>(QWidget* parent)> chooseSite;
    std::function<SaveAnswer(QWidget* parent, const std::string& name)> saveChanges;
    std::function<std::string(QWidget* parent)> openPath;
    std::function<std::string(QWidget* parent, const std::string& proposal)> savePath;
    std::function<void(QWidget* parent, const std::string& text)> error;
  };

  explicit CMainFrame(CBaseApp& app, QWidget* parent = nullptr);
  ~CMainFrame() override;

  CFingerDoc& Document() { return *doc_; }
  CScrollWnd* Output() const;
  CRecentFiles& RecentFiles() { return recentFiles_; }
  Questions& Ask() { return questions_; }

  // The New command's choice: the New Finger dialog or the wizard, as the Wizard setting
  // says, until a site is chosen or the user cancels.
  std::optional<FingerSite> ChooseSite(QWidget* parent);
  // Opens a site file and adds it to the recent files; tells the user when it cannot.
  bool OpenSiteFile(const std::string& path);

  // CBaseFrame.
  CCommandSink* CommandSink() override { return &router_; }
  std::string CommandText(int id) const override;
  std::string CommandPrompt(int id) const override;
  QIcon CommandIcon(int id) const override;

  // CCommandTarget.
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandUi& ui) override;

  // CFingerDocHost.
  void SetStatus(QueryAnimation animation, const std::optional<std::string>& text) override;
  void TitleChanged(const std::string& title) override;
  bool WindowVisible() const override { return isVisible(); }
  bool SaveModified() override;
  void QueryStarting(const FingerSite& site) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void FillRecentFiles(QMenu* menu);
  void NewSite();
  void OpenFromDialog();
  bool Save(bool askForName);
  void ShowProperties();
  void ShowOptions();
  void OpenDownloadFolder();
  void ShowAbout();

  CCommandRouter router_;
  CInPlace* view_;
  std::unique_ptr<CFingerDoc> doc_;
  CRecentFiles recentFiles_;
  platform::DetachedProcessLauncher launcher_;
  framework::CRegistryHandlerLookup handlers_;
  Questions questions_;
  QAction* recentSeparator_ = nullptr;
};

}  // namespace finger
