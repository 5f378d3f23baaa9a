#pragma once
// Stand-ins for what surrounds the folder model in the program: an engine that records
// requests, a timer the test fires by hand, a prompter with scripted answers, and a text
// picture of a tree for comparisons.

#include "ftp/app/model/FolderModel.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace model_test {

struct EngineRequest {
  enum Kind { List, Change } kind;
  std::optional<std::string> folder;
  const RequestContext* cookie = nullptr;
};

class CFakeFolderEngine : public CFolderEnginePort {
 public:
  bool IsLoggedIn() const override { return loggedIn; }
  std::optional<std::string> CurrentFolder() const override { return current; }
  void ListFolder(const std::optional<std::string>& folder, RequestContext* cookie) override {
    requests.push_back({EngineRequest::List, folder, cookie});
  }
  void ChangeFolder(const std::string& folder) override { requests.push_back({EngineRequest::Change, folder, nullptr}); }

  bool loggedIn = true;
  std::optional<std::string> current;
  std::vector<EngineRequest> requests;
};

class CManualTimer : public COneShotTimer {
 public:
  void Start(std::chrono::milliseconds delay, std::function<void()> onTimeout) override {
    pendingDelay = delay;
    callback = std::move(onTimeout);
    ++starts;
  }
  void Cancel() override {
    callback = nullptr;
    pendingDelay.reset();
  }
  bool Pending() const { return static_cast<bool>(callback); }
  void Fire() {
    auto run = std::move(callback);
    callback = nullptr;
    pendingDelay.reset();
    if (run) run();
  }

  std::optional<std::chrono::milliseconds> pendingDelay;
  std::function<void()> callback;
  int starts = 0;
};

class CScriptedPrompter : public CFolderPrompter {
 public:
  bool AskYesNo(const std::string& question) override {
    questions.push_back(question);
    if (duringQuestion) duringQuestion();
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<bool> answers;
  std::vector<std::string> questions;
  // Runs while the question is open, as engine reports may in the program's modal loop.
  std::function<void()> duringQuestion;
};

// Everything a model test needs, wired together, with the parser's separator fixed.
struct ModelRig {
  explicit ModelRig(HostType type = HostType::Unix) : model(engine, timer, prompter, MakeListParser(type)) {
    model.Parser().SetThousandsSeparator(",");
  }

  // Logs in to `host` and lands in `folder` as the engine would report it.
  void Connect(const std::string& host = "ftp.example.org", const std::string& folder = "/") {
    model.ClearForConnect();
    model.ConnectionChanged(true, host);
    engine.current = folder;
    model.FolderChanged(folder, false);
  }

  // The engine is in `folder` and streams `listing` in one chunk, then ends it.
  void List(const std::string& folder, std::string_view listing, const RequestContext* cookie = nullptr) {
    engine.current = folder;
    model.ListingData(listing, 3, cookie);
    model.ListingData({}, 4, cookie);
  }

  NodeId Find(std::string_view path) {
    return const_cast<CFolderTree&>(model.Tree()).FindByPath(path, false).item;
  }

  bool Consistent() {
    std::string why;
    const bool ok = model.IsConsistent(&why);
    if (!ok) ADD_FAILURE() << why;
    return ok;
  }

  CFakeFolderEngine engine;
  CManualTimer timer;
  CScriptedPrompter prompter;
  CFolderModel model;
};

// One line per item, indented by depth: text, state, image, expanded mark, then its files.
inline std::string Picture(const CFolderTree& tree) {
  std::string out;
  struct Frame {
    NodeId id;
    int depth;
  };
  std::vector<Frame> stack;
  for (auto it = tree.RootItems().rbegin(); it != tree.RootItems().rend(); ++it) stack.push_back({*it, 0});
  while (!stack.empty()) {
    const Frame frame = stack.back();
    stack.pop_back();
    const TreeItem& item = *tree.Item(frame.id);
    out += std::string(frame.depth * 2, ' ') + item.text + " img" + std::to_string(item.image) +
           (item.expanded ? " +" : "");
    if (item.record) {
      out += " state" + std::to_string(static_cast<int>(item.record->state)) + " [" + item.record->sizeText + "|" +
             std::to_string(item.record->size) + "|" + item.record->info + "|" + item.record->linkTarget.value_or("") + "]";
      for (const FileNode& file : item.record->files) {
        out += "\n" + std::string(frame.depth * 2 + 2, ' ') + "- " + file.name + " " + file.sizeText + " " +
               std::to_string(file.size) + " " + file.info;
      }
    }
    out += "\n";
    for (auto it = item.children.rbegin(); it != item.children.rend(); ++it) stack.push_back({*it, frame.depth + 1});
  }
  return out;
}

inline std::vector<std::string> RowNames(const CFileList& files) {
  std::vector<std::string> names;
  for (const FileRow& row : files.Rows()) names.push_back(row.name);
  return names;
}

}  // namespace model_test
