#pragma once
// CMainFrame: the finger program's main window. It holds the one document and the view
// with the output window, builds the menus and the tool bar from the command tables, shows
// what the document reports, and is the command target of everything the user can do.

#include "finger/document/FingerDoc.h"
#include "finger/site/RecentFiles.h"
#include "framework/about/AboutBox.h"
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

class CMainFrame : public CBaseFrame,
                   public CCommandTarget,
                   public CFingerDocHost,
                   public CDocumentListener,
                   public CDocumentPrompter {
 public:
  // Where the window asks the user; dialogs by default, scripted in tests.
  struct Questions {
    // The New Finger dialog or the wizard.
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

  // Opens a site file after the save-if-changed question; tells the user when it cannot.
  bool OpenSiteFile(const std::string& path);
  // Opens an address dropped on the window or followed from elsewhere, after the
  // save-if-changed question; false when it names no site.
  bool OpenDroppedAddress(const std::string& text);

  // CBaseFrame.
  CCommandSink* CommandSink() override { return &router_; }
  std::string CommandText(int id) const override;
  std::string CommandPrompt(int id) const override;
  QIcon CommandIcon(int id) const override;

  // CCommandTarget.
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandUi& ui) override;

  // CFingerDocHost.
  bool WindowVisible() const override { return isVisible(); }
  std::optional<FingerSite> ChooseSite() override;
  void QueryStarting(const FingerSite& site) override;

  // CDocumentListener.
  void StatusChanged(const StatusLine& shown) override;
  void TitleChanged(const std::string& title) override;
  void AddToRecentFiles(const std::string& path) override;
  void DocumentSaved(const std::string& path) override;

  // CDocumentPrompter.
  SaveAnswer AskSaveChanges(const std::string& documentName) override;
  std::optional<std::string> AskSavePath(const std::string& proposal, bool asNewName) override;
  void ShowError(const std::string& text) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildMenus();
  void FillRecentFiles(QMenu* menu);
  void NewSite();
  void OpenFromDialog();
  void ShowProperties();
  void ShowOptions();
  // A dialog of this window is no larger than the window.
  void FitInside(QWidget* dialog) const;
  void ToggleWizardSetting();

  CCommandRouter router_;
  CInPlace* view_;
  std::unique_ptr<CFingerDoc> doc_;
  CRecentFiles recentFiles_;
  platform::DetachedProcessLauncher launcher_;
  framework::CRegistryHandlerLookup handlers_;
  Questions questions_;
  std::vector<QAction*> recentActions_;
  // Looked up once: the tool bar asks several times a second.
  bool mailAvailable_;
};

// What the About box shows.
AboutInfo FingerAboutInfo();

// The New Finger dialog, or the wizard, as the Wizard setting says, until a site is chosen
// or the user cancels.
std::optional<FingerSite> ChooseSiteInDialogs(QWidget* parent);

}  // namespace finger
