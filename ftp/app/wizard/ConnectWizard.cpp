/*
 * Builds the wizard's pages and gathers what the user enters into the WizardAnswers held by the
 * wizard. The address question branches: a known address leads to the address page and from there
 * straight to the ready page, otherwise the user picks a topic and then a site. The topic page has
 * to store its choice before the site page becomes active, because that page fills its list from
 * it. After Finish, RunConnectWizard turns the answers into the result.
 */
#include "ftp/app/wizard/ConnectWizard.h"

#include "framework/dialogs/DialogControls.h"
#include "framework/help/HelpTopics.h"
#include "ftp/app/wizard/SiteDirectory.h"
#include "ftp/app/wizard/WizardTexts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ftp_wizard {
namespace {

// The colour around the picture, 0x808000 in the stored blue-green-red order.
const QColor kPictureBackground(0x00, 0x80, 0x80);

// The parent owns the label. QLabel doesn't wrap by default, so longer texts need it switched on.
QLabel* Paragraph(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// Draws in fixed coordinates on a 100 by 190 pixmap, so moving one part means adjusting its
// neighbours by hand. The page constructor calls this, so the picture is drawn anew for each page.
QPixmap WizardPicture() {
  // A globe above a computer, and a file on its way down between them.
  QPixmap picture(100, 190);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(20, 40, 60), 2));
  p.setBrush(QColor(90, 170, 230));
  const QRectF globe(20, 8, 60, 60);
  p.drawEllipse(globe);
  // Without a brush the inner ellipse leaves the globe's blue fill visible.
  p.setBrush(Qt::NoBrush);
  // Taking 18 off both sides narrows the 60 wide circle to a 24 wide meridian, from x 38 to 62.
  p.drawEllipse(globe.adjusted(18, 0, -18, 0));
  p.drawLine(QPointF(20, 38), QPointF(80, 38));
  // This line and the next lie 15 above and below the centre at y 38. The circle of radius 30 is
  // about 26 wide to either side there, so x 25 to 75 ends just inside the outline.
  p.drawLine(QPointF(25, 23), QPointF(75, 23));
  p.drawLine(QPointF(25, 53), QPointF(75, 53));
  // The file, a folded sheet, and the arrow.
  QPainterPath sheet;
  sheet.moveTo(38, 78);
  sheet.lineTo(56, 78);
  // The slanted edge from (56, 78) to (64, 86) cuts off the sheet's upper right corner.
  sheet.lineTo(64, 86);
  sheet.lineTo(64, 106);
  sheet.lineTo(38, 106);
  sheet.closeSubpath();
  p.setBrush(Qt::white);
  p.drawPath(sheet);
  p.setBrush(QColor(255, 200, 40));
  p.setPen(Qt::NoPen);
  QPainterPath arrow;
  arrow.moveTo(44, 110);
  arrow.lineTo(58, 110);
  arrow.lineTo(58, 120);
  arrow.lineTo(66, 120);
  arrow.lineTo(51, 134);
  arrow.lineTo(36, 120);
  arrow.lineTo(44, 120);
  arrow.closeSubpath();
  p.drawPath(arrow);
  // The computer.
  p.setPen(QPen(QColor(20, 40, 60), 2));
  // The arrow was drawn without a pen, so the outline pen is set again before the computer's
  // shapes.
  p.setBrush(QColor(200, 200, 200));
  p.drawRoundedRect(QRectF(14, 140, 72, 38), 3, 3);
  p.setBrush(QColor(30, 60, 90));
  p.drawRect(QRectF(20, 145, 60, 27));
  p.setBrush(QColor(200, 200, 200));
  // The foot starts at y 178, where the case (140 + 38) ends.
  p.drawRect(QRectF(34, 178, 32, 8));
  return picture;
}

CConnectWizardPage::CConnectWizardPage(int id, CConnectWizard& wizard)
    : CBaseWizardPage(id, WizardPicture(), kPictureBackground), wizard_(wizard) {
  // The page id becomes part of the help anchor: kWelcome (174) gives "step-174". Changing a
  // PageId value therefore changes the help topic too.
  framework::SetHelpTopic(this, QStringLiteral("ftp/wizard.html#step-%1").arg(id));
}

