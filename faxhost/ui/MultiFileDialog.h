#pragma once
// The fax program's file chooser: several files at once, full paths, handed out one by
// one.

#include <string>
#include <vector>

class QWidget;

namespace faxtide {

class CMultiFileDialog {
 public:
  static constexpr unsigned kAllowMultiSelect = 0x200;
  static constexpr unsigned kFileMustExist = 0x1000;
  static constexpr unsigned kHideReadOnly = 0x4;

  CMultiFileDialog(bool openMode, const std::string& defaultExtension,
                   const std::string& fileName, unsigned options, const std::string& filter,
                   QWidget* parent);
  void SetTitle(const std::string& title) { title_ = title; }
  // 1 (OK) when files were chosen, 2 (Cancel) otherwise.
  int DoModal();
  // The chosen files in order; empty text after the last.
  std::string FirstFile();
  std::string NextFile();

 private:
  bool openMode_;
  unsigned options_;
  std::string filter_, title_;
  QWidget* parent_;
  std::vector<std::string> chosen_;
  size_t next_ = 0;
};

}  // namespace faxtide
