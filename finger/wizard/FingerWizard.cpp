/*
 * Leads the user through pages to a finger site, either typed in or chosen from a directory. The
 * pages share no data directly: each writes its answer into the public fields of CFingerWizard
 * when Next or Finish is pressed, except the topic, which goes through WizardTopic(). The yes/no
 * page splits the path: yes leads to the host and user pages, no to the topic and list pages, and
 * both end at the ready page. Outcome() turns the fields into a result after the sheet has closed,
 * using knowsSite to tell which path's fields count.
 */
#include "finger/wizard/FingerWizard.h"

#include "finger/images/FingerImages.h"
#include "finger/site/SiteDirectory.h"
#include "finger/texts/FingerTexts.h"
#include "framework/help/HelpTopics.h"

#include <QButtonGroup>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace finger {
namespace {

// The colour value 0x808000 is blue, green, red: teal.
const QColor kPictureBackground(0x00, 0x80, 0x80);

QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QPixmap PagePicture() { return WizardPicture(QSize(120, 210)); }

QLabel* Wrapped(const QString& text) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  return label;
}

// Common base of the pages: it gives them the picture, a help topic and the wizard to write their
// answers to.
class CWizardPage : public framework::CBaseWizardPage {
 public:
  CWizardPage(int id, CFingerWizard& wizard)
      : CBaseWizardPage(id, PagePicture(), kPictureBackground), wizard_(wizard) {
    // The page id is part of the help anchor: kTopicPage, 307, gives
    // "finger/wizard.html#step-307". Renumbering WizardPageId therefore means changing the help
    // page too.
    framework::SetHelpTopic(this, QStringLiteral("finger/wizard.html#step-%1").arg(id));
  }

 protected:
  // Reuses the body's box layout if there is one, since a widget can hold only one layout.
  QVBoxLayout* BodyLayout() {
    auto* layout = qobject_cast<QVBoxLayout*>(Body()->layout());
    return layout ? layout : new QVBoxLayout(Body());
  }
  CFingerWizard& wizard_;
};

class CWelcomePage : public CWizardPage {
 public:
  using CWizardPage::CWizardPage;
  bool OnWizardFinish() override {
    // Outcome() tests this flag before anything else, because no site has been asked for at this
    // point.
    wizard_.finishedOnFirstPage = true;
    return true;
  }

 protected:
  void OnInitPage() override {
    QVBoxLayout* layout = BodyLayout();
    layout->addWidget(Wrapped(tr("Finger helps you obtain information about a remote site and its users.")));
    layout->addWidget(Wrapped(tr("To start Orbelink Finger, click Next.")));
  }
};

class CKnowSitePage : public CWizardPage {
 public:
  using CWizardPage::CWizardPage;
  bool OnWizardNext() override {
    // Outcome() reads this later to choose between the typed fields and directoryAddress, so it is
    // stored for both answers.
    wizard_.knowsSite = yes_->isChecked();
    // Yes skips the topic and list pages. For no, the next page is left to the sheet, where
    // kTopicPage is added right after this page.
    if (wizard_.knowsSite) SetNextPage(kSiteNamePage);
    return true;
  }
  QRadioButton* yes_ = nullptr;
  QRadioButton* no_ = nullptr;

 protected:
  void OnInitPage() override {
    QVBoxLayout* layout = BodyLayout();
    layout->addWidget(Wrapped(tr("Do you know the name of the site where you want to use Orbelink Finger?")));
    yes_ = new QRadioButton(tr("&Yes"));
    // Alt+N belongs to Next.
    no_ = new QRadioButton(tr("No, let me &choose from a list."));
    no_->setChecked(true);
    layout->addWidget(yes_);
    layout->addWidget(no_);
    layout->addStretch(1);
  }
};

class CTopicPage : public CWizardPage {
 public:
  using CWizardPage::CWizardPage;
  bool OnWizardNext() override {
    // The button ids are topic numbers, so the checked id can be stored as it is; CSiteListPage
    // reads it when it becomes active.
    WizardTopic() = group_->checkedId();
    return true;
  }
  QButtonGroup* group_ = nullptr;