// To be called once per page, since a widget takes a single layout. An empty heading adds no
// label, which suits pages whose first text must be tied to a control as its label.
QVBoxLayout* CConnectWizardPage::BodyLayout(const QString& heading) {
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(0, 0, 0, 0);
  if (!heading.isEmpty()) layout->addWidget(Paragraph(heading, Body()));
  return layout;
}

CWelcomePage::CWelcomePage(CConnectWizard& wizard) : CConnectWizardPage(kWelcome, wizard) {
  QVBoxLayout* layout = BodyLayout(
      tr("This wizard helps you connect to an FTP (File Transfer Protocol) site to retrieve "
         "files such as software, games, and graphic and sound files."));
  layout->addSpacing(12);
  layout->addWidget(Paragraph(tr("To access an FTP site, click Next."), Body()));
}

// Finish can be pressed here before any later page has been filled in, so the flag records that
// case among the answers.
bool CWelcomePage::OnWizardFinish() {
  Wizard().Answers().finishedOnFirstPage = true;
  return true;
}

CKnowAddressPage::CKnowAddressPage(CConnectWizard& wizard)
    : CConnectWizardPage(kKnowAddress, wizard) {
  QVBoxLayout* layout = BodyLayout(tr("Do you know the address of the site you want to browse?"));
  yes_ = new QRadioButton(tr("&Yes"), Body());
  no_ = new QRadioButton(tr("N&o, let me choose from a list."), Body());
  layout->addSpacing(8);
  layout->addWidget(yes_);
  layout->addWidget(no_);
  layout->addStretch(1);
  Help().SetHelp({{yes_, tr("You type the address of the site on the next page.")},
                  {no_, tr("You choose a site from a short directory of public FTP sites.")}});
}

// Starts with a definite choice, so OnWizardNext needs no case for neither button being checked.
void CKnowAddressPage::OnInitPage() { no_->setChecked(true); }

// Reading yes_ is enough, as the two buttons share a parent and exclude each other. The next page
// is set on each pass, so going back and changing the answer changes the route.
bool CKnowAddressPage::OnWizardNext() {
  const bool knows = yes_->isChecked();
  Wizard().Answers().knowsAddress = knows;
  SetNextPage(knows ? kAddress : kTopic);
  return true;
}

CAddressPage::CAddressPage(CConnectWizard& wizard) : CConnectWizardPage(kAddress, wizard) {
  QVBoxLayout* layout = BodyLayout({});
  auto* prompt = Paragraph(tr("Type the address of the site you want to browse:"), Body());
  address_ = new QLineEdit(Body());
  framework::LabelControl(prompt, address_);
  layout->addWidget(prompt);
  layout->addWidget(address_);
  auto* example = Paragraph(tr("For example: ftp://ftp.gnu.org/gnu/ or ftp.gnu.org"), Body());
  layout->addWidget(example);
  anonymous_ = new QCheckBox(tr("&Anonymous FTP"), Body());
  layout->addWidget(anonymous_);
  // The group is the parent of the login controls, so disabling it in UpdateLogin disables them
  // all.
  login_ = new QGroupBox(tr("Login"), Body());
  user_ = new QLineEdit(login_);
  password_ = new QLineEdit(login_);
  password_->setEchoMode(QLineEdit::Password);
  remember_ = new QCheckBox(tr("&Remember password"), login_);
  auto* form = new QFormLayout(login_);
  auto* userLabel = new QLabel(tr("&User name:"), login_);
  auto* passwordLabel = new QLabel(tr("&Password:"), login_);
  framework::LabelControl(userLabel, user_);
  framework::LabelControl(passwordLabel, password_);
  form->addRow(userLabel, user_);
  form->addRow(passwordLabel, password_);
  form->addRow(remember_);
  layout->addWidget(login_);
  layout->addStretch(1);
  Help().SetHelp({
      {address_, tr("An ftp:// address of a site or folder, or the host name of a site.")},
      {anonymous_, tr("Logs in as \"anonymous\" with your e-mail address as the password.")},
      {user_, tr("Your user name on the site.")},
      {password_, tr("Your password on the site.")},
      {remember_, tr("Keeps the password, protected, when the site is saved.")},
  });
  // clicked is emitted for the user's clicks but not for setChecked, which is why OnSetActive
  // calls UpdateLogin as well.
  connect(anonymous_, &QCheckBox::clicked, this, [this] { UpdateLogin(); });
}

