#pragma once
// An opener that records what it was asked to open instead of opening it.

#include "framework/history/TransferReceiver.h"

#include <string>
#include <vector>

class RecordingOpener : public CShellOpener {
 public:
  bool OpenWithShell(const std::string& path) override {
    opened.push_back(path);
    return true;
  }
  std::vector<std::string> opened;
};
