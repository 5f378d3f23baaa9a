/*
 * Builds the dialog that asks for a host, a user and a port, and checks the input when OK is
 * pressed. The constructor fills the site list from recent_ and lays out the fields; accept() then
 * refuses a bad port first and an empty site second, each with a warning through warn_ and the
 * focus put back on the field. Only input that passes both checks reaches recent_ and closes the
 * dialog as accepted, so callers should read SiteName(), UserName() and Port() after that.
 */
#include "finger/window/NewFingerDialog.h"

#include "finger/query/FingerAddress.h"
#include "finger/texts/FingerTexts.h"
#include "framework/help/HelpTopics.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace finger {
namespace {

void WarnInBox(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, QStringLiteral("New Finger"), text);
}

QLabel* BuddyLabel(const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text);
  label->setBuddy(buddy);
  // The copy is stripped, not the label's text: "&Site name:" is announced as "Site name".
  buddy->setAccessibleName(QString(text).remove('&').remove(':'));
  return label;
}

}  // namespace

CNewFingerDialog::CNewFingerDialog(CRecentSites recent, QWidget* parent)
    : QDialog(parent),
      recent_(std::move(recent)),
      site_(new QComboBox),
      user_(new QLineEdit),
      port_(new QLineEdit),
      wizard_(new QPushButton(tr("&Wizard"))),
      warn_(WarnInBox) {
  setWindowTitle(tr("New Finger"));
  // An editable box has a line edit; without this call lineEdit() below would return null.
  site_->setEditable(true);
  // Enter in an editable box would otherwise add the text to the list, past recent_.
  site_->setInsertPolicy(QComboBox::NoInsert);
  site_->setMinimumContentsLength(28);
  for (const std::string& name : recent_.Offered()) site_->addItem(QString::fromStdString(name));
  site_->setCurrentIndex(site_->count() > 0 ? 0 : -1);
  if (site_->count() == 0) site_->setEditText(QString());
  site_->lineEdit()->setMaxLength(int(kMaxHostLength));
  user_->setMaxLength(int(kMaxUserLength));
  port_->setValidator(new QIntValidator(1, 65535, port_));
  port_->setText(QString::number(kFingerPort));
  port_->setFixedWidth(port_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 24);

  auto* group = new QGroupBox(tr("Finger site"));
  auto* form = new QFormLayout(group);
  form->addRow(BuddyLabel(tr("&Site name:"), site_), site_);
  form->addRow(BuddyLabel(tr("&User name:"), user_), user_);
  auto* portRow = new QHBoxLayout;
  portRow->addWidget(port_);
  portRow->addWidget(new QLabel(tr("(Default = 79)")));
  portRow->addStretch();
  // The row's field is a layout, for which QFormLayout cannot set a buddy by itself, so BuddyLabel
  // ties Alt+P to port_.
  form->addRow(BuddyLabel(tr("&Port number:"), port_), portRow);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->addButton(wizard_, QDialogButtonBox::ActionRole);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  // accept() is virtual, so this runs the checks in CNewFingerDialog::accept().
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // done() goes round accept(): nothing is checked and recent_ stays as it was.
  connect(wizard_, &QPushButton::clicked, this, [this] { done(kWizardResult); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);

  site_->setWhatsThis(tr("The host to ask, such as example.org; the list holds the sites you asked before."));
  user_->setWhatsThis(tr("The user to ask about. Leave it empty to see who is logged in on the host."));
  port_->setWhatsThis(tr("The host's finger port, from 1 to 65535; most hosts use 79."));
  wizard_->setWhatsThis(tr("Leaves this dialog for the Finger Connect Wizard, which leads you step by step."));
  framework::SetHelpTopic(this, QStringLiteral("finger/sites.html"));
  framework::AddHelpButton(buttons, this);
  framework::DescribeStandardButtons(buttons);
  site_->setFocus();
}

// Blanks around the host are dropped, so a site of blanks counts as empty in accept(). The user
// name keeps its blanks.
std::string CNewFingerDialog::SiteName() const { return site_->currentText().trimmed().toStdString(); }
std::string CNewFingerDialog::UserName() const { return user_->text().toStdString(); }
int CNewFingerDialog::Port() const { return port_->text().toInt(); }

void CNewFingerDialog::accept() {
  // The validator keeps letters out while typing but lets the field be empty, so the port has to
  // be tested again here.
  if (!port_->hasAcceptableInput()) {
    warn_(this, tr("Please enter an integer between 1 and 65535."));
    port_->setFocus();
    return;
  }
  if (SiteName().empty()) {
    warn_(this, QString::fromUtf8(texts::kEnterSiteName.data(), texts::kEnterSiteName.size()));
    site_->setFocus();
    return;
  }
  recent_.Insert(SiteName());
  recent_.Save();
  QDialog::accept();
}

}  // namespace finger
