/*
 * Shows one site's fields as a form and writes them back into a SiteSettings. Show fills the
 * controls and login_; TakeBack reads both into the record, which the form leaves untouched until
 * then. Login edits pass through login_, which holds the login state, and ShowLogin then brings
 * the controls in line with it. NoteChange calls the owner's callback unless filling_ says the
 * form itself is setting controls. The constructor's kind decides which optional controls exist;
 * the later methods test their pointers rather than the kind.
 */
#include "ftp/app/optionsui/SiteFieldsForm.h"

#include "framework/dialogs/ContextHelp.h"
#include "framework/dialogs/DialogControls.h"
#include "framework/settings/SettingsKey.h"
#include "ftp/app/document/FtpDoc.h"
#include "ftp/engine/site/HostType.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace ftp_options {
namespace {

// Covers the HostType values 0 to 4, which double as positions in the type list; a further type
// needs a higher count here to be offered and shown.
constexpr int kHostTypeCount = 5;
constexpr int kPlainPort = 21;
constexpr int kImplicitTlsPort = 990;
constexpr int kSftpPort = 22;

}  // namespace

// Read from the settings at each call, so a changed address is used by the next click on the
// Anonymous box.
std::string CurrentEmailAddress() {
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  return general.GetString("EmailAddress");
}

