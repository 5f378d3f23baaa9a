/*
 * Builds the options sheet over one shared record and runs it between a load and a final store.
 * RunOptionsSheet fills the record through the services, opens the pages on it, and afterwards
 * writes it again if a page was applied. StoredOptionsServices supplies the callbacks that tie
 * this to the settings store and the session logs.
 */
#include "ftp/app/optionsui/OptionsSheet.h"

#include "ftp/app/log/MainCommLog.h"
#include "ftp/app/options/FtpOptions.h"
#include "ftp/app/optionsui/AppearancePage.h"
#include "ftp/app/optionsui/CachingPage.h"
#include "ftp/app/optionsui/FirewallPage.h"
#include "ftp/app/optionsui/GeneralOptionsPage.h"
#include "ftp/app/optionsui/NotificationPage.h"
#include "ftp/app/optionsui/OptionsTexts.h"
#include "ftp/app/optionsui/TransfersPage.h"

namespace ftp_options {

COptionsSheet::COptionsSheet(SiteSettings& options, const OptionsServices& services,
                             QWidget* parent)
    : CBasePropertySheet(OptionsText(text::kOptionsCaption), parent),
      appearance_(new CAppearancePage(options, services)),
      general_(new CGeneralOptionsPage(options, services)),
      firewall_(new CFirewallPage(options, services)),
      transfers_(new CTransfersPage(options, services)),
      notification_(new CNotificationPage(options, services)),
      caching_(new CCachingPage(options, services)) {
  AddPage(appearance_);
  AddPage(general_);
  AddPage(firewall_);
  AddPage(transfers_);
  AddPage(notification_);
  AddPage(caching_);
  SetActivePage(0);
}

OptionsServices StoredOptionsServices() {
  OptionsServices services;
  services.loadOptions = [](SiteSettings& options) { LoadOptions(options); };
  services.saveOptions = [](const SiteSettings& options) { SaveOptions(options); };
  services.refreshLogs = &MainCommLog::RefreshAll;
  return services;
}

int RunOptionsSheet(SiteSettings& options, const OptionsServices& services, QWidget* parent,
                    const std::vector<framework::CBasePropertyPage*>& extraPages) {
  // Loading comes before the sheet so that its pages start from the stored values; an empty
  // callback leaves the record as the caller passed it.
  if (services.loadOptions) services.loadOptions(options);
  COptionsSheet sheet(options, services, parent);
  for (framework::CBasePropertyPage* page : extraPages) sheet.AddPage(page);
  const int result = sheet.DoModal();
  // The test is on applied pages, not on result, so values taken by Apply are stored even if the
  // sheet is then cancelled. Extra pages need not derive from COptionsPage, and this store covers
  // their changes to the record too.
  if (sheet.AnyApplied() && services.saveOptions) services.saveOptions(options);
  return result;
}

}  // namespace ftp_options
