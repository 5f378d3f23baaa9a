#pragma once
// The fields of one site, shared by the site's General page and the New FTP Site dialog:
// host name, port, host type, initial folder, the login with its Anonymous switch, and on
// the General page the site description and its security (TLS mode, machine listings),
// which the settings store keeps rather than the site file. The New FTP Site dialog's host
// name is a list of the recently defined sites.

#include "ftp/app/optionsui/SiteLoginFields.h"
#include "ftp/engine/site/SiteSettings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace ftp_options {

class CSiteFieldsForm : public QWidget {
 public:
  enum class Kind { GeneralPage, NewSiteDialog };
  CSiteFieldsForm(Kind kind, QWidget* parent);

  void Show(const SiteSettings& site);
  // The fields back into `site` (the site fields only; options stay as they are).
  void TakeBack(SiteSettings& site) const;

  // The host name as typed; on the New FTP Site dialog the editable list's text.
  QString HostText() const;
  // The New FTP Site dialog's list of recent host names.
  void SetRecentHosts(const QStringList& hosts);
  // Called when the user picks the recent host at `index` (from 0).
  void SetRecentPicked(std::function<void(int index)> picked) { recentPicked_ = std::move(picked); }

  QLineEdit* HostEdit() const;
  QComboBox* HostList() const { return hostList_; }
  QSpinBox* PortBox() const { return port_; }
  QComboBox* TypeList() const { return type_; }
  QLineEdit* FolderEdit() const { return folder_; }
  QCheckBox* AnonymousBox() const { return anonymous_; }
  QLineEdit* UserEdit() const { return user_; }
  QLineEdit* PasswordEdit() const { return password_; }
  QCheckBox* RememberBox() const { return remember_; }
  QLineEdit* DescriptionEdit() const { return description_; }
  // General page only: the TLS mode in the order of TlsMode, and the MLSD switch.
  QComboBox* SecurityList() const { return security_; }
  QCheckBox* MachineListingsBox() const { return machineListings_; }

  // Any field was changed by the user.
  void SetChanged(std::function<void()> changed) { changed_ = std::move(changed); }

 private:
  void ShowLogin();
  void AnonymousClicked(bool on);
  void LoginTyped();
  void SecurityPicked(int index);
  void NoteChange() const {
    if (changed_ && !filling_) changed_();
  }

  Kind kind_;
  SiteLoginFields login_;
  QLineEdit* host_ = nullptr;
  QComboBox* hostList_ = nullptr;
  QSpinBox* port_;
  QComboBox* type_;
  QLineEdit* folder_;
  QCheckBox* anonymous_;
  QLineEdit* user_;
  QLineEdit* password_;
  QCheckBox* remember_;
  QLineEdit* description_ = nullptr;
  QComboBox* security_ = nullptr;
  QCheckBox* machineListings_ = nullptr;
  std::function<void(int)> recentPicked_;
  std::function<void()> changed_;
  bool filling_ = false;
};

// The current EmailAddress of the suite's General settings.
std::string CurrentEmailAddress();

}  // namespace ftp_options