CSiteFieldsForm::CSiteFieldsForm(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  const bool page = kind == Kind::GeneralPage;
  auto* siteGroup = new QGroupBox(tr("Site"), this);
  auto* siteForm = new QFormLayout(siteGroup);
  std::vector<QLabel*> labels;
  // The label takes the control's parent because the login and security forms get a parent widget
  // only later, at addLayout. field is what stands in the row when the control sits inside another
  // widget: the port box lies in portRow beside its hint, yet the label still belongs to the box.
  auto addRow = [&labels](QFormLayout* form, const QString& text, QWidget* control, QWidget* field) {
    auto* label = new QLabel(text, control->parentWidget());
    framework::LabelControl(label, control);
    form->addRow(label, field ? field : control);
    labels.push_back(label);
  };
  QWidget* hostControl;
  if (page) {
    host_ = new QLineEdit(siteGroup);
    hostControl = host_;
  } else {
    hostList_ = new QComboBox(siteGroup);
    hostList_->setEditable(true);
    // Enter in an editable list would otherwise add the typed text as an item, and the positions
    // passed to recentPicked_ would no longer match the hosts given to SetRecentHosts.
    hostList_->setInsertPolicy(QComboBox::NoInsert);
    hostControl = hostList_;
  }
  addRow(siteForm, tr("&Name:"), hostControl, nullptr);
  port_ = new QSpinBox(siteGroup);
  port_->setRange(1, 65535);
  auto* portRow = new QWidget(siteGroup);
  auto* portLayout = new QHBoxLayout(portRow);
  portLayout->setContentsMargins(0, 0, 0, 0);
  port_->setParent(portRow);
  portLayout->addWidget(port_);
  portLayout->addWidget(new QLabel(tr("(Default = 21)"), portRow));
  portLayout->addStretch(1);
  addRow(siteForm, tr("P&ort:"), port_, portRow);
  type_ = new QComboBox(siteGroup);
  for (int i = 0; i < kHostTypeCount; ++i) {
    // The name comes as a view, so its length is passed along instead of relying on a terminating
    // zero.
    const std::string_view name = HostTypeName(static_cast<HostType>(i));
    type_->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  }
  addRow(siteForm, tr("&Type:"), type_, nullptr);
  folder_ = new QLineEdit(siteGroup);
  addRow(siteForm, tr("&Initial folder:"), folder_, nullptr);
  if (page) {
    description_ = new QLineEdit(siteGroup);
    addRow(siteForm, tr("Site &description:"), description_, nullptr);
  }

  auto* loginGroup = new QGroupBox(tr("Login"), this);
  auto* loginLayout = new QVBoxLayout(loginGroup);
  anonymous_ = new QCheckBox(page ? tr("Anony&mous FTP") : tr("&Anonymous FTP"), loginGroup);
  loginLayout->addWidget(anonymous_);
  auto* loginForm = new QFormLayout;
  user_ = new QLineEdit(loginGroup);
  password_ = new QLineEdit(loginGroup);
  addRow(loginForm, tr("&User name:"), user_, nullptr);
  addRow(loginForm, tr("&Password:"), password_, nullptr);
  loginLayout->addLayout(loginForm);
  remember_ = new QCheckBox(tr("&Remember password"), loginGroup);
  loginLayout->addWidget(remember_);

  QGroupBox* securityGroup = nullptr;
  if (page) {
    securityGroup = new QGroupBox(tr("Security"), this);
    auto* securityLayout = new QVBoxLayout(securityGroup);
    auto* securityForm = new QFormLayout;
    security_ = new QComboBox(securityGroup);
    // Each entry carries the TlsMode number the settings store keeps; SFTP, the newest,
    // stands before implicit TLS so the FTP entries keep their places.
    const std::pair<QString, TlsMode> modes[] = {
        {tr("Plain FTP"), TlsMode::Plain},        {tr("TLS if the server offers it"), TlsMode::IfOffered},
        {tr("TLS required"), TlsMode::Required},  {tr("SFTP (SSH)"), TlsMode::Sftp},
        {tr("Implicit TLS (port 990)"), TlsMode::Implicit}};
    for (const auto& [text, mode] : modes) security_->addItem(text, static_cast<int>(mode));
    addRow(securityForm, tr("&Security:"), security_, nullptr);
    securityLayout->addLayout(securityForm);
    machineListings_ = new QCheckBox(tr("Use machine-readable &listings (MLSD) when offered"), securityGroup);
    securityLayout->addWidget(machineListings_);
  }

  // The groups' forms lay out on their own; one label width lines their fields up.
  int labelWidth = 0;
  for (QLabel* label : labels) labelWidth = std::max(labelWidth, label->sizeHint().width());
  for (QLabel* label : labels) label->setMinimumWidth(labelWidth);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  setMinimumWidth(fontMetrics().averageCharWidth() * 58);
  layout->addWidget(siteGroup);
  layout->addWidget(loginGroup);
  if (securityGroup) layout->addWidget(securityGroup);
  layout->addStretch(1);

  framework::ContextHelp::SetHelp({
      {hostControl, tr("The host name or address of the FTP site.")},
      {port_, tr("The site's FTP port; most sites use 21.")},
      {type_, tr("The kind of server, which decides how its listings are read; Auto detect "
                 "asks the server.")},
      {folder_, tr("The folder to open after logging in; empty for the login folder.")},
      {anonymous_, tr("Logs in as \"anonymous\" with your e-mail address as the password.")},
      {user_, tr("Your user name on the site.")},
      {password_, tr("Your password on the site.")},
      {remember_, tr("Keeps the password, protected, in the site file.")},
  });
  if (description_) {
    framework::ContextHelp::SetHelp({{description_, tr("The name the site is shown by.")}});
  }
  if (security_) {
    framework::ContextHelp::SetHelp({
        {security_, tr("Whether the login and the transfers are protected by TLS. \"TLS if the server "
                       "offers it\" goes on in the clear with a server that has no TLS; implicit TLS "
                       "is for servers that speak TLS from the start, usually on port 990. \"SFTP (SSH)\" speaks "
                       "SFTP to an SSH server instead of FTP, usually on port 22.")},
        {machineListings_, tr("Reads folders from the server's standard listing format where it has "
                              "one, with exact sizes and times.")},
    });
    // activated comes from the user's picks, not from setCurrentIndex, so filling the list in Show
    // leaves the site's stored port as it is.
    connect(security_, &QComboBox::activated, this, &CSiteFieldsForm::SecurityPicked);
    connect(machineListings_, &QCheckBox::toggled, this, [this] { NoteChange(); });
  }

  // setChecked and setText do not emit clicked and textEdited, so the corrections made in
  // ShowLogin don't call these handlers again.
  connect(anonymous_, &QCheckBox::clicked, this, &CSiteFieldsForm::AnonymousClicked);
  connect(user_, &QLineEdit::textEdited, this, &CSiteFieldsForm::LoginTyped);
  connect(password_, &QLineEdit::textEdited, this, &CSiteFieldsForm::LoginTyped);
  if (host_) connect(host_, &QLineEdit::textEdited, this, [this] { NoteChange(); });
  if (hostList_) {
    connect(hostList_, &QComboBox::activated, this, [this](int index) {
      if (recentPicked_ && index >= 0) recentPicked_(index);
    });
  }
  for (QLineEdit* edit : {folder_, description_}) {
    if (edit) connect(edit, &QLineEdit::textEdited, this, [this] { NoteChange(); });
  }
  // These signals are also emitted when code sets a value; during Show it is filling_ that keeps
  // them from counting as changes.
  connect(port_, &QSpinBox::valueChanged, this, [this] { NoteChange(); });
  connect(type_, &QComboBox::currentIndexChanged, this, [this] { NoteChange(); });
  connect(remember_, &QCheckBox::toggled, this, [this] { NoteChange(); });
}

QLineEdit* CSiteFieldsForm::HostEdit() const { return host_ ? host_ : hostList_->lineEdit(); }

QString CSiteFieldsForm::HostText() const { return HostEdit()->text().trimmed(); }

