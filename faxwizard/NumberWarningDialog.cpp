/*
 * Builds the warning by hand and lets its two buttons end it through Close with different results:
 * Accepted to go on, kRedo to stay. The recipient page reads DontShowAgain after DoModal returns.
 */
#include "faxwizard/NumberWarningDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "faxwizard/WizardTexts.h"

namespace pagewing {

CNumberWarningDialog::CNumberWarningDialog(QWidget* parent) : CHelpDialog(26980, parent) {
  setWindowTitle("Faxtide PRO");
  auto* grid = new QGridLayout(this);
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  auto* message = new QLabel(text::kNumberWarning, this);
  message->setWordWrap(true);
  message->setObjectName("warningText");
  box_ = new QCheckBox("&Do not show this message again.", this);
  box_->setObjectName("dontShowAgain");
  auto* next = new QPushButton("&Next>", this);
  auto* redo = new QPushButton("&Redo", this);
  next->setObjectName("nextButton");
  redo->setObjectName("redoButton");
  // Enter goes on without a number.
  next->setDefault(true);
  box_->setWhatsThis("Stops this reminder from coming back.");
  next->setWhatsThis("Goes on without a number: right for a group or an e-mail recipient.");
  redo->setWhatsThis("Returns to the recipient page to type the number.");
  SetHelpTopic("fax/wizard.html#number-warning");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(next);
  buttons->addWidget(redo);
  grid->addWidget(icon, 0, 0, Qt::AlignTop);
  grid->addWidget(message, 0, 1);
  grid->addWidget(box_, 1, 1);
  grid->addLayout(buttons, 2, 0, 1, 2);
  connect(next, &QPushButton::clicked, this, [this] { Close(QDialog::Accepted); });
  connect(redo, &QPushButton::clicked, this, [this] { Close(kRedo); });
}

// The box is read before done ends the dialog, and for both buttons, so the choice counts
// whichever way the user goes. If the dialog ends without Close, dontShowAgain_ stays false.
void CNumberWarningDialog::Close(int result) {
  dontShowAgain_ = box_->isChecked();
  done(result);
}

}  // namespace pagewing
