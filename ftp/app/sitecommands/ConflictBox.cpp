/*
 * Builds a message box once in the constructor and turns the button that closed it into a decision
 * in Ask. Ask tells the answers apart by comparing with the button pointers kept at construction;
 * the box owns those buttons, so they last as long as box_ does.
 */
#include "ftp/app/sitecommands/ConflictBox.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CConflictBox::CConflictBox(QWidget* parent, const std::string& localPath, int64_t localSize, int64_t remoteSize,
                           bool canResume)
    : box_(std::make_unique<QMessageBox>(parent)) {
  box_->setIcon(QMessageBox::Question);
  box_->setWindowTitle(QObject::tr("File exists"));
  QString text = QObject::tr("The file %1 already exists (%2 bytes here").arg(Q(localPath)).arg(localSize);
  // A server size of 0 or less is left out of the text.
  text += remoteSize > 0 ? QObject::tr(", %1 bytes on the server).").arg(remoteSize) : QStringLiteral(").");
  box_->setText(text);
  replace_ = box_->addButton(QObject::tr("&Replace"), QMessageBox::AcceptRole);
  skip_ = box_->addButton(QObject::tr("&Skip"), QMessageBox::RejectRole);
  if (canResume) resume_ = box_->addButton(QObject::tr("Res&ume"), QMessageBox::AcceptRole);
  cancel_ = box_->addButton(QMessageBox::Cancel);
  // Nothing is overwritten by a stray Enter.
  box_->setDefaultButton(skip_);
  box_->setEscapeButton(cancel_);
  box_->setCheckBox(new QCheckBox(QObject::tr("&Do this for all"), box_.get()));
  // The ampersand only marks the shortcut key, so it is taken out of the name that screen readers
  // get.
  for (QAbstractButton* button : box_->buttons()) button->setAccessibleName(button->text().remove('&'));
  box_->checkBox()->setAccessibleName(QObject::tr("Do this for all"));
}

CConflictBox::~CConflictBox() = default;

ConflictDecision CConflictBox::Ask() {
  box_->exec();
  ConflictDecision decision;
  decision.forAll = box_->checkBox()->isChecked();
  QAbstractButton* clicked = box_->clickedButton();
  if (clicked == replace_) {
    decision.choice = ConflictDecision::Replace;
  } else if (resume_ != nullptr && clicked == resume_) {
    decision.choice = ConflictDecision::Resume;
  } else if (clicked == cancel_) {
    decision.choice = ConflictDecision::Cancel;
    // A ticked box does not count together with Cancel.
    decision.forAll = false;
  } else {
    // Whatever matches no other button ends as Skip, not as Replace.
    decision.choice = ConflictDecision::Skip;
  }
  return decision;
}
