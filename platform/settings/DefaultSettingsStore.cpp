/*
 * Opens the program's shared settings store on first use and keeps it in one mutex-guarded state
 * with the problem reporter. The reporter is read only while opening, so a later change waits for
 * the next open.
 */
#include "platform/settings/DefaultSettingsStore.h"

#include "platform/xdg/XdgDirs.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

struct DefaultStoreState {
  std::mutex mutex;
  std::unique_ptr<SettingsStore> store;
  SettingsProblemReporter reporter;
};

DefaultStoreState& State() {
  static DefaultStoreState state;
  return state;
}

void ReportToStandardError(const std::string& message) {
  std::fprintf(stderr, "velmora: %s\n", message.c_str());
}

}  // namespace

std::string DefaultSettingsPath() {
  const char* chosen = std::getenv("VELMORA_REGISTRY");
  if (chosen != nullptr && chosen[0] != '\0') return chosen;
  return ConfigHome() + "/velmora/registry.db";
}

SettingsStore& DefaultSettingsStore() {
  DefaultStoreState& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.store) {
    // The reporter runs with the mutex held, so it must not call back into the functions that lock
    // it.
    state.store = SettingsStore::Open(
        DefaultSettingsPath(), state.reporter ? state.reporter : ReportToStandardError);
  }
  return *state.store;
}

void SetSettingsProblemReporter(SettingsProblemReporter reporter) {
  DefaultStoreState& state = State();
  std::lock_guard lock(state.mutex);
  state.reporter = std::move(reporter);
}

void ReopenDefaultSettingsStore() {
  DefaultStoreState& state = State();
  std::lock_guard lock(state.mutex);
  // References handed out earlier by DefaultSettingsStore are dangling after this.
  state.store.reset();
}

}  // namespace platform
