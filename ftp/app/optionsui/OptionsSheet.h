#pragma once
// The "FTP Options" sheet: Appearance, General, Firewall, Transfers, Notification and
// Caching, editing the document's own record. It opens on Appearance. New values take
// effect at their next use; nothing reconnects.

#include "framework/dialogs/PropertySheet.h"
#include "ftp/app/optionsui/OptionsPage.h"

namespace ftp_options {

class CAppearancePage;
class CCachingPage;
class CFirewallPage;
class CGeneralOptionsPage;
class CNotificationPage;
class CTransfersPage;

class COptionsSheet : public framework::CBasePropertySheet {
 public:
  COptionsSheet(SiteSettings& options, const OptionsServices& services, QWidget* parent);

  CAppearancePage* Appearance() const { return appearance_; }
  CGeneralOptionsPage* General() const { return general_; }
  CFirewallPage* Firewall() const { return firewall_; }
  CTransfersPage* Transfers() const { return transfers_; }
  CNotificationPage* Notification() const { return notification_; }
  CCachingPage* Caching() const { return caching_; }

 private:
  CAppearancePage* appearance_;
  CGeneralOptionsPage* general_;
  CFirewallPage* firewall_;
  CTransfersPage* transfers_;
  CNotificationPage* notification_;
  CCachingPage* caching_;
};

// The services of the running program: the options of the settings store, and every
// session log of the process restyled.
OptionsServices StoredOptionsServices();

// The Options command: loads the stored options into `options`, runs the sheet with
// `extraPages` (such as the tool bar page) after the sheet's own, and stores the options
// once more when any page took its values back. Returns the sheet's result.
int RunOptionsSheet(SiteSettings& options, const OptionsServices& services, QWidget* parent,
                    const std::vector<framework::CBasePropertyPage*>& extraPages = {});

}  // namespace ftp_options
