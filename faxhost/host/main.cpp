// faxtide: the fax program stand-in that loads the send-fax wizard.

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "faxhost/automation/SendFaxObject.h"
#include "faxhost/coverpages/CoverPages.h"
#include "faxhost/host/FaxHost.h"
#include "faxhost/host/HostOptions.h"
#include "faxhost/settings/RegistrySettingsStore.h"

// Sets the program up in the order its parts depend on each other, then runs the event loop. A
// wrong command line ends with 2 and the usage text, a phonebook that cannot be opened with 1.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::vector<std::string> args;
  for (const QString& a : QApplication::arguments().mid(1)) args.push_back(a.toStdString());
  faxtide::HostOptions options;
  std::string error;
  if (!faxtide::ParseHostOptions(args, &options, &error)) {
    std::fprintf(stderr, "faxtide: %s\n%s", error.c_str(), faxtide::kHostUsage);
    return 2;
  }
  std::string path = options.phonebook.empty() ? faxtide::CPhonebook::DefaultPath() : options.phonebook;
  // The server and the window get only a plain pointer to the phonebook. It is declared before the
  // window, so it is destroyed after it.
  std::unique_ptr<faxtide::CPhonebook> phonebook = faxtide::CPhonebook::Open(path, &error);
  if (!phonebook) {
    std::fprintf(stderr, "faxtide: cannot open the phonebook %s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  faxtide::UseSuiteSettingsStore();
  // The first start lists the installed cover pages for the send-fax wizard.
  if (!faxtide::RegisterCoverPages())
    std::fprintf(stderr, "faxtide: the cover page list could not be written\n");
  // The back end is in place before the server starts and before the window can send anything.
  faxtide::InstallFaxBackEnd(faxtide::MakeBackEnd(options));
  faxtide::StartSendFaxServer({phonebook.get()});
  // 0 means no print job; the send dialog passes on only numbers above 0.
  int printJob = options.printFile.empty() ? 0 : faxtide::RegisterPrintJob(options.printFile);
  std::string wizard = options.wizardLibrary.empty()
                           ? (QApplication::applicationDirPath() + "/libPagewing.so").toStdString()
                           : options.wizardLibrary;

  faxtide::CFaxHost host(phonebook.get(), wizard, printJob);
  host.show();
  // The zero timer fires once app.exec() is running, so the wizard opens over a window that is
  // already shown.
  if (options.startWizard) QTimer::singleShot(0, &host, [&host] { host.SendFax(); });
  return app.exec();
}
