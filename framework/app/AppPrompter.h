#pragma once
// The messages the application base shows while it starts. Programs route them to a
// message box; headless tools and tests keep the default, which writes to standard error.

#include <string>

class CAppPrompter {
 public:
  enum class Icon { kNone, kStop, kExclamation, kInformation };
  virtual ~CAppPrompter() = default;
  virtual void ShowMessage(const std::string& text, const std::string& caption, Icon icon) = 0;
};

class CStderrPrompter final : public CAppPrompter {
 public:
  void ShowMessage(const std::string& text, const std::string& caption, Icon icon) override;
};
