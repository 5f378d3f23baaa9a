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
  buttons->addButton("&Send", QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  form->addRow(buttons);
  connect(add, &QPushButton::clicked, this, [this] {
    CMultiFileDialog chooser(true, "", "", CMultiFileDialog::kAllowMultiSelect |
                                               CMultiFileDialog::kFileMustExist,
                             "All Files (*.*)|*||", this);
    chooser.SetTitle("Select Attachment File(s)");
    if (chooser.DoModal() != 1) return;
    for (std::string f = chooser.FirstFile(); !f.empty(); f = chooser.NextFile())
      files_->addItem(QString::fromStdString(f));
  });
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (Send()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool CSendDialog::Send() {
  std::string number = number_->text().trimmed().toStdString();
  std::string to = to_->text().trimmed().toStdString();
  if (!number.empty() && !IsDialString(number)) {
    Prompter().ShowMessage(this, "\"" + number + "\" is no fax number that can be dialled.",
                           "Error", MessageIcon::Error);
    number_->setFocus();
    return false;
  }
  CDispatchDriver fax(CreateAutomationObject(kSendFaxProgId));
  auto failed = [](const DispatchResult& r) { return !r.ok() || r.Short() != 0; };
  bool filled = fax.IsAttached();
  if (filled && printJob_ > 0)
    filled = !failed(fax.Call(kMemberPrintJob, {static_cast<int16_t>(printJob_)}));
  if (filled) {
    filled = !failed(fax.Call(kMemberRecipientName, {to.empty() ? "Fax#" + number : to})) &&
             !failed(fax.Call(kMemberRecipientNumber, {number})) &&
             !failed(fax.Call(kMemberSubject, {subject_->text().toStdString()})) &&
             !failed(fax.Call(kMemberSendCover, {int16_t{0}}));
  }
  for (int i = 0; filled && i < files_->count(); ++i)
    filled = !failed(fax.Call(kMemberAttachment, {files_->item(i)->text().toStdString()}));
  if (filled && !failed(fax.Call(kMemberSend))) return true;
  if (fax.IsAttached()) fax.Call(kMemberDiscard);
  Prompter().ShowMessage(this, "The fax could not be sent.", "Error", MessageIcon::Error);
  return false;
}

}  // namespace faxtide
