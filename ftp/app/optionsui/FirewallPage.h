/*
 * Declares a page whose controls hold the firewall settings between OnInitPage, which loads them
 * from the options record, and OnOK, which stores them there.
 */
#pragma once
// The Firewall page: whether and how logins go through a firewall, the firewall's address
// and login, and passive data connections.

#include "ftp/app/optionsui/OptionsPage.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace ftp_options {

class CFirewallPage : public COptionsPage {
 public:
  CFirewallPage(SiteSettings& options, const OptionsServices& services);

  QCheckBox* UseFirewallBox() const { return useFirewall_; }
  QCheckBox* PassiveBox() const { return passive_; }
  // The type is used as an array index, so its value must be 0 to 3.
  QRadioButton* TypeButton(FirewallType type) const { return types_[static_cast<int>(type)]; }
  QLineEdit* HostEdit() const { return host_; }
  QLineEdit* UserEdit() const { return user_; }
  QLineEdit* PasswordEdit() const { return password_; }
  QCheckBox* RememberBox() const { return remember_; }
  QSpinBox* PortBox() const { return port_; }

 protected:
  void OnInitPage() override;
  void OnOK() override;

 private:
  FirewallType SelectedType() const;
  // Must follow any change to the use-firewall box or the type, since nothing else here sets the
  // enabled states.
  void UpdateEnabling();

  // The widgets are children of the page or its groups, and Qt deletes them with it.
  QCheckBox* useFirewall_;
  QCheckBox* passive_;
  QGroupBox* typeGroup_;
  QGroupBox* serverGroup_;
  std::array<QRadioButton*, 4> types_{};
  QLineEdit* host_;
  QLineEdit* user_;
  QLineEdit* password_;
  QCheckBox* remember_;
  QSpinBox* port_;
  // Kept so that the two labels are greyed together with their fields.
  QWidget* userLabel_;
  QWidget* passwordLabel_;
};

}  // namespace ftp_options