void CSiteFieldsForm::SetRecentHosts(const QStringList& hosts) {
  if (!hostList_) return;
  // Clearing the list also clears its edit field, and adding items to an empty list selects the
  // first. The typed text is therefore saved first and put back last, after the selection is
  // dropped.
  const QString typed = hostList_->currentText();
  hostList_->clear();
  hostList_->addItems(hosts);
  hostList_->setCurrentIndex(-1);
  hostList_->setEditText(typed);
}

void CSiteFieldsForm::Show(const SiteSettings& site) {
  filling_ = true;
  login_.Show(site);
  HostEdit()->setText(QString::fromStdString(site.hostName));
  port_->setValue(site.port);
  const int type = static_cast<int>(site.hostType);
  // A host type outside 0 to 4 is shown as the first entry.
  type_->setCurrentIndex(type >= 0 && type < kHostTypeCount ? type : 0);
  folder_->setText(QString::fromStdString(site.initialFolder));
  remember_->setChecked(site.rememberPassword);
  if (description_) description_->setText(QString::fromStdString(site.siteDescription));
  if (security_) {
    // Looked up by mode number, since position and number need not agree. A mode that is not
    // listed gives -1, which max turns into 0, the Plain FTP entry.
    security_->setCurrentIndex(std::max(0, security_->findData(static_cast<int>(site.tlsMode))));
    // Machine listings come from the feature list, which a site from before never asks for.
    machineListings_->setChecked(site.askFeatures && site.machineListings);
  }
  ShowLogin();
  filling_ = false;
}

void CSiteFieldsForm::ShowLogin() {
  // Show calls this with filling_ already true, so the earlier value is put back at the end rather
  // than false, which would end the outer fill early.
  const bool wasFilling = filling_;
  filling_ = true;
  anonymous_->setChecked(login_.Anonymous());
  // The cursor stays where the user types; only text the form replaces moves it.
  if (user_->text().toStdString() != login_.UserName()) {
    user_->setText(QString::fromStdString(login_.UserName()));
  }
  if (password_->text().toStdString() != login_.Password()) {
    password_->setText(QString::fromStdString(login_.Password()));
  }
  password_->setEchoMode(login_.PasswordMasked() ? QLineEdit::Password : QLineEdit::Normal);
  remember_->setEnabled(login_.RememberEnabled());
  filling_ = wasFilling;
}

void CSiteFieldsForm::AnonymousClicked(bool on) {
  login_.SetAnonymous(on, CurrentEmailAddress());
  ShowLogin();
  // ShowLogin has put filling_ back by now, so this call gets through to the owner.
  NoteChange();
}

void CSiteFieldsForm::LoginTyped() {
  if (filling_) return;
  // Both texts go in together, whichever field was edited. login_ settles what the pair means, and
  // ShowLogin then shows the outcome, including the masking and whether Remember can be ticked.
  login_.Typed(user_->text().toStdString(), password_->text().toStdString());
  ShowLogin();
  NoteChange();
}

void CSiteFieldsForm::SecurityPicked(int index) {
  // Implicit TLS and SFTP have ports of their own; the usual one follows the choice while it
  // is one of the usual ones.
  const int mode = security_->itemData(index).toInt();
  const int usual = mode == static_cast<int>(TlsMode::Implicit) ? kImplicitTlsPort
                    : mode == static_cast<int>(TlsMode::Sftp)   ? kSftpPort
                                                                : kPlainPort;
  const int port = port_->value();
  // Picking SFTP at port 21 gives 22, and going back to plain FTP gives 21 again; a port such as
  // 2121 is kept.
  if (port == kPlainPort || port == kImplicitTlsPort || port == kSftpPort) port_->setValue(usual);
  // Needed besides the port box's own signal, which stays silent when the port keeps its value.
  NoteChange();
}

void CSiteFieldsForm::TakeBack(SiteSettings& site) const {
  login_.TakeBack(site);
  site.hostName = HostText().toStdString();
  site.rememberPassword = remember_->isChecked();
  site.port = port_->value();
  site.initialFolder = folder_->text().toStdString();
  // With nothing selected the index is -1, which must not be cast to a HostType.
  site.hostType = type_->currentIndex() >= 0 ? static_cast<HostType>(type_->currentIndex())
                                             : HostType::AutoDetect;
  // DescriptionFromHost depends on the host name stored in site a few lines above. Without a
  // description field the text is derived from that name, replacing what the record held.
  site.siteDescription = description_ ? description_->text().toStdString()
                                      : DescriptionFromHost(site.hostName);
  // The New FTP Site dialog has no security controls, so the record's mode and listing choice stay
  // as they were.
  if (security_) {
    site.tlsMode = static_cast<TlsMode>(security_->currentData().toInt());
    site.machineListings = machineListings_->isChecked();
    // Show ticks the box when both flags are set, so ticking it has to set askFeatures too, or the
    // choice would appear off the next time. Unticking leaves askFeatures alone.
    if (site.machineListings) site.askFeatures = true;
  }
}

}  // namespace ftp_options
