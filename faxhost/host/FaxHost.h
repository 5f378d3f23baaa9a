#pragma once
// The fax program's main window as far as sending goes: it loads the send-fax wizard
// library, runs the wizard over itself, and shows its own send dialog when the wizard is
// turned off or asks for it.

#include <QMainWindow>
#include <memory>
#include <string>

#include "faxhost/phonebook/Phonebook.h"

namespace faxtide {

class CFaxHost : public QMainWindow {
 public:
  CFaxHost(CPhonebook* phonebook, std::string wizardLibrary, int printJob);
  ~CFaxHost() override;

  // What the "Send Fax" command does: the wizard unless it is turned off. Gives the
  // wizard's result, or -1 when the own send dialog ran instead or the library could not
  // be used.
  int SendFax();
  // The wizard library's ExecuteFaxWizard over this window; -1 when it cannot be loaded.
  int RunWizard();
  void ShowSendDialog();
  int SendDialogsShown() const { return sendDialogsShown_; }
  const std::string& LastError() const { return lastError_; }

 protected:
  bool event(QEvent* e) override;

 private:
  bool LoadWizard();

  CPhonebook* phonebook_;
  std::string wizardLibrary_;
  int printJob_;
  void* library_ = nullptr;
  int (*init_)() = nullptr;
  int (*execute_)(void*, void*, int32_t) = nullptr;
  int sendDialogsShown_ = 0;
  std::string lastError_;
};

}  // namespace faxtide
