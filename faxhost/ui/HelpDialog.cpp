/*
 * Adds the Help button when the dialog is shown rather than in the constructor, because a derived
 * dialog creates its button box and sets its topic only after this base is built.
 */
#include "faxhost/ui/HelpDialog.h"

#include "faxhost/ui/Prompter.h"
#include "framework/help/HelpTopics.h"

#include <QAbstractButton>
#include <QDialogButtonBox>

namespace faxtide {

CHelpDialog::CHelpDialog(int dialogId, QWidget* parent) : QDialog(parent), dialogId_(dialogId) {
  setObjectName(QString("dialog%1").arg(dialogId));
  setWindowFlag(Qt::WindowContextHelpButtonHint, true);
}

int CHelpDialog::DoModal() { return Prompter().RunDialog(*this); }

// The qualified name is needed: inside the class the member hides the free function of the same
// name.
void CHelpDialog::SetHelpTopic(const QString& topic) { faxtide::SetHelpTopic(this, topic); }

void CHelpDialog::showEvent(QShowEvent* event) {
  // The dialog's buttons exist by now; a button box gets the Help button once.
  auto* buttons = findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
  bool hasHelp = false;
  if (buttons) {
    for (QAbstractButton* button : buttons->buttons()) {
      hasHelp = hasHelp || buttons->buttonRole(button) == QDialogButtonBox::HelpRole;
    }
    // Without a topic no button is added, so the topic must be set before the dialog is shown.
    if (!hasHelp && !framework::HelpTopicOf(this).isEmpty()) framework::AddHelpButton(buttons, this);
  }
  framework::DescribeStandardButtons(this);
  QDialog::showEvent(event);
}

void SetHelpTopic(QWidget* widget, const QString& topic) { framework::SetHelpTopic(widget, topic); }

}  // namespace faxtide