// Copies the stored answers into the controls; OnWizardNext copies them back.
void CAddressPage::OnInitPage() {
  const WizardAnswers& answers = Wizard().Answers();
  address_->setText(QString::fromStdString(answers.typedAddress));
  anonymous_->setChecked(answers.anonymous);
  user_->setText(QString::fromStdString(answers.userName));
  password_->setText(QString::fromStdString(answers.password));
  remember_->setChecked(answers.rememberPassword);
}

bool CAddressPage::OnSetActive() {
  UpdateLogin();
  return true;
}

// Disabling leaves the typed user name and password in their fields, so they are there again when
// the box is cleared.
void CAddressPage::UpdateLogin() { login_->setEnabled(!anonymous_->isChecked()); }

// Returns false so that OnWizardNext can show the message and refuse to move on in one statement.
bool CAddressPage::Refuse(int text) {
  Wizard().Prompter().Exclaim(this, WizardText(text));
  return false;
}

// The answers are stored before they are checked, so refused input is in them too. The address
// loses its surrounding blanks, while user name and password are kept exactly as typed.
bool CAddressPage::OnWizardNext() {
  WizardAnswers& answers = Wizard().Answers();
  answers.typedAddress = address_->text().trimmed().toStdString();
  answers.anonymous = anonymous_->isChecked();
  answers.userName = user_->text().toStdString();
  answers.password = password_->text().toStdString();
  answers.rememberPassword = remember_->isChecked();
  // Tested after trimming and before CheckTypedAddress, so a field of blanks gets the request for
  // an address, not a complaint about a wrong one.
  if (answers.typedAddress.empty()) return Refuse(text::kPleaseEnterUrl);
  switch (CheckTypedAddress(answers.typedAddress)) {
    case TypedAddressKind::File: return Refuse(text::kAddressNamesFile);
    case TypedAddressKind::NotSite: return Refuse(text::kAddressGivesNoSite);
    case TypedAddressKind::Site: break;
  }
  if (!answers.anonymous) {
    const bool noUser = answers.userName.empty();
    const bool noPassword = answers.password.empty();
    // Must come before the single checks, or a missing user name would hide that the password is
    // missing as well.
    if (noUser && noPassword) return Refuse(text::kPleaseEnterUserAndPassword);
    if (noUser) return Refuse(text::kPleaseEnterUser);
    if (noPassword) return Refuse(text::kPleaseEnterPassword);
  }
  // Passes over the topic and site pages, which were added between this page and the ready page.
  SetNextPage(kReady);
  return true;
}

CTopicPage::CTopicPage(CConnectWizard& wizard) : CConnectWizardPage(kTopic, wizard) {
  QVBoxLayout* layout = BodyLayout({});
  auto* prompt = Paragraph(tr("Select a topic of interest:"), Body());
  list_ = new QListWidget(Body());
  list_->setWhatsThis(tr("Subjects of the site directory. Choose one, then Next lists its sites."));
  framework::LabelControl(prompt, list_);
  layout->addWidget(prompt);
  layout->addWidget(list_, 1);
  layout->addWidget(Paragraph(
      tr("To see a list of sites that relate to the selected topic, click Next."), Body()));
  // A double click acts as Next; its first press has already made the row current, and that is the
  // row OnWizardNext reads.
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Wizard().Next(); });
}

void CTopicPage::OnInitPage() {
  for (const std::string& topic : DirectoryTopics(WizardTexts())) {
    list_->addItem(QString::fromStdString(topic));
  }
  // With a first row selected, Next works at once. On an empty list the current row stays -1 and
  // OnWizardNext refuses.
  list_->setCurrentRow(0);
}

