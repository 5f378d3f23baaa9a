/*
 * Lays the user's e-mail address, download folder and window colours over the record's built-in
 * defaults.
 */
#include "ftp/engine/site/SiteSettings.h"

SiteSettings MakeDefaultSiteSettings(const SiteDefaults& defaults) {
  SiteSettings site;
  site.anonymousPassword = defaults.emailAddress;
  site.downloadFolder = defaults.downloadFolder;
  site.logColours[static_cast<int>(LogColour::Background)] = defaults.windowColour;
  // Error is left out, so it keeps its own 0xFF0000.
  for (LogColour text : {LogColour::Message, LogColour::Code, LogColour::Client, LogColour::Info}) {
    site.logColours[static_cast<int>(text)] = defaults.windowTextColour;
  }
  return site;
}
