/*
 * Starts the finger program and ties its window, address patterns and registration to the shared
 * application base. StartProgram() prepares the settings, settles the run mode, creates the frame
 * and then hands the command line's file or address to it. The frame exists only from that point
 * on, so the methods that use the window allow for its absence.
 */
#include "finger/app/FingerApp.h"

#include "finger/document/FingerDoc.h"
#include "finger/query/FingerPatterns.h"
#include "finger/texts/FingerTexts.h"
#include "finger/window/FingerCommands.h"
#include "finger/window/MainFrame.h"
#include "framework/frame/ToolBarArray.h"
#include "framework/handlers/HandlerRegistry.h"
#include "framework/mail/SiteMail.h"
#include "framework/registration/ProgramRegistration.h"
#include "framework/settings/SettingsKey.h"
#include "framework/text/ResText.h"
#include "framework/tips/TipDialog.h"

#include <QCoreApplication>

namespace finger {

CFingerApp::CFingerApp() : CBaseApp("Finger") {
  DeclareFingerPatterns(patterns_);
  SetTipSource({texts::kFirstTip, {}, {}});
  SetMainResourceId(kMainResource);
}

// The window is destroyed first, while the application it refers to is still whole, and before the
// mail folders are removed.
CFingerApp::~CFingerApp() {
  frame_.reset();
  RemoveMailFolders();
}

namespace {

// Built afresh from the running executable's path, so the Qt application object must already
// exist.
ProgramIdentity Identity() {
  return FingerProgramIdentity(QCoreApplication::applicationFilePath().toStdString());
}

}  // namespace

void CFingerApp::RegisterServer(const std::string&) { RegisterProgram(Identity(), Arguments().registerServer); }

void CFingerApp::UnregisterServer() { UnregisterProgram(Identity()); }

void CFingerApp::GetToolbarInfo(int& toolbarResource, std::vector<int>& commands) const {
  toolbarResource = kMainResource;
  // A button for a command this window never offers would only ever show disabled.
  commands.clear();
  for (const int id : cmd::ToolbarButtonCommands()) {
    if (!cmd::RemovedHere(id)) commands.push_back(id);
  }
}

void CFingerApp::AddDefaultToolbars() {
  if (CToolBarArray* bars = Toolbars()) bars->AddToolBar(std::string(texts::kMainToolbar), cmd::DefaultToolbarCommands());
}

bool CFingerApp::MainWindowVisible() const { return frame_ && frame_->isVisible(); }

void CFingerApp::RepaintMainWindow() {
  if (frame_) frame_->repaint();
}

void CFingerApp::ShowTip() {
  CTipDialog tip(Tips(), FingerTexts(), std::string(texts::kProgramTitle), frame_.get());
  tip.Run();
}

// False makes main() exit with code 1; true leads on to RunProgram(), even for a run mode without
// a main window.
bool CFingerApp::StartProgram() {
  CSettingsKey settings(CSettingsKey::Root::CurrentUser);
  settings.ChangeKey("Settings");
  // A stored size of 0 is treated like a missing one and replaced by 10.
  if (settings.GetDword("Site List Size") == 0) settings.SetDword("Site List Size", kDefaultSiteListSize);

  ChooseRunMode(std::string(texts::kTemplateName));
  if (NoMainWindow()) return true;

  // Other programs of the suite hand finger addresses in their text to this program.
  framework::RegisterPatterns(patterns_, texts::kTypeName, Identity().classId, true);
  SweepStaleMailFolders();

  frame_ = std::make_unique<CMainFrame>(*this);
  frame_->SetHelpHome(QStringLiteral("finger.html"));
  // Dropping a frame that could not be created makes HasMainWindow() return false.
  if (!frame_->CreateFrame()) frame_.reset();
  if (ReportNoMainWindow()) return false;
  frame_->show();

  if (Argument().empty()) return true;
  if (OpenAsFile()) {
    frame_->OpenSiteFile(Argument());
    return true;
  }
  // OpenAddress() is false when the text does not parse as a finger address; the user is told and
  // the start fails, although the window is already shown.
  if (frame_->Document().OpenAddress(Argument())) return true;
  Prompter().ShowMessage(std::string(texts::kCannotInitialise), std::string(texts::kProgramTitle),
                         CAppPrompter::Icon::kExclamation);
  return false;
}

}  // namespace finger
