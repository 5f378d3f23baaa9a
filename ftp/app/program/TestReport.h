#pragma once
// The program's test hook: when VELMORA_FTP_TEST_REPORT names a file, every file list the
// window shows is appended to it ("folder<TAB>path", then "name<TAB>name" per row, then
// "end"), so that a test driving the real program can see what a person would. A listing
// streaming into the shown folder is written once, when it is complete: writing the rows
// of every batch again would grow the file with the square of the folder's size.

#include <string>

class CFolderModel;

class CTestReport {
 public:
  CTestReport();
  void FileListShown(const CFolderModel& model) const;

 private:
  std::string path_;
};
