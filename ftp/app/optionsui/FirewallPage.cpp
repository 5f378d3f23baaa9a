/*
 * Builds the firewall page, fills it from the options record and writes it back on OK. The
 * use-firewall box and the type buttons decide which other controls are enabled, and that is
 * worked out afresh from their current state after each toggle and at the end of each fill. The
 * position of a type button doubles as the stored firewall type, which ties construction, filling
 * and saving together.
 */
#include "ftp/app/optionsui/FirewallPage.h"

#include "framework/dialogs/DialogControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ftp_options {
namespace {

// Each pair takes two columns, label then control: the port row passes 2 and so fills columns 2
// and 3. The label is returned for callers that enable or disable it along with its control.
QLabel* AddRow(QGridLayout* grid, int row, int column, const QString& text, QWidget* control) {
  auto* label = new QLabel(text, control->parentWidget());
  framework::LabelControl(label, control);
  grid->addWidget(label, row, column);
  grid->addWidget(control, row, column + 1);
  return label;
}

}  // namespace

CFirewallPage::CFirewallPage(SiteSettings& options, const OptionsServices& services)
    : COptionsPage(tr("Firewall"), options, services) {
  useFirewall_ = new QCheckBox(tr("&Use firewall"), this);
  passive_ = new QCheckBox(tr("&PASV mode"), this);

  typeGroup_ = new QGroupBox(tr("Type"), this);
  // The index is the numeric FirewallType, as SelectedType casts it back, so the buttons must not
  // be reordered here. The grid places them by screen position only, with index 2 to the right of
  // index 0.
  types_[0] = new QRadioButton(tr("&Site hostname"), typeGroup_);
  types_[1] = new QRadioButton(tr("Us&er after logon"), typeGroup_);
  types_[2] = new QRadioButton(tr("User wi&th no logon"), typeGroup_);
  types_[3] = new QRadioButton(tr("Pro&xy open"), typeGroup_);
  auto* typeGrid = new QGridLayout(typeGroup_);
  typeGrid->addWidget(types_[0], 0, 0);
  typeGrid->addWidget(types_[2], 0, 1);
  typeGrid->addWidget(types_[1], 1, 0);
  typeGrid->addWidget(types_[3], 1, 1);

  serverGroup_ = new QGroupBox(tr("Server"), this);
  host_ = new QLineEdit(serverGroup_);
  port_ = new QSpinBox(serverGroup_);
  port_->setRange(1, 65535);
  user_ = new QLineEdit(serverGroup_);
  password_ = new QLineEdit(serverGroup_);
  password_->setEchoMode(QLineEdit::Password);
  remember_ = new QCheckBox(tr("&Remember Password"), serverGroup_);
  auto* serverGrid = new QGridLayout(serverGroup_);
  AddRow(serverGrid, 0, 0, tr("&Name:"), host_);
  AddRow(serverGrid, 0, 2, tr("P&ort:"), port_);
  userLabel_ = AddRow(serverGrid, 1, 0, tr("User &ID:"), user_);
  passwordLabel_ = AddRow(serverGrid, 2, 0, tr("Pass&word:"), password_);
  serverGrid->addWidget(remember_, 2, 2, 1, 2);
  serverGrid->setColumnStretch(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(useFirewall_);
  layout->addWidget(typeGroup_);
  layout->addWidget(serverGroup_);
  layout->addWidget(passive_);
  layout->addStretch(1);

  Help().SetHelp({
      {useFirewall_, tr("Logs in to sites through the firewall below.")},
      {passive_, tr("Lets the client open the data connections, which most firewalls need.")},
      {types_[0], tr("Logs in to the firewall, then names the site with SITE.")},
      {types_[1], tr("Logs in to the firewall, then sends USER user@site.")},
      {types_[2], tr("Sends USER user@site to the firewall without logging in to it.")},
      {types_[3], tr("Names the site to the firewall with OPEN.")},
      {host_, tr("The host name of the firewall.")},
      {port_, tr("The firewall's FTP port.")},
      {user_, tr("Your user ID on the firewall.")},
      {password_, tr("Your password on the firewall.")},
      {remember_, tr("Keeps the firewall password, protected, with the options.")},
  });

  connect(useFirewall_, &QCheckBox::toggled, this, [this] {
    UpdateEnabling();
    Changed();
  });
  for (QRadioButton* button : types_) {
    // Changing the type toggles two buttons, one on and one off, so this runs twice;
    // UpdateEnabling only reads the current state, so the repeat does no harm.
    connect(button, &QRadioButton::toggled, this, [this] {
      UpdateEnabling();
      Changed();
    });
  }
  for (QCheckBox* box : {passive_, remember_}) {
    connect(box, &QCheckBox::toggled, this, [this] { Changed(); });
  }
  for (QLineEdit* edit : {host_, user_, password_}) {
    // textEdited comes from typing and not from setText, so filling the page does not raise it.
    connect(edit, &QLineEdit::textEdited, this, [this] { Changed(); });
  }
  connect(port_, &QSpinBox::valueChanged, this, [this] { Changed(); });
}

void CFirewallPage::OnInitPage() {
  // Set during the fill because setChecked and setValue emit the same signals as a user's edit.
  filling_ = true;
  const SiteSettings& options = Options();
  useFirewall_->setChecked(options.useFirewall);
  passive_->setChecked(options.passiveMode);
  const int type = static_cast<int>(options.firewallType);
  // A stored type outside 0 to 3 selects the first button: a 7 checks types_[0], and OK then
  // stores 0.
  types_[type >= 0 && type < 4 ? type : 0]->setChecked(true);
  host_->setText(QString::fromStdString(options.firewallHostName));
  user_->setText(QString::fromStdString(options.firewallUserId));
  password_->setText(QString::fromStdString(options.firewallPassword));
  remember_->setChecked(options.firewallRememberPassword);
  // The spin box limits the value to its range, so a stored port of 0 shows as 1 and is saved as
  // 1.
  port_->setValue(options.firewallPort);
  // Needed even after the calls above, since toggled is not emitted when a button already has the
  // wanted state.
  UpdateEnabling();
  filling_ = false;
}

FirewallType CFirewallPage::SelectedType() const {
  for (int i = 0; i < 4; ++i) {
    if (types_[i]->isChecked()) return static_cast<FirewallType>(i);
  }
  // Reached only when no button is checked.
  return FirewallType::SiteHostname;
}

void CFirewallPage::UpdateEnabling() {
  const bool inUse = useFirewall_->isChecked();
  // A disabled group disables its children whatever their own state, so the login controls set
  // below are usable only while the firewall is in use. For the types without a login, name and
  // port stay enabled.
  typeGroup_->setEnabled(inUse);
  serverGroup_->setEnabled(inUse);
  // Only the types that log in to the firewall itself need its login.
  const FirewallType type = SelectedType();
  const bool login = type == FirewallType::SiteHostname || type == FirewallType::UserAfterLogon;
  // The casts give the list a single element type, which the loop needs to deduce it.
  for (QWidget* control : {userLabel_, static_cast<QWidget*>(user_), passwordLabel_,
                           static_cast<QWidget*>(password_), static_cast<QWidget*>(remember_)}) {
    control->setEnabled(login);
  }
}

// Disabled controls are stored too, so switching the firewall off keeps its address and login for
// later. SaveOptions comes last, once the record holds all the new values.
void CFirewallPage::OnOK() {
  SiteSettings& options = Options();
  options.useFirewall = useFirewall_->isChecked();
  options.passiveMode = passive_->isChecked();
  options.firewallType = SelectedType();
  options.firewallHostName = host_->text().toStdString();
  options.firewallUserId = user_->text().toStdString();
  options.firewallPassword = password_->text().toStdString();
  options.firewallRememberPassword = remember_->isChecked();
  options.firewallPort = port_->value();
  SaveOptions();
}

}  // namespace ftp_options