 protected:
  void OnInitPage() override {
    QVBoxLayout* layout = BodyLayout();
    layout->addWidget(Wrapped(tr("Select a topic, and click Next.")));
    group_ = new QButtonGroup(this);
    // A text's position here is the topic number given to DirectorySiteNames(), so the order must
    // match the directory's.
    const QString topics[kDirectoryTopics] = {
        tr("&Funky finger sites"), tr("&Vending machines"), tr("&Earthquake information"),
        tr("&United States of America: Weather information"), tr("&Miscellaneous")};
    for (int topic = 0; topic < kDirectoryTopics; ++topic) {
      // A topic whose list is empty would lead to a page with nothing to choose.
      if (DirectorySiteNames(topic).empty()) continue;
      auto* button = new QRadioButton(topics[topic]);
      // The topic is passed as the id because skipped topics leave gaps: if topic 1 is empty, the
      // buttons carry 0, 2, 3 and 4.
      group_->addButton(button, topic);
      layout->addWidget(button);
    }
    if (!group_->buttons().isEmpty()) group_->buttons().front()->setChecked(true);
    layout->addStretch(1);
  }
};

class CSiteListPage : public CWizardPage {
 public:
  using CWizardPage::CWizardPage;
  // The list is filled on activation rather than in OnInitPage(), as the user may go back and pick
  // another topic.
  bool OnSetActive() override {
    list_->clear();
    for (const std::string& name : DirectorySiteNames(WizardTopic())) list_->addItem(QString::fromStdString(name));
    list_->setCurrentRow(0);
    return true;
  }
  bool OnWizardNext() override {
    // The row is used as an index into the topic's sites, so the list must keep the order of
    // DirectorySiteNames(); sorting it would select the wrong address.
    wizard_.directoryAddress = DirectoryAddress(WizardTopic(), list_->currentRow());
    // The directory address stands in for the host and user pages, so both are passed over.
    SetNextPage(kReadyPage);
    return true;
  }
  QListWidget* list_ = nullptr;

 protected:
  void OnInitPage() override {
    QVBoxLayout* layout = BodyLayout();
    auto* label = Wrapped(tr("Select a site and click Next."));
    list_ = new QListWidget;
    list_->setAccessibleName(tr("Sites"));
    label->setBuddy(list_);
    layout->addWidget(label);
    layout->addWidget(list_, 1);
  }
};

class CSiteNamePage : public CWizardPage {
 public:
  using CWizardPage::CWizardPage;
  // Host and port are stored together, and only if the text can be split and the host is not
  // empty. Input such as ":79" splits well but has an empty host, so it gets the site name
  // warning; "example.org:x" does not split and gets the port warning.
  bool OnWizardNext() override {
    const std::optional<HostAndPort> typed = SplitHostAndPort(edit_->text().trimmed().toStdString());
    if (typed && !typed->host.empty()) {
      wizard_.siteName = typed->host;
      wizard_.port = typed->port;
      return true;
    }
    wizard_.warn_(this, typed ? FromView(texts::kEnterSiteName) : tr("The port after the colon must be a number from 1 to 65535."));
    edit_->setFocus();
    return false;
  }
  QLineEdit* edit_ = nullptr;

 protected:
  void OnInitPage() override {
    QVBoxLayout* layout = BodyLayout();
    auto* label = Wrapped(tr("What is the name of the site you would like to finger?\n"));
    edit_ = new QLineEdit;
    edit_->setAccessibleName(tr("Site name"));
    // Two brackets, a colon and five digits make the 8.
    edit_->setMaxLength(int(kMaxHostLength) + 8);  // room for "[", "]" and ":port"
    label->setBuddy(edit_);
    layout->addWidget(label);
    layout->addWidget(edit_);
    layout->addStretch(1);
  }
};

class CUserNamePage : public CWizardPage {
 public:
  using CWizardPage::CWizardPage;
  bool OnWizardNext() override {
    // An empty name is allowed and asks for the list of all users, so there is nothing to refuse.
    wizard_.userName = edit_->text().toStdString();
    return true;
  }
  QLineEdit* edit_ = nullptr;

