// The ftp program: ftp [switches] [site file | address], or ftp -import FILE

#include "framework/gui/ApplicationAccessible.h"
#include "ftp/app/program/FtpApp.h"
#include "ftp/app/siteimport/ImportCommand.h"

#include <QApplication>

namespace {

void NameTheProgram() {
  QCoreApplication::setApplicationName(QStringLiteral("ftp"));
  QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
}

}  // namespace

int main(int argc, char** argv) {
  // Importing sites needs no window, so it runs where there is no display too.
  if (const auto sites = siteimport::ImportRequest(argc, argv)) {
    QCoreApplication qt(argc, argv);
    NameTheProgram();
    return siteimport::RunImportCommand(*sites, stdout, stderr);
  }
  QApplication qt(argc, argv);
  NameTheProgram();
  framework::InstallApplicationAccessible();
  CFtpApp app;
  return RunApplication(app, argc, argv);
}
