#pragma once
// The program's test hook: when VELMORA_FTP_TEST_REPORT names a file, every file list the
// window shows is appended to it ("folder<TAB>path", then "name<TAB>name" per row, then
// "end"), so that a test driving the real program can see what a person would.

#include <string>

class CFtpDoc;

class CTestReport {
 public:
  CTestReport();
  void FileListShown(const CFtpDoc& doc) const;

 private:
  std::string path_;
};
