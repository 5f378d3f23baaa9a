/*
 * Sets up what's-this help for a dialog and, at each showing, gives its button box a Help button
 * if the dialog has a topic and the box has no such button yet.
 */
#include "framework/dialogs/HelpDialog.h"

#include "framework/help/HelpTopics.h"

#include <QDialogButtonBox>

namespace framework {
namespace {

bool HasHelpButton(const QDialogButtonBox* buttons) {
  for (QAbstractButton* button : buttons->buttons()) {
    if (buttons->buttonRole(button) == QDialogButtonBox::HelpRole) return true;
  }
  return false;
}

}  // namespace

CHelpDialog::CHelpDialog(QWidget* parent) : QDialog(parent), help_(new ContextHelp(this)) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, true);
}

void CHelpDialog::SetHelpTopic(const QString& topic) { framework::SetHelpTopic(this, topic); }

void CHelpDialog::showEvent(QShowEvent* event) {
  // The dialog's own buttons exist by now; the Help button joins them once.
  auto* buttons = findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
  // The role check covers repeated showings as well as a box that brings its own Help button, as
  // the one in CBasePropertySheet does.
  if (buttons && !HelpTopicOf(this).isEmpty() && !HasHelpButton(buttons)) AddHelpButton(buttons, this);
  DescribeStandardButtons(this);
  QDialog::showEvent(event);
}

}  // namespace framework
