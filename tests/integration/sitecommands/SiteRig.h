#pragma once
// A site document wired as the explorer window wires it — item commands, the site's
// transfer dialog and reports, the transfer receiver — with every question answered from
// a script, the notifications and the history recorded, and a test signature database.

#include "framework/history/TransferReceiver.h"
#include "framework/notify/CompletionNotifier.h"
#include "framework/settings/SettingsKey.h"
#include "ftp/app/sitecommands/ItemCommands.h"
#include "ftp/app/sitecommands/SiteTransferReports.h"
#include "ftp/app/transferui/SiteTransferDialog.h"
#include "ftp/engine/session/LogSink.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/document/DocTestSupport.h"

#include <QDir>

#include <deque>
#include "tests/support/TestVirusDatabase.h"

#include <string>
#include <vector>

namespace site_rig {

using testing_support::EicarTestString;

class ScriptedItemPrompter final : public CItemPrompter, public CTransferReportPrompter, public CSessionCancelPrompter {
 public:
  bool AskYesNo(const std::string& question) override {
    questions.push_back(question);
    if (yesNo.empty()) return false;
    const bool answer = yesNo.front();
    yesNo.pop_front();
    return answer;
  }
  std::optional<std::string> AskFolderName(const std::string& caption, const std::string&,
                                           const std::vector<std::string>& recent) override {
    captions.push_back(caption);
    recentShown = recent;
    return folderName;
  }
  std::optional<std::string> AskSystemCommand(const std::vector<std::string>& recent) override {
    recentShown = recent;
    return systemCommand;
  }
  std::vector<std::string> AskFilesToSend(const std::string&) override { return filesToSend; }
  void ShowProperties(const PropertiesRequest& request) override { properties.push_back(request); }
  void ShowWarning(const std::string& text) override { warnings.push_back(text); }
  void ShowWarning(const std::string&, const std::string& text) override { warnings.push_back(text); }
  bool AskCancelSession(QWidget*) override {
    ++cancelQuestions;
    return cancelSession;
  }
  ConflictDecision AskConflict(const std::string& localPath, int64_t, int64_t, bool) override {
    conflicts.push_back(localPath);
    return conflictAnswer;
  }

  std::deque<bool> yesNo;
  std::vector<std::string> questions, captions, recentShown, warnings, filesToSend;
  std::optional<std::string> folderName, systemCommand;
  std::vector<PropertiesRequest> properties;
  bool cancelSession = false;
  std::vector<std::string> conflicts;
  ConflictDecision conflictAnswer;
  int cancelQuestions = 0;
};

class RecordingLog final : public CLogSink {
 public:
  void LogWrite(std::string_view text) override { text_.append(text); }
  void LogCategory(::LogCategory) override {}
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

class QuietWindow final : public CNotificationWindow {
 public:
  void Restore() override {}
  bool IsForeground() const override { return true; }
  void Flash(bool) override {}
};

class QuietPlayer final : public platform::SoundPlayer {
 public:
  void Play(const std::string&, const std::string& themeEvent) override { events.push_back(themeEvent); }
  void StopAll() override {}
  std::vector<std::string> events;
};

class RecordingHistory final : public CTransferHistory {
 public:
  struct Entry {
    std::string path;
    CheckResult check;
    bool succeeded;
  };
  void AddEntry(const std::string& path, CheckResult check, bool succeeded) override {
    entries.push_back({path, check, succeeded});
  }
  const Entry* Find(const std::string& name) const {
    for (const Entry& entry : entries) {
      if (entry.path.size() >= name.size() && entry.path.compare(entry.path.size() - name.size(), name.size(), name) == 0) {
        return &entry;
      }
    }
    return nullptr;
  }
  std::vector<Entry> entries;
};

class RecordingOpener final : public CShellOpener {
 public:
  bool OpenWithShell(const std::string& path) override {
    opened.push_back(path);
    return true;
  }
  std::vector<std::string> opened;
};

class RecordingViewer final : public CTextViewerStarter {
 public:
  bool Start(const std::string& path) override {
    started.push_back({path, ReadWhole(path)});
    return starts;
  }
  std::vector<std::pair<std::string, std::string>> started;
  bool starts = true;
};

class FakeClock final : public CTransferClock {
 public:
  int64_t NowMs() const override { return now; }
  int64_t now = 1000;
};

struct SiteRig {
  SiteRig() {
    CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
    general.SetDword("DisplayTransferHistory", 1);
    general.SetDword("ScanFiles", 1);
    general.SetDword("AutoLaunchDownload", 1);
    QDir().mkpath(QString::fromStdString(downloads));
    QDir().mkpath(QString::fromStdString(database));
    testing_support::WriteTestVirusDatabase(database);
    doc.doc.SetLogSink(&log);
    doc.doc.SetTransferObserver(&reports);
    commands.SetProgressDialog(&dialog);
  }
  ~SiteRig() { doc.doc.SetTransferObserver(nullptr); }

  // Opens the site, logged in as `user`, and waits until the top folder is listed.
  bool Open(const std::string& address) {
    doc.doc.SetMainWindowVisible(true);
    if (!doc.doc.OpenFromAddress(address, downloads)) return false;
    return testing_support::RunLoopUntil([&] { return Idle() && doc.doc.Model().ShownFolder() != kNoNode; });
  }
  bool Idle() const {
    return const_cast<CFtpDoc&>(doc.doc).Engine().Current() == nullptr && doc.doc.Model().ListingRequested();
  }
  bool WaitIdle() { return testing_support::RunLoopUntil([&] { return Idle(); }); }
  // Selects exactly the rows named.
  void Select(const std::vector<std::string>& names) {
    CFileList& files = doc.doc.Model().Files();
    for (std::size_t i = 0; i < files.Rows().size(); ++i) {
      files.SetSelected(i, std::find(names.begin(), names.end(), files.Rows()[i].name) != names.end());
    }
  }
  bool Shows(const std::string& name) const {
    return doc.doc.Model().Files().IndexOf(name).has_value();
  }
  std::string Download(const std::string& name) const { return downloads + "/" + name; }

  doc_test::DocRig doc;
  std::string downloads = doc.settings.Folder() + "/downloads";
  std::string database = doc.settings.Folder() + "/virusdb";
  RecordingLog log;
  ScriptedItemPrompter prompter;
  FakeClock clock;
  CSiteTransferDialog dialog{nullptr, clock, prompter, [this] {
                               doc.doc.ResetSession(true);
                               dialog.EndOfCommand();
                             }};
  QuietWindow window;
  QuietPlayer player;
  CCompletionNotifier notifier{window, player};
  RecordingOpener opener;
  RecordingHistory history;
  CTransferReceiver receiver{notifier, opener, history};
  RecordingViewer viewer;
  // The scanner the reports make at their first check; a test may put another in its place.
  ScannerMaker makeScanner = [this] { return platform::MakeClamAvScanner(database); };
  CSiteTransferReports reports{doc.doc, &dialog, receiver, viewer, prompter, [this] { return makeScanner(); }};
  CItemCommands commands{doc.doc, prompter};
};

}  // namespace site_rig
