/*
 * Shows the welcome text and passes the turn-off box on to the sheet. The constructor builds the
 * controls with the note and box still blank, and OnSetUp words them once the sheet can be asked
 * about a print job. A click then decides which of Next and Finish the user can press.
 */
#include "faxwizard/PageIntro.h"

#include "faxhost/ui/HelpDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "faxwizard/FxWizSheet.h"
#include "faxwizard/WizardTexts.h"

namespace pagewing {

CPageIntro::CPageIntro() : CFaxPage(26823, 26822, 26914, 85, 0) {
  auto* column = new QVBoxLayout(Body());
  for (const char* line : {"This wizard helps you send a fax with Faxtide.",
                           "You can select a name and fax number from your phonebook, schedule "
                           "your fax, select a cover page, and preview your fax before sending.",
                           "To start the wizard, click Next. "}) {
    auto* label = new QLabel(line, Body());
    label->setWordWrap(true);
    column->addWidget(label);
  }
  column->addStretch(1);
  note_ = new QLabel(Body());
  note_->setObjectName("introNote");
  note_->setWordWrap(true);
  column->addWidget(note_);
  box_ = new QCheckBox(Body());
  box_->setObjectName("dontShowWizard");
  box_->setWhatsThis("Turns the wizard off: the fax program then sends without it. Use Send Fax "
                     "Wizard on the fax program's Help menu turns it on again.");
  faxtide::SetHelpTopic(this, "fax/wizard.html#intro");
  column->addWidget(box_);
  // The clicked signal reports the user's action and not a setChecked from code.
  connect(box_, &QCheckBox::clicked, this, [this](bool checked) { OnBoxClicked(checked); });
}

void CPageIntro::OnSetUp() {
  bool print = FaxSheet()->PrintItem();
  note_->setText(print ? text::kIntroNoteWithPrint : text::kIntroNote);
  box_->setText(print ? text::kIntroBoxWithPrint : text::kIntroBox);
}

void CPageIntro::OnBoxClicked(bool checked) {
  CFxWizSheet* sheet = FaxSheet();
  sheet->SetDontShowWizard(checked);
  if (checked) {
    // Finish then hands over to the fax program's own send dialog.
    if (!sheet->PrintItem()) {
      // With a print job the pages still have to be gone through, so there the buttons stay as
      // they are.
      sheet->EnableNext(false);
      sheet->EnableFinish(true);
    }
    return;
  }
  sheet->EnableNext(true);
  // Finish may have been forced on above; the ordinary rule decides again.
  sheet->UpdateFinish();
}

}  // namespace pagewing
