#pragma once
// The New Finger dialog: a site (typed or one of the recent ones), a user and a port. OK
// puts the site at the front of the recent sites; the Wizard button hands over to the
// Finger Connect Wizard.

#include "finger/site/RecentSites.h"

#include <QDialog>

#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace finger {

class CNewFingerDialog : public QDialog {
  Q_OBJECT

 public:
  // The dialog's result when the Wizard button closed it.
  static constexpr int kWizardResult = 213;
  // Shows a warning; message boxes by default, scripted in tests.
  using Warning = std::function<void(QWidget* parent, const QString& text)>;

  explicit CNewFingerDialog(CRecentSites recent, QWidget* parent = nullptr);

  void SetWarning(Warning warn) { warn_ = std::move(warn); }

  // What was typed, as typed.
  std::string SiteName() const;
  std::string UserName() const;
  int Port() const;
  const CRecentSites& Recent() const { return recent_; }

  QComboBox* SiteBox() const { return site_; }
  QLineEdit* UserBox() const { return user_; }
  QLineEdit* PortBox() const { return port_; }
  QPushButton* WizardButton() const { return wizard_; }

  void accept() override;

 private:
  CRecentSites recent_;
  QComboBox* site_;
  QLineEdit* user_;
  QLineEdit* port_;
  QPushButton* wizard_;
  Warning warn_;
};

}  // namespace finger