bool CTopicPage::OnWizardNext() {
  if (list_->currentRow() < 0) return false;
  // Topics count from 1, so the first row (0) is stored as topic 1; the wizard's initial 0 means
  // none chosen yet.
  Wizard().SetTopic(list_->currentRow() + 1);
  return true;
}

CDirectorySitePage::CDirectorySitePage(CConnectWizard& wizard) : CConnectWizardPage(kSite, wizard) {
  QVBoxLayout* layout = BodyLayout({});
  auto* prompt = Paragraph(tr("Select a site:"), Body());
  list_ = new QListWidget(Body());
  list_->setWhatsThis(tr("Sites on the chosen subject. Choose one, then Next connects to it."));
  framework::LabelControl(prompt, list_);
  layout->addWidget(prompt);
  layout->addWidget(list_, 1);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Wizard().Next(); });
}

// Filled on every activation, not once, because the user may go back and pick another topic.
bool CDirectorySitePage::OnSetActive() {
  list_->clear();
  addresses_.clear();
  for (DirectorySite& site : DirectorySites(WizardTexts(), Wizard().Topic())) {
    // Naming list_ as the parent appends the item and gives the list ownership of it.
    auto* item = new QListWidgetItem(QString::fromStdString(site.name), list_);
    item->setToolTip(QString::fromStdString(site.address));
    // Comes after the tooltip because the move leaves site.address unspecified. One address per
    // item keeps addresses_ in step with the list rows.
    addresses_.push_back(std::move(site.address));
  }
  list_->setCurrentRow(0);
  return true;
}

bool CDirectorySitePage::OnWizardNext() {
  const int row = list_->currentRow();
  // Refuses when nothing is selected, as with an empty list, and keeps the index below in range.
  if (row < 0 || row >= static_cast<int>(addresses_.size())) return false;
  Wizard().Answers().directoryAddress = addresses_[row];
  return true;
}

// Holds no controls and stores no answers; the typed address route and the directory route meet
// here.
CReadyPage::CReadyPage(CConnectWizard& wizard) : CConnectWizardPage(kReady, wizard) {
  QVBoxLayout* layout = BodyLayout(tr("You are now ready to connect to the FTP site."));
  layout->addSpacing(8);
  layout->addWidget(Paragraph(tr("Once you are connected, you can browse through folders to "
                                 "locate and retrieve the files you want."),
                              Body()));
  layout->addSpacing(8);
  layout->addWidget(Paragraph(tr("To connect, click Finish."), Body()));
  layout->addStretch(1);
}

// The pages receive the wizard while it is still being built. Their constructors may keep the
// reference, and prompter_, answers_ and topic_ are declared ahead of the pages and so already
// exist, but the other page pointers may not be set yet.
CConnectWizard::CConnectWizard(QWidget* parent, framework::CMessagePrompter& prompter)
    : CBaseWizardSheet(tr("FTP Connect Wizard"), parent), prompter_(prompter),
      welcome_(new CWelcomePage(*this)), knowAddress_(new CKnowAddressPage(*this)),
      address_(new CAddressPage(*this)), topicPage_(new CTopicPage(*this)),
      sitePage_(new CDirectorySitePage(*this)), ready_(new CReadyPage(*this)) {
  for (framework::CBaseWizardPage* page :
       std::initializer_list<framework::CBaseWizardPage*>{welcome_, knowAddress_, address_,
                                                          topicPage_, sitePage_, ready_}) {
    // The order matters: the topic and site pages name no next page themselves.
    AddPage(page);
  }
}

WizardResult RunConnectWizard(const SiteSettings& fresh, QWidget* parent) {
  CConnectWizard wizard(parent);
  // Cancelling gives a default WizardResult, and whatever was typed is dropped with the wizard.
  if (wizard.DoModal() != QDialog::Accepted) return {};
  return ResultFromAnswers(wizard.Answers(), fresh);
}

}  // namespace ftp_wizard
