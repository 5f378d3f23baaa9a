#include "finger/wizard/FingerWizard.h"

#include "finger/images/FingerImages.h"
#include "finger/site/SiteDirectory.h"
#include "finger/texts/FingerTexts.h"
#include "framework/help/HelpTopics.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>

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

class CWizardPage : public framework::CBaseWizardPage {
 public:
  CWizardPage(int id, CFingerWizard& wizard)
      : CBaseWizardPage(id, PagePicture(), kPictureBackground), wizard_(wizard) {
    framework::SetHelpTopic(this, QStringLiteral("finger/wizard.html#step-%1").arg(id));
  }

 protected:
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
    wizard_.knowsSite = yes_->isChecked();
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
    no_ = new QRadioButton(tr("&No, let me choose from a list."));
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
    WizardTopic() = group_->checkedId();
    return true;
  }
  QButtonGroup* group_ = nullptr;

 protected:
  void OnInitPage() override {
    QVBoxLayout* layout = BodyLayout();
    layout->addWidget(Wrapped(tr("Select a topic, and click Next.")));
    group_ = new QButtonGroup(this);
    const QString topics[kDirectoryTopics] = {
        tr("&Funky finger sites"), tr("&Vending machines"), tr("&Earthquake information"),
        tr("&United States of America: Weather information"), tr("&Miscellaneous")};
    for (int topic = 0; topic < kDirectoryTopics; ++topic) {
      auto* button = new QRadioButton(topics[topic]);
      // A topic whose list is empty would lead to a page with nothing to choose.
      button->setEnabled(!DirectorySiteNames(topic).empty());
      group_->addButton(button, topic);
      layout->addWidget(button);
    }
    group_->button(0)->setChecked(true);
    layout->addStretch(1);
  }
};

class CSiteListPage : public CWizardPage {
 public:
  using CWizardPage::CWizardPage;
  bool OnSetActive() override {
    list_->clear();
    for (const std::string& name : DirectorySiteNames(WizardTopic())) list_->addItem(QString::fromStdString(name));
    list_->setCurrentRow(0);
    return true;
  }
  bool OnWizardNext() override {
    wizard_.directoryAddress = DirectoryAddress(WizardTopic(), list_->currentRow());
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
  bool OnWizardNext() override {
    wizard_.siteName = edit_->text().trimmed().toStdString();
    if (!wizard_.siteName.empty()) return true;
    wizard_.warn_(this, FromView(texts::kEnterSiteName));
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

int& WizardTopic() {
  static int topic = 0;
  return topic;
}

CFingerWizard::CFingerWizard(QWidget* parent)
    : CBaseWizardSheet(FromView(texts::kWizardTitle), parent), warn_(WarnInBox) {
  AddPage(new CWelcomePage(kWelcomePage, *this));
  AddPage(new CKnowSitePage(kKnowSitePage, *this));
  AddPage(new CTopicPage(kTopicPage, *this));
  AddPage(new CSiteListPage(kSiteListPage, *this));
  AddPage(new CSiteNamePage(kSiteNamePage, *this));
  AddPage(new CUserNamePage(kUserNamePage, *this));
  AddPage(new CReadyPage(kReadyPage, *this));
  // The pages were laid out for 276 by 140 dialog units: wide rather than tall.
  resize(540, 340);
}

WizardOutcome CFingerWizard::Outcome() const {
  WizardOutcome outcome;
  if (result() != QDialog::Accepted) return outcome;
  if (finishedOnFirstPage) {
    outcome.end = WizardOutcome::End::kFinishedOnFirstPage;
    return outcome;
  }
  outcome.end = WizardOutcome::End::kSite;
  outcome.site = knowsSite ? FingerSite{siteName, kFingerPort, userName}
                           : SiteOfDirectoryAddress(directoryAddress);
  return outcome;
}

WizardOutcome RunFingerWizard(QWidget* parent) {
  CFingerWizard wizard(parent);
  wizard.DoModal();
  return wizard.Outcome();
}

}  // namespace finger
