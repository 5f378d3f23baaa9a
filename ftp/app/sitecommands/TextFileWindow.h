#pragma once
// The suite's own window for a text file fetched with View Text File, used when no viewer
// is set: the file's text in the shared text view, with its find, copy and context menu.
// The window deletes itself when closed.

#include "ftp/app/itemcommands/TextViewer.h"

#include <QWidget>

#include <string>

namespace framework {
class CTextView;
}

class CTextFileWindow : public QWidget {
 public:
  // Null when the file cannot be read; `parent` keeps the window above the main window.
  static CTextFileWindow* Open(const std::string& path, QWidget* parent);

  framework::CTextView* View() const { return view_; }

 private:
  CTextFileWindow(const std::string& path, QWidget* parent);

  framework::CTextView* view_;
};

// Opens plain text in a CTextFileWindow.
class CTextWindowOpener final : public CDesktopTextOpener {
 public:
  explicit CTextWindowOpener(QWidget* parent) : parent_(parent) {}
  bool OpenAsText(const std::string& path) override { return CTextFileWindow::Open(path, parent_) != nullptr; }

 private:
  QWidget* parent_;
};
