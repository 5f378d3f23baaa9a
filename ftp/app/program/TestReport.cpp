/*
 * Appends the shown file list to the file named in the environment, and does nothing when that
 * variable is unset or empty.
 */
#include "ftp/app/program/TestReport.h"

#include "ftp/app/model/FolderModel.h"

#include <cstdlib>
#include <fstream>

CTestReport::CTestReport() {
  if (const char* path = std::getenv("VELMORA_FTP_TEST_REPORT")) path_ = path;
}

void CTestReport::FileListShown(const CFolderModel& model) const {
  if (path_.empty() || model.ShownFolderStreaming()) return;
  std::ofstream out(path_, std::ios::app);
  // A folder without a path still gets its line, with nothing after the tab.
  out << "folder\t" << model.Tree().FullPath(model.ShownFolder(), 1024).value_or(std::string()) << '\n';
  for (const FileRow& row : model.Files().Rows()) out << "name\t" << row.name << '\n';
  out << "end\n";
}