 protected:
  void OnInitPage() override {
    QVBoxLayout* layout = BodyLayout();
    auto* label = Wrapped(
        tr("If you want information about a particular user, type the user's username (the part "
           "of the email address that precedes the '@' symbol).  To see a list of all users at the "
           "site, leave the field blank."));
    edit_ = new QLineEdit;
    edit_->setAccessibleName(tr("User name"));
    edit_->setMaxLength(int(kMaxUserLength));
    label->setBuddy(edit_);
    layout->addWidget(label);
    layout->addWidget(edit_);
    layout->addStretch(1);
  }
};

class CReadyPage : public CWizardPage {
 public:
  using CWizardPage::CWizardPage;

 protected:
  void OnInitPage() override {
    QVBoxLayout* layout = BodyLayout();
    layout->addWidget(Wrapped(tr("You are now ready to start using Orbelink Finger.")));
    layout->addStretch(1);
  }
};

void WarnInBox(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, FromView(texts::kWizardTitle), text);
}

}  // namespace

// Brackets are handled first, because an IPv6 address has colons of its own. Outside brackets
// exactly one colon marks a port: "example.org:79" gives host "example.org" and port 79, while
// "::1" has two colons and stays whole with the default port.
std::optional<HostAndPort> SplitHostAndPort(const std::string& text) {
  std::string host = text;
  std::string port;
  if (host.size() > 1 && host.front() == '[') {
    // An IPv6 address in brackets, perhaps with a port after them.
    const size_t close = host.find(']');
    // With no closing bracket the text is kept whole as the host, opening bracket included.
    if (close == std::string::npos) return HostAndPort{host, kFingerPort};
    const std::string rest = host.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return std::nullopt;
    if (!rest.empty()) port = rest.substr(1);
    // For "[::1]:79" close is 4, so rest is ":79", port is "79" and the three characters from
    // index 1 give "::1".
    host = host.substr(1, close - 1);
  } else if (std::count(host.begin(), host.end(), ':') == 1) {
    const size_t colon = host.find(':');
    port = host.substr(colon + 1);
    host.resize(colon);
    if (port.empty()) return std::nullopt;
  }
  if (port.empty()) return HostAndPort{host, kFingerPort};
  // At most five digits reach stoi, so it can neither overflow nor throw; "99999" gets through
  // here and fails the range test below.
  if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int number = std::stoi(port);
  if (number < 1 || number > 65535) return std::nullopt;
  return HostAndPort{host, number};
}

// One variable for the whole process, returned by reference so that pages can assign to it; a
// later wizard run sees the last value.
int& WizardTopic() {
  static int topic = 0;
  return topic;
}

CFingerWizard::CFingerWizard(QWidget* parent)
    : CBaseWizardSheet(FromView(texts::kWizardTitle), parent), warn_(WarnInBox) {
  // The order counts: a page that names no successor with SetNextPage() relies on the sheet's
  // order, as the host page does to reach the user page.
  AddPage(new CWelcomePage(kWelcomePage, *this));
  AddPage(new CKnowSitePage(kKnowSitePage, *this));
  AddPage(new CTopicPage(kTopicPage, *this));
  AddPage(new CSiteListPage(kSiteListPage, *this));
  AddPage(new CSiteNamePage(kSiteNamePage, *this));
  AddPage(new CUserNamePage(kUserNamePage, *this));
  AddPage(new CReadyPage(kReadyPage, *this));
  // The pages were laid out for 276 by 140 dialog units: wide rather than tall. The size
  // stays the same from page to page, whatever each page's texts would ask for.
  setFixedSize(560, 360);
}

WizardOutcome CFingerWizard::Outcome() const {
  WizardOutcome outcome;
  // Any ending but Accepted returns the default outcome, kCancelled with a default site, whatever
  // the pages have stored.
  if (result() != QDialog::Accepted) return outcome;
  if (finishedOnFirstPage) {
    outcome.end = WizardOutcome::End::kFinishedOnFirstPage;
    return outcome;
  }
  outcome.end = WizardOutcome::End::kSite;
  outcome.site = knowsSite ? FingerSite{siteName, port, userName}
                           : SiteOfDirectoryAddress(directoryAddress);
  return outcome;
}

WizardOutcome RunFingerWizard(QWidget* parent) {
  CFingerWizard wizard(parent);
  // The wizard lives on the stack, so its outcome is taken after the modal run and before it is
  // destroyed.
  wizard.DoModal();
  return wizard.Outcome();
}

}  // namespace finger
