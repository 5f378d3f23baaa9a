#pragma once
// The FTP Connect Wizard: the user either types the address of a site (with a login when
// it is not anonymous) or picks a topic and then a site from the directory. The pages keep
// their answers in the wizard; what they come to is ResultFromAnswers.

#include "framework/dialogs/DialogControls.h"
#include "framework/dialogs/WizardSheet.h"
#include "ftp/app/wizard/WizardOutcome.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QVBoxLayout;

namespace ftp_wizard {

enum PageId { kWelcome = 174, kKnowAddress = 175, kAddress = 190, kTopic = 219, kSite = 209,
              kReady = 177 };

class CConnectWizard;

// Every page of the wizard: its picture, and the wizard whose answers it fills.
class CConnectWizardPage : public framework::CBaseWizardPage {
 public:
  CConnectWizardPage(int id, CConnectWizard& wizard);

 protected:
  CConnectWizard& Wizard() const { return wizard_; }
  // The body's layout, with the page's heading text first.
  QVBoxLayout* BodyLayout(const QString& heading);

 private:
  CConnectWizard& wizard_;
};

class CWelcomePage : public CConnectWizardPage {
 public:
  explicit CWelcomePage(CConnectWizard& wizard);

 protected:
  bool OnWizardFinish() override;
};

class CKnowAddressPage : public CConnectWizardPage {
 public:
  explicit CKnowAddressPage(CConnectWizard& wizard);
  QRadioButton* YesButton() const { return yes_; }
  QRadioButton* NoButton() const { return no_; }

 protected:
  void OnInitPage() override;
  bool OnWizardNext() override;

 private:
  QRadioButton* yes_;
  QRadioButton* no_;
};

class CAddressPage : public CConnectWizardPage {
 public:
  explicit CAddressPage(CConnectWizard& wizard);
  QLineEdit* AddressEdit() const { return address_; }
  QCheckBox* AnonymousBox() const { return anonymous_; }
  QGroupBox* LoginGroup() const { return login_; }
  QLineEdit* UserEdit() const { return user_; }
  QLineEdit* PasswordEdit() const { return password_; }
  QCheckBox* RememberBox() const { return remember_; }

 protected:
  void OnInitPage() override;
  bool OnSetActive() override;
  bool OnWizardNext() override;

 private:
  void UpdateLogin();
  bool Refuse(int text);

  QLineEdit* address_;
  QCheckBox* anonymous_;
  QGroupBox* login_;
  QLineEdit* user_;
  QLineEdit* password_;
  QCheckBox* remember_;
};

class CTopicPage : public CConnectWizardPage {
 public:
  explicit CTopicPage(CConnectWizard& wizard);
  QListWidget* TopicList() const { return list_; }

 protected:
  void OnInitPage() override;
  bool OnWizardNext() override;

 private:
  QListWidget* list_;
};

class CDirectorySitePage : public CConnectWizardPage {
 public:
  explicit CDirectorySitePage(CConnectWizard& wizard);
  QListWidget* SiteList() const { return list_; }

 protected:
  bool OnSetActive() override;
  bool OnWizardNext() override;

 private:
  QListWidget* list_;
  std::vector<std::string> addresses_;
};

class CReadyPage : public CConnectWizardPage {
 public:
  explicit CReadyPage(CConnectWizard& wizard);
};

class CConnectWizard : public framework::CBaseWizardSheet {
 public:
  explicit CConnectWizard(QWidget* parent,
                          framework::CMessagePrompter& prompter = framework::MessageBoxPrompter());

  WizardAnswers& Answers() { return answers_; }
  const WizardAnswers& Answers() const { return answers_; }
  // The topic chosen on the topic page, counted from 1.
  int Topic() const { return topic_; }
  void SetTopic(int topic) { topic_ = topic; }
  framework::CMessagePrompter& Prompter() const { return prompter_; }

  CWelcomePage* Welcome() const { return welcome_; }
  CKnowAddressPage* KnowAddress() const { return knowAddress_; }
  CAddressPage* Address() const { return address_; }
  CTopicPage* TopicPage() const { return topicPage_; }
  CDirectorySitePage* SitePage() const { return sitePage_; }
  CReadyPage* Ready() const { return ready_; }

 private:
  framework::CMessagePrompter& prompter_;
  WizardAnswers answers_;
  int topic_ = 0;
  CWelcomePage* welcome_;
  CKnowAddressPage* knowAddress_;
  CAddressPage* address_;
  CTopicPage* topicPage_;
  CDirectorySitePage* sitePage_;
  CReadyPage* ready_;
};

// The picture at the left of every page.
QPixmap WizardPicture();

// Runs the wizard over `fresh`; a site, no site (cancelled), or the dialog wanted.
WizardResult RunConnectWizard(const SiteSettings& fresh, QWidget* parent);

}  // namespace ftp_wizard
