// The ftp program: ftp [switches] [site file | address]

#include "ftp/app/program/FtpApp.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ftp"));
  QApplication::setOrganizationName(QStringLiteral("Velmora"));
  CFtpApp app;
  return RunApplication(app, argc, argv);
}
