/*
 * A small send dialog that fills a send-fax automation object and hands it over. Send checks the
 * number, sets the fax up call by call and starts the hand-over, whose callback ends in
 * HandOverEnded. That method is the common end for success, failure and a fax held back, and the
 * dialog closes there only on success. The object stays in fax_ between these steps, so that the
 * callback and reject can discard or release it.
 */
#include "faxhost/host/SendDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "faxhost/automation/Dispatch.h"
#include "faxhost/automation/SendFaxObject.h"
#include "faxhost/dialing/PhoneNumbers.h"
#include "faxhost/ui/ControlLabels.h"
#include "faxhost/ui/MultiFileDialog.h"
#include "faxhost/ui/Prompter.h"

namespace faxtide {

CSendDialog::CSendDialog(QWidget* parent, int printJob)
    : CHelpDialog(1, parent), printJob_(printJob) {
  setWindowTitle("Send Fax");
  auto* form = new QFormLayout(this);
  to_ = new QLineEdit(this);
  number_ = new QLineEdit(this);
  subject_ = new QLineEdit(this);
  files_ = new QListWidget(this);
  to_->setObjectName("to");
  number_->setObjectName("number");
  subject_->setObjectName("subject");
  files_->setObjectName("files");
  auto* add = new QPushButton("&Add File...", this);
  form->addRow("&To:", to_);
  form->addRow("&Number:", number_);
  // Alt+S belongs to Send.
  form->addRow("S&ubject:", subject_);
  form->addRow("&Files:", files_);
  LabelControl(qobject_cast<QLabel*>(form->labelForField(files_)), files_);
  auto* addRow = new QHBoxLayout;
  addRow->addWidget(add);
  addRow->addStretch(1);
  form->addRow(QString(), addRow);
  auto* buttons = new QDialogButtonBox(this);
  send_ = buttons->addButton("&Send", QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  note_ = new QLabel(this);
  note_->setObjectName("sendNote");
  form->addRow(note_);
  form->addRow(buttons);
  connect(add, &QPushButton::clicked, this, [this] {
    CMultiFileDialog chooser(true, "", "", CMultiFileDialog::kAllowMultiSelect |
                                               CMultiFileDialog::kFileMustExist,
                             "All Files (*.*)|*||", this);
    chooser.SetTitle("Select Attachment File(s)");
    if (chooser.DoModal() != 1) return;
    // The chooser gives its files one at a time, and an empty name ends the list.
    for (std::string f = chooser.FirstFile(); !f.empty(); f = chooser.NextFile())
      files_->addItem(QString::fromStdString(f));
  });
  // Bound to Send and not to accept, so the dialog stays open with its entries when the fax does
  // not go.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { Send(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool CSendDialog::Send() {
  std::string number = number_->text().trimmed().toStdString();
  std::string to = to_->text().trimmed().toStdString();
  // An empty number passes this check and goes on to the object, whose answer then decides.
  if (!number.empty() && !IsDialString(number)) {
    Prompter().ShowMessage(this, "\"" + number + "\" is no fax number that can be dialled.",
                           "Error", MessageIcon::Error);
    number_->setFocus();
    return false;
  }
  // `fax` is a reference to the member, since the object is still needed after Send has returned.
  CDispatchDriver& fax = fax_ = CDispatchDriver(CreateAutomationObject(kSendFaxProgId));
  // A call fails in two ways: it does not go through, or it does and gives a result other than 0.
  auto failed = [](const DispatchResult& r) { return !r.ok() || r.Short() != 0; };
  bool filled = fax.IsAttached();
  if (filled && printJob_ > 0)
    filled = !failed(fax.Call(kMemberPrintJob, {static_cast<int16_t>(printJob_)}));
  if (filled) {
    // The chain stops at the first refusal. Without a name the number stands in for it, as in
    // "Fax#555 0100".
    filled = !failed(fax.Call(kMemberRecipientName, {to.empty() ? "Fax#" + number : to})) &&
             !failed(fax.Call(kMemberRecipientNumber, {number})) &&
             !failed(fax.Call(kMemberSubject, {subject_->text().toStdString()})) &&
             !failed(fax.Call(kMemberSendCover, {int16_t{0}}));
  }
  for (int i = 0; filled && i < files_->count(); ++i)
    filled = !failed(fax.Call(kMemberAttachment, {files_->item(i)->text().toStdString()}));
  if (!filled) {
    // The report is fetched while the object is still held, as HandOverEnded releases it.
    HandOverEnded(kSendFailed, fax.Call(kMemberReport).Text());
    return false;
  }
  send_->setEnabled(false);
  note_->setText("Handing the fax over...");
  // Reset before Start, because a callback that runs within Start sets sent_, and a later reset
  // would wipe that out.
  sent_ = false;
  bool going = handOver_.Start(
      fax, [this](int result, const std::string& report) { HandOverEnded(result, report); });
  // True also while the hand-over is still going on; its outcome then comes through the callback.
  return going || sent_;
}

void CSendDialog::HandOverEnded(int result, const std::string& report) {
  send_->setEnabled(true);
  note_->clear();
  if (result == kSendDone) {
    sent_ = true;
    // Released before the message appears, so a reject from then on finds nothing to discard.
    fax_.Release();
    Prompter().ShowMessage(this, "Your fax was " + report + ".", "Fax sent",
                           MessageIcon::Information);
    accept();
    return;
  }
  if (fax_.IsAttached()) fax_.Call(kMemberDiscard);
  fax_.Release();
  // A fax held back ends without a message, and the dialog stays open for another try.
  if (result == kSendHeldBack) return;
  Prompter().ShowMessage(this,
                         "The fax could not be sent" + (report.empty() ? "" : ": " + report) + ".",
                         "Error", MessageIcon::Error);
}

void CSendDialog::reject() {
  // The hand-over is given up first, before the object it was started with is discarded.
  handOver_.Abandon();
  if (fax_.IsAttached()) fax_.Call(kMemberDiscard);
  fax_.Release();
  CHelpDialog::reject();
}

}  // namespace faxtide
