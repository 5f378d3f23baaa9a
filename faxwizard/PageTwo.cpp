/*
 * Lets the user type a subject and optionally choose a cover page with a message. Set-up fills the
 * combo box and a parallel list of names from the settings, so the combo's index also selects the
 * name. Clicking the check box enables or disables the cover controls and has the sheet update its
 * finish state. Subject and message are copied out of the controls only by ReadControls, which
 * must run before their getters are used.
 */
#include "faxwizard/PageTwo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "faxhost/settings/FaxSettings.h"
#include "faxhost/ui/ControlLabels.h"
#include "faxhost/ui/HelpDialog.h"
#include "faxhost/ui/Prompter.h"
#include "faxwizard/FxWizSheet.h"
#include "faxwizard/WizardTexts.h"

namespace pagewing {
namespace {
// Names and texts of the cover page list are read into buffers of this size; the first
// one that does not fit ends the list.
constexpr size_t kValueBuffer = 260;
}  // namespace

CPageTwo::CPageTwo() : CFaxPage(26825, 26822, 26907, 0, 0) {
  auto* column = new QVBoxLayout(Body());
  subjectEdit_ = new QLineEdit(Body());
  subjectEdit_->setObjectName("subject");
  subjectEdit_->setMaxLength(79);
  auto* subjectLabel = new QLabel("Type a &subject, if required:", Body());
  faxtide::LabelControl(subjectLabel, subjectEdit_);
  coverBox_ = new QCheckBox("Send a &cover page", Body());
  coverBox_->setObjectName("sendCover");
  coverCombo_ = new QComboBox(Body());
  coverCombo_->setObjectName("coverPages");
  coverCombo_->setEnabled(false);
  // The cover check box above it says what it holds.
  coverCombo_->setAccessibleName("Cover page");
  messageEdit_ = new QPlainTextEdit(Body());
  messageEdit_->setObjectName("message");
  messageEdit_->setEnabled(false);
  auto* messageLabel = new QLabel("&Message:", Body());
  faxtide::LabelControl(messageLabel, messageEdit_);
  subjectEdit_->setWhatsThis("The subject line of the fax, shown on the cover page.");
  coverBox_->setWhatsThis("Puts a cover page with the recipient, the sender and your message in "
                          "front of the fax.");
  coverCombo_->setWhatsThis("Which cover page to send.");
  messageEdit_->setWhatsThis("The text of the cover page.");
  faxtide::SetHelpTopic(this, "fax/wizard.html#cover");
  column->addWidget(subjectLabel);
  column->addWidget(subjectEdit_);
  column->addWidget(coverBox_);
  column->addWidget(coverCombo_);
  column->addWidget(messageLabel);
  column->addWidget(messageEdit_, 1);
  // clicked is emitted for user clicks but not for setChecked, so checking the box from code does
  // not enable the controls or show the warning.
  connect(coverBox_, &QCheckBox::clicked, this, [this](bool checked) { OnCoverClicked(checked); });
}

// The quick cover page always takes index 0 in both lists, even when the settings hold no cover
// pages; that case is only noted here and reported once the user asks for a cover.
void CPageTwo::OnSetUp() {
  coverCombo_->addItem(text::kQuickCoverPage);
  coverPageList_.push_back(text::kQuickCoverPage);
  auto values = faxtide::SettingsStore().TextValues(text::kCoverPagesKey);
  if (!values) {
    coverListMissing_ = true;
    return;
  }
  for (const auto& [name, data] : *values) {
    // A name or text of 259 bytes is kept, one of 260 stops the loop. Stopping before either list
    // is extended keeps their indexes matched.
    if (name.size() >= kValueBuffer || data.size() >= kValueBuffer) break;
    coverCombo_->addItem(QString::fromStdString(data));
    coverPageList_.push_back(name);
  }
  coverListMissing_ = false;
}

void CPageTwo::OnCoverClicked(bool checked) {
  // Goes back to the quick cover page on unchecking as well as on checking, so an earlier choice
  // is not kept.
  coverCombo_->setCurrentIndex(0);
  coverCombo_->setEnabled(checked);
  messageEdit_->setEnabled(checked);
  if (checked && coverListMissing_) {
    faxtide::Prompter().ShowMessage(this, text::kCoverListMissing, text::kWarningCaption,
                                    faxtide::MessageIcon::Warning);
    // Cleared so that the warning appears once and not at each later check.
    coverListMissing_ = false;
  }
  FaxSheet()->UpdateFinish();
}

void CPageTwo::ReadControls() {
  subject_ = subjectEdit_->text().toStdString();
  message_ = messageEdit_->toPlainText().toStdString();
}

bool CPageTwo::CoverChecked() const { return coverBox_->isChecked(); }

int CPageTwo::CoverIndex() const { return coverCombo_->currentIndex(); }

}  // namespace pagewing
