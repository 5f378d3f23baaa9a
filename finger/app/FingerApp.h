#pragma once
// CFingerApp: the finger program's application object. It supplies the program's address
// patterns, its tool bar description and its start: the main window, then the site file
// or address of the command line.

#include "framework/app/BaseApp.h"
#include "framework/patterns/PatternSet.h"

#include <memory>

namespace finger {

class CMainFrame;

class CFingerApp : public CBaseApp {
 public:
  static constexpr int kMainResource = 701;
  static constexpr int kDefaultSiteListSize = 10;

  CFingerApp();
  ~CFingerApp() override;

  bool StartProgram() override;

  void GetToolbarInfo(int& toolbarResource, std::vector<int>& commands) const override;
  void AddDefaultToolbars() override;
  bool HasMainWindow() const override { return frame_ != nullptr; }
  bool MainWindowVisible() const override;
  void RepaintMainWindow() override;
  void ShowTip() override;
  // The program's class, document type, desktop entry and address scheme.
  void RegisterServer(const std::string& name) override;
  void UnregisterServer() override;

  CMainFrame* Frame() const { return frame_.get(); }
  const framework::CPatternSet& Patterns() const { return patterns_; }

 private:
  framework::CPatternSet patterns_;
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace finger
