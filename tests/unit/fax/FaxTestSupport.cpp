/*
 * Gives the fax tests their surroundings and turns what happened into values that are easy to
 * compare. The fixture installs settings, a phonebook, a recording back end and the server, in
 * that order, and its destructor detaches them again. Recorded calls become short texts, and a
 * submission that answers through a callback becomes a plain return value.
 */
#include "tests/unit/fax/FaxTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <optional>
#include <stdexcept>

namespace faxtest {

using namespace faxtide;

std::string Describe(const AutomationCall& call) {
  std::string out = (call.object == "Options" ? "options." : "") + std::to_string(call.dispId);
  if (call.kind == DispatchKind::PropertyGet) return out + "?";
  out += "(";
  for (size_t i = 0; i < call.args.size(); ++i) {
    if (i) out += ",";
    const CDispatchValue& v = call.args[i];
    // Whole numbers are written out and strings put in quotes; a value of another type becomes
    // "?", so two such values look the same in a comparison.
    if (auto* n = std::get_if<int16_t>(&v)) out += std::to_string(*n);
    else if (auto* t = std::get_if<std::string>(&v)) out += "\"" + *t + "\"";
    else out += "?";
  }
  return out + ")";
}

std::vector<std::string> Describe(const std::vector<AutomationCall>& calls) {
  std::vector<std::string> out;
  for (const AutomationCall& c : calls) out.push_back(Describe(c));
  return out;
}

SubmitOutcome SubmitAndWait(CFaxBackEnd&& backEnd, const FaxJob& job) {
  // Inside the function the named parameter is an lvalue, so this picks the other overload and
  // does not call itself.
  return SubmitAndWait(backEnd, job);
}

SubmitOutcome SubmitAndWait(CFaxBackEnd& backEnd, const FaxJob& job) {
  std::optional<SubmitOutcome> outcome;
  // The callback writes to a local variable, so it must not run after the return. That is why a
  // job without an answer after 30 seconds is cancelled before the failure outcome is returned.
  backEnd.Submit(job, [&outcome](const SubmitOutcome& o) { outcome = o; });
  QDeadlineTimer deadline(30000);
  while (!outcome && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  if (!outcome) backEnd.Cancel();
  return outcome.value_or(SubmitOutcome{false, "no answer from the back end"});
}

FaxFixture::FaxFixture(size_t maxRecipients) {
  InstallSettingsStore(std::make_unique<CMemorySettingsStore>());
  std::string error;
  phonebook_ = CPhonebook::Open(dir_.filePath("phonebook.db").toStdString(), &error);
  if (!phonebook_) throw std::runtime_error("phonebook: " + error);
  std::unique_ptr<CPhonebookObject> root = phonebook_->OpenEntry({}, kIidContainer);
  ContentsTable folders = root->Contents().value_or(ContentsTable{});
  // Takes the first folder under the root. Without contents the table is empty and at(0) throws,
  // which stops the fixture from being built.
  folder_ = std::get<EntryId>(FindTag(folders.at(0), kTagEntryId)->value);
  auto recorder = std::make_unique<CRecorderBackEnd>();
  // Taken before the move, because recorder gives up the object there. The pointer owns nothing.
  recorder_ = recorder.get();
  InstallFaxBackEnd(std::move(recorder));
  StartSendFaxServer({phonebook_.get(), maxRecipients});
}

FaxFixture::~FaxFixture() {
  InstallFaxBackEnd(nullptr);
  // Starting the server again with empty options replaces those that hold the raw phonebook
  // pointer, before phonebook_ is destroyed.
  StartSendFaxServer({});
  InstallSettingsStore(nullptr);
}

std::string FaxFixture::MakeFile(const std::string& name, const std::string& content) {
  QString path = dir_.filePath(QString::fromStdString(name));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write " + name);
  file.write(content.data(), static_cast<qint64>(content.size()));
  return path.toStdString();
}

}  // namespace faxtest
