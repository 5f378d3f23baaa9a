#pragma once
// Points the program's settings store at a fresh file for the life of a test.

#include "platform/settings/DefaultSettingsStore.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <string>

class TempSettings {
 public:
  TempSettings() {
    path_ = dir_.filePath("registry.db").toStdString();
    setenv("VELMORA_REGISTRY", path_.c_str(), 1);
    platform::ReopenDefaultSettingsStore();
  }
  ~TempSettings() {
    platform::ReopenDefaultSettingsStore();
    unsetenv("VELMORA_REGISTRY");
  }
  const std::string& Path() const { return path_; }
  std::string Folder() const { return dir_.path().toStdString(); }

 private:
  QTemporaryDir dir_;
  std::string path_;
};
