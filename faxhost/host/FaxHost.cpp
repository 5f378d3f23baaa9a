/*
 * The main window, which starts a fax either through the wizard in a shared library or through the
 * program's own dialog. The button leads to SendFax, which reads the wizard setting at each click
 * and picks one of the two. RunWizard loads the library on first use and keeps it until the window
 * is destroyed. A registered event opens the own dialog as well.
 */
#include "faxhost/host/FaxHost.h"

#include <dlfcn.h>

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "faxhost/host/SendDialog.h"
#include "faxhost/settings/FaxSettings.h"
#include "faxhost/settings/FaxtideSettings.h"
#include "faxhost/ui/Prompter.h"
#include "framework/help/HelpTopics.h"
#include "faxhost/ui/RegisteredMessage.h"

namespace faxtide {

CFaxHost::CFaxHost(CPhonebook* phonebook, std::string wizardLibrary, int printJob)
    : phonebook_(phonebook), wizardLibrary_(std::move(wizardLibrary)), printJob_(printJob) {
  RegisterFaxtideSettings();
  setWindowTitle("Faxtide");
  setObjectName("faxHost");
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->addWidget(new QLabel("Prepare a fax and hand it to the outbox or to sendfax.", central));
  auto* send = new QPushButton("&Send Fax...", central);
  send->setObjectName("sendFaxButton");
  column->addWidget(send);
  setCentralWidget(central);
  connect(send, &QPushButton::clicked, this, [this] { SendFax(); });

  QMenu* help = menuBar()->addMenu("&Help");
  QAction* topics = help->addAction("Send Fax Wizard &Help Topics");
  topics->setShortcut(QKeySequence::HelpContents);
  connect(topics, &QAction::triggered, this, [] { framework::ShowHelpTopic("fax.html"); });
  help->addSeparator();
  QAction* useWizard = help->addAction("Use Send Fax &Wizard");
  connect(useWizard, &QAction::triggered, this,
          [] { WriteSetting(kWizardStore, kWizardOffSection, kWizardOffKey, 0); });
}

CFaxHost::~CFaxHost() {
  if (library_) dlclose(library_);
}

bool CFaxHost::LoadWizard() {
  // execute_ doubles as the mark of a finished load. A failed load sets it back to null, so the
  // next call tries again from the start.
  if (execute_) return true;
  // RTLD_NOW makes a library with unresolved functions fail here instead of in the middle of the
  // wizard.
  library_ = dlopen(wizardLibrary_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library_) {
    // dlerror clears its text when read, so it is called once and the result kept.
    const char* why = dlerror();
    lastError_ = why ? why : "cannot load " + wizardLibrary_;
    return false;
  }
  init_ = reinterpret_cast<int (*)()>(dlsym(library_, "InitPAGEWING"));
  execute_ = reinterpret_cast<int (*)(void*, void*, int32_t)>(dlsym(library_, "ExecuteFaxWizard"));
  if (!init_ || !execute_) {
    lastError_ = wizardLibrary_ + " is no send-fax wizard";
    dlclose(library_);
    library_ = nullptr;
    init_ = nullptr;
    execute_ = nullptr;
    return false;
  }
  init_();
  return true;
}

int CFaxHost::RunWizard() {
  if (!LoadWizard()) {
    Prompter().ShowMessage(this, "The Send Fax Wizard cannot be started:\n" + lastError_,
                           "Faxtide", MessageIcon::Error);
    return -1;
  }
  // The window crosses as void*, which drops its type, so the cast settles that the address passed
  // is that of the QWidget.
  return execute_(static_cast<QWidget*>(this), phonebook_, printJob_);
}

int CFaxHost::SendFax() {
  int32_t wizardOff = 0;
  ReadSetting(kWizardStore, kWizardOffSection, kWizardOffKey, &wizardOff);
  // Only the value 1 turns the wizard off; the Help menu command turns it on again by writing 0.
  if (wizardOff == 1) {
    ShowSendDialog();
    return -1;
  }
  return RunWizard();
}

void CFaxHost::ShowSendDialog() {
  ++sendDialogsShown_;
  CSendDialog dialog(this, printJob_);
  dialog.DoModal();
}

bool CFaxHost::event(QEvent* e) {
  if (e->type() == RegisterWindowMessage(kShowSendDialogMessage)) {
    ShowSendDialog();
    return true;
  }
  return QMainWindow::event(e);
}

}  // namespace faxtide
