#pragma once
// What the site document's tests share: a prompter that answers from a script and records
// what it was asked, a listener that records what the frame would be told, and a fresh
// settings store with a password key of the test's own.

#include "ftp/app/document/FtpDoc.h"
#include "tests/unit/framework/TempSettings.h"
#include "tests/unit/options/TestProtector.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace doc_test {

class CScriptedFtpPrompter final : public CFtpDocPrompter {
 public:
  SaveAnswer AskSaveChanges(const std::string& name) override {
    saveQuestions.push_back(name);
    return saveAnswer;
  }
  std::optional<std::string> AskSavePath(const std::string& proposal, bool) override {
    proposals.push_back(proposal);
    return savePath;
  }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  bool AskYesNo(const std::string& question) override {
    questions.push_back(question);
    if (yesNo.empty()) return false;
    const bool answer = yesNo.front();
    yesNo.pop_front();
    return answer;
  }
  bool AskOkCancel(const std::string& question) override {
    questions.push_back(question);
    return okCancel;
  }
  void ShowWarning(const std::string& text) override { warnings.push_back(text); }
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
  std::optional<SiteSettings> AskNewSite(const SiteSettings& fresh) override {
    if (!newSite) return std::nullopt;
    SiteSettings site = fresh;
    site.hostName = *newSite;
    return site;
  }

  SaveAnswer saveAnswer = SaveAnswer::No;
  std::optional<std::string> savePath;
  std::deque<bool> yesNo;
  bool okCancel = false;
  std::optional<std::string> newSite;
  std::vector<std::string> saveQuestions, proposals, errors, questions, warnings, notices;
};

class CRecordingDocListener final : public CFtpDocListener {
 public:
  void StatusChanged(const StatusLine& shown) override { statuses.push_back(shown); }
  void TitleChanged(const std::string& title) override { titles.push_back(title); }
  void ResetLog() override { ++logResets; }
  void ConnectionChanged(bool loggedIn, const std::string& host) override { connections.push_back({loggedIn, host}); }
  std::vector<StatusLine> statuses;
  std::vector<std::string> titles;
  std::vector<std::pair<bool, std::string>> connections;
  int logResets = 0;
};

// A document on a fresh settings store, with a scripted prompter and a recording listener.
struct DocRig {
  DocRig() {
    doc.SetPrompter(&prompter);
    doc.SetFtpListener(&listener);
  }
  std::string Path(const std::string& name) const { return settings.Folder() + "/" + name; }

  TempSettings settings;
  std::unique_ptr<platform::CPasswordProtector> protector = MakeTestProtector(settings.Folder() + "/key");
  CScriptedFtpPrompter prompter;
  CRecordingDocListener listener;
  CFtpDoc doc{*protector};
};

inline std::string GoldenSite(const std::string& name) {
  return std::string(VELMORA_SOURCE_DIR) + "/tests/fixtures/sites/" + name;
}

}  // namespace doc_test
