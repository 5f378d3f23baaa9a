#pragma once
// Shared by the fax tests: a fresh send-fax server with a recording back end, calls
// written as short texts, and temporary folders.

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "faxhost/automation/FaxJob.h"
#include "faxhost/automation/SendFaxObject.h"
#include "faxhost/backend/FaxBackEnd.h"
#include "faxhost/phonebook/Phonebook.h"
#include "faxhost/settings/FaxSettings.h"

namespace faxtest {

// "6(\"Hello\")", "62(3,250)", "1?" for a property read. Calls on the options object
// start with "options.".
std::string Describe(const faxtide::AutomationCall& call);
std::vector<std::string> Describe(const std::vector<faxtide::AutomationCall>& calls);

// Submits `job` and runs the event loop until the back end has answered.
faxtide::SubmitOutcome SubmitAndWait(faxtide::CFaxBackEnd&& backEnd, const faxtide::FaxJob& job);
faxtide::SubmitOutcome SubmitAndWait(faxtide::CFaxBackEnd& backEnd, const faxtide::FaxJob& job);

// A settings store in memory, a real phonebook file in a temporary folder, and the
// send-fax server answering with a recorder; all undone when it goes.
class FaxFixture {
 public:
  explicit FaxFixture(size_t maxRecipients = 100);
  ~FaxFixture();

  faxtide::CPhonebook& Phonebook() { return *phonebook_; }
  faxtide::CRecorderBackEnd& Recorder() { return *recorder_; }
  faxtide::EntryId Folder() const { return folder_; }
  std::string Dir() const { return dir_.path().toStdString(); }
  // A small file in the temporary folder.
  std::string MakeFile(const std::string& name, const std::string& content = "page\n");

 private:
  QTemporaryDir dir_;
  std::unique_ptr<faxtide::CPhonebook> phonebook_;
  faxtide::CRecorderBackEnd* recorder_;
  faxtide::EntryId folder_;
};

}  // namespace faxtest
