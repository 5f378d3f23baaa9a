/*
 * Builds the find dialog from a FindOptions value and gives the user's choices back in the same
 * form. The constructor creates the controls, sets them from the options, connects them and lays
 * them out. No search happens here: the buttons only accept or reject the dialog, and Options()
 * reads the controls afresh at each call.
 */
#include "framework/textview/FindDialog.h"

#include "framework/help/HelpTopics.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace framework {

CFindDialog::CFindDialog(QWidget* parent, const FindOptions& options) : QDialog(parent) {
  setWindowTitle(tr("Find"));
  setWindowModality(Qt::WindowModal);
  // The controls start without a parent; the layouts further down give them one, which then owns
  // and deletes them.
  text_ = new QLineEdit(QString::fromStdString(options.text));
  auto* label = new QLabel(tr("Fi&nd what:"));
  label->setBuddy(text_);
  wholeWord_ = new QCheckBox(tr("Match &whole word only"));
  wholeWord_->setChecked(options.wholeWord);
  matchCase_ = new QCheckBox(tr("Match &case"));
  matchCase_->setChecked(options.matchCase);
  up_ = new QRadioButton(tr("&Up"));
  down_ = new QRadioButton(tr("&Down"));
  (options.down ? down_ : up_)->setChecked(true);
  auto* direction = new QGroupBox(tr("Direction"));
  auto* directionLayout = new QHBoxLayout(direction);
  // Adding both buttons to this layout makes the group box their parent, and radio buttons with
  // the same parent exclude each other.
  directionLayout->addWidget(up_);
  directionLayout->addWidget(down_);

  auto* buttons = new QDialogButtonBox(Qt::Vertical);
  find_ = buttons->addButton(tr("&Find Next"), QDialogButtonBox::AcceptRole);
  find_->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Sets the state for the initial text, since textChanged reports only later changes.
  find_->setEnabled(!text_->text().isEmpty());
  text_->setAccessibleName(tr("Find what:"));
  text_->setWhatsThis(tr("The text to look for in the window."));
  wholeWord_->setWhatsThis(tr("Finds the text only where it stands as a whole word, not inside a longer one."));
  matchCase_->setWhatsThis(tr("Finds the text only with the same capital and small letters."));
  up_->setWhatsThis(tr("Looks from the selection towards the beginning."));
  down_->setWhatsThis(tr("Looks from the selection towards the end."));
  find_->setWhatsThis(tr("Selects the next place that holds the text; F3 in the window finds the one after."));
  framework::SetHelpTopic(this, QStringLiteral("common/tools.html#find"));
  framework::AddHelpButton(buttons, this);
  framework::DescribeStandardButtons(buttons);
  connect(text_, &QLineEdit::textChanged, this,
          [this](const QString& text) { find_->setEnabled(!text.isEmpty()); });

  auto* grid = new QGridLayout(this);
  grid->addWidget(label, 0, 0);
  // The field spans columns 1 and 2 above the direction box, and the button column spans both
  // rows.
  grid->addWidget(text_, 0, 1, 1, 2);
  auto* options_ = new QVBoxLayout;
  options_->addWidget(wholeWord_);
  options_->addWidget(matchCase_);
  grid->addLayout(options_, 1, 0, 1, 2);
  grid->addWidget(direction, 1, 2);
  grid->addWidget(buttons, 0, 3, 2, 1);
  // The old text is selected, so that typing replaces it.
  text_->selectAll();
}

FindOptions CFindDialog::Options() const {
  // Filled by position: the order has to match FindOptions, and two swapped bools would still
  // compile.
  return {text_->text().toStdString(), down_->isChecked(), matchCase_->isChecked(),
          wholeWord_->isChecked()};
}

}  // namespace framework
