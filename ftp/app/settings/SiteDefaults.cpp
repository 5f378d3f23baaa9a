/*
 * Reads two strings from the user's General settings and passes them on as the defaults from which
 * a new site record is made.
 */
#include "ftp/app/settings/SiteDefaults.h"

#include "framework/settings/SettingsKey.h"

SiteDefaults ReadSiteDefaults() {
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  SiteDefaults defaults;
  defaults.emailAddress = general.GetString("EmailAddress");
  defaults.downloadFolder = general.GetString("DownloadPath");
  return defaults;
}

SiteSettings MakeSiteSettingsFromStore() { return MakeDefaultSiteSettings(ReadSiteDefaults()); }
