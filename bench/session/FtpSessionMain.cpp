// ftp-session [-u USER] HOST PORT [STEP ...]
//
// Logs in (anonymously unless -u is given; the password is then read from the first line
// of standard input, never from the command line), runs each STEP in order and ends with
// QUIT, printing the session log. STEP is one argument: "pwd", "cd FOLDER", "mkdir NAME",
// "rmdir NAME", "rm NAME" or "site TEXT". Exit status 0 when every step succeeded.

#include "bench/session/SessionDriver.h"
#include "ftp/app/settings/SiteDefaults.h"

#include <QCoreApplication>

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

int Usage() {
  std::cerr << "usage: ftp-session [-u USER] HOST PORT [\"pwd\" | \"cd FOLDER\" | \"mkdir NAME\" | "
               "\"rmdir NAME\" | \"rm NAME\" | \"site TEXT\"]...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int at = 1;
  std::string user;
  if (at + 1 < argc && std::string(argv[at]) == "-u") {
    user = argv[at + 1];
    at += 2;
  }
  if (at + 2 > argc) return Usage();
  SiteSettings site = MakeSiteSettingsFromStore();
  site.hostName = argv[at];
  site.port = std::atoi(argv[at + 1]);
  if (site.anonymousPassword.empty()) site.anonymousPassword = "ftp-session@localhost";
  if (!user.empty()) {
    site.anonymous = false;
    site.userName = user;
    std::getline(std::cin, site.password);
  }
  std::vector<CSessionDriver::Step> steps;
  for (int i = at + 2; i < argc; ++i) {
    CSessionDriver::Step step;
    if (!CSessionDriver::ParseStep(argv[i], step)) return Usage();
    steps.push_back(step);
  }

  CStreamLogSink log(std::cout, ::isatty(STDOUT_FILENO) == 1);
  CSessionDriver driver(site, steps, log);
  int status = 1;
  driver.Start([&](bool allSucceeded) {
    status = allSucceeded ? 0 : 1;
    QCoreApplication::quit();
  });
  QCoreApplication::exec();
  return status;
}
