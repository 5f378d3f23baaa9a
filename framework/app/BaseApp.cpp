/*
 * Carries a program from its command line to its message loop and offers it settings, messages and
 * help lookup. RunApplication() fixes the order: StartApplication() installs the settings
 * reporter, applies user defaults and parses the switches, StartProgram() follows, and
 * RunProgram() enters the loop. The switches stay in commandLine_, which ChooseRunMode() and
 * RunProgram() consult later. Messages go through prompter_, which falls back to standard error.
 */
#include "framework/app/BaseApp.h"

#include "framework/app/UserDefaults.h"
#include "framework/settings/SettingsKey.h"
#include "framework/text/ResText.h"
#include "platform/loop/MessageLoop.h"
#include "platform/settings/DefaultSettingsStore.h"
#include "platform/settings/SettingsStore.h"

#include <cstdio>

namespace {

// Help command kinds of the help engine.
constexpr int kHelpContext = 1;
constexpr int kHelpIndex = 3;
constexpr int kHelpContextPopup = 8;
constexpr int kHelpFinder = 11;
// Command ids run from 0x10000 to 0x1FFFF; window ids are a resource id added to 0x20000.
constexpr std::uint32_t kCommandHelpBase = 0x10000;
constexpr std::uint32_t kWindowHelpBase = 0x20000;

const char* IconWord(CAppPrompter::Icon icon) {
  switch (icon) {
    case CAppPrompter::Icon::kStop: return "error";
    case CAppPrompter::Icon::kExclamation: return "warning";
    case CAppPrompter::Icon::kInformation: return "note";
    case CAppPrompter::Icon::kNone: break;
  }
  return "message";
}

// No separator is put between the first two parts, so SuitePath() has to end with one.
std::string ProfilePath(const std::string& section) {
  return CSettingsKey::SuitePath() + CSettingsKey::ProgramTitle() + "\\" + section;
}

}  // namespace

void CStderrPrompter::ShowMessage(const std::string& text, const std::string& caption,
                                  Icon icon) {
  std::fprintf(stderr, "%s: %s: %s\n", caption.c_str(), IconWord(icon), text.c_str());
}

// The title is set for CSettingsKey as a whole, not per object, and ProfilePath() depends on it.
// title_ is used because the parameter has been moved from.
CBaseApp::CBaseApp(std::string title) : title_(std::move(title)) {
  CSettingsKey::SetProgramTitle(title_);
}

CBaseApp::~CBaseApp() {
  // The reporter refers to this object's prompter.
  platform::SetSettingsProblemReporter(nullptr);
}

// Null brings back the standard error prompter, so prompter_ can be used untested. The object is
// not owned and must outlive its use here.
void CBaseApp::SetPrompter(CAppPrompter* prompter) {
  prompter_ = prompter ? prompter : &stderrPrompter_;
}

// Call this before StartApplication(), which hands *sounds_ to ApplyUserDefaults().
void CBaseApp::SetSoundEvents(CSoundEventRegistry* sounds) {
  sounds_ = sounds ? sounds : &storeSounds_;
}

bool CBaseApp::StartApplication(const std::vector<std::string>& arguments) {
  // Before the first setting is read, so that the user learns about a broken store.
  platform::SetSettingsProblemReporter([this](const std::string& message) {
    // prompter_ is read when a problem occurs, so a prompter set later is used as well.
    prompter_->ShowMessage(message, title_, CAppPrompter::Icon::kExclamation);
  });
  ApplyUserDefaults(*sounds_);
  // commandLine_ is assigned only after parsing ends, so OnUnknownSwitch() still sees its previous
  // contents.
  commandLine_ = ParseCommandLine(arguments, [this](const std::string& word) {
    OnUnknownSwitch(word);
  });
  if (commandLine_.registerServer) {
    // The saved toolbar layout goes, so that the default bars are built again.
    CSettingsKey(CSettingsKey::Root::CurrentUser).DeleteKey("Toolbars");
  }
  return true;
}

int CBaseApp::RunProgram() {
  // Registering and unregistering are all such a start does.
  if (commandLine_.registerServer || commandLine_.unregisterServer) return 0;
  // The tip is for a plain start: a visible main window and no argument on the command line. The
  // window is repainted first, so that it is drawn before the tip covers it.
  if (!noMainWindow_ && commandLine_.argument.empty() && HasMainWindow() && MainWindowVisible()) {
    RepaintMainWindow();
    CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
    // A missing value counts as on.
    if (!general.ValueExists("TipOfTheDay") || general.GetDword("TipOfTheDay") != 0) ShowTip();
  }
  return platform::RunLoop();
}

void CBaseApp::GetToolbarInfo(int& toolbarResource, std::vector<int>& commands) const {
  toolbarResource = 0;
  commands.clear();
}

void CBaseApp::OnUnknownSwitch(const std::string&) {}
void CBaseApp::RegisterServer(const std::string&) {}
void CBaseApp::UnregisterServer() {}

// An ordinary start registers the server too, but keeps its main window. If both switches are
// given, registering wins. RunProgram() reads noMainWindow_, so the mode must be chosen before it.
void CBaseApp::ChooseRunMode(const std::string& name) {
  if (commandLine_.registerServer) {
    RegisterServer(name);
    noMainWindow_ = true;
  } else if (commandLine_.unregisterServer) {
    UnregisterServer();
    noMainWindow_ = true;
  } else {
    RegisterServer(name);
    noMainWindow_ = false;
  }
}

// True means that the window is missing and the user has been told.
bool CBaseApp::ReportNoMainWindow() {
  if (HasMainWindow()) return false;
  prompter_->ShowMessage(LoadResText(93), title_, CAppPrompter::Icon::kStop);
  return true;
}

// Translates a help request, or gives nothing if no help should open. An index request becomes a
// finder request with the same id, and other kinds except context pass unchanged. For context help
// with a main resource id of 128, id 0x20080 opens the finder unless a popup is active, 0x10005
// gives a context popup, and 5 gives nothing.
std::optional<HelpRequest> CBaseApp::HelpLookup(std::uint32_t id, int kind,
                                                bool popupActive) const {
  if (kind == kHelpIndex) return HelpRequest{kHelpFinder, id};
  if (kind != kHelpContext) return HelpRequest{kind, id};
  if (id == static_cast<std::uint32_t>(mainResourceId_) + kWindowHelpBase) {
    if (popupActive) return std::nullopt;
    return HelpRequest{kHelpFinder, 0};
  }
  if (id >= kCommandHelpBase && id < kWindowHelpBase) return HelpRequest{kHelpContextPopup, id};
  return std::nullopt;
}

void CBaseApp::AttachFrame(CBaseFrame* mainFrame, COleBaseFrame* oleFrame,
                           CToolBarArray* toolbars, CWSStatusBar* statusBar) {
  mainFrame_ = mainFrame;
  oleFrame_ = oleFrame;
  toolbars_ = toolbars;
  statusBar_ = statusBar;
}

// The fallback serves for a missing value and for one of another type; a stored 0 is returned as
// 0.
std::uint32_t CBaseApp::GetProfileInt(const std::string& section, const std::string& entry,
                                      std::uint32_t fallback) const {
  const auto value = platform::DefaultSettingsStore().GetValue(
      platform::SettingsRoot::CurrentUser, ProfilePath(section), entry);
  return value && value->type == platform::ValueType::Dword ? value->number : fallback;
}

std::string CBaseApp::GetProfileString(const std::string& section, const std::string& entry,
                                       const std::string& fallback) const {
  const auto value = platform::DefaultSettingsStore().GetValue(
      platform::SettingsRoot::CurrentUser, ProfilePath(section), entry);
  return value && value->type == platform::ValueType::Text ? value->bytes : fallback;
}

bool CBaseApp::WriteProfileInt(const std::string& section, const std::string& entry,
                               std::uint32_t value) {
  // Writing goes through CSettingsKey while reading builds its path in ProfilePath(); both must
  // lead to the same key, or written values would not be found again.
  CSettingsKey key(CSettingsKey::Root::CurrentUser);
  key.ChangeKey(section);
  return key.SetDword(entry, value);
}

bool CBaseApp::WriteProfileString(const std::string& section, const std::string& entry,
                                  const std::string& value) {
  CSettingsKey key(CSettingsKey::Root::CurrentUser);
  key.ChangeKey(section);
  return key.SetString(entry, value);
}

int RunApplication(CBaseApp& app, int argc, char** argv) {
  // Skips the program name; with argc 0 the range is empty instead of starting past its end.
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  // The || keeps StartProgram() from running after a failed StartApplication(); either failure
  // gives exit code 1 without entering the loop.
  if (!app.StartApplication(arguments) || !app.StartProgram()) return 1;
  return app.RunProgram();
}
