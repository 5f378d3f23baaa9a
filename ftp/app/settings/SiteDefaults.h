#pragma once
// Where a fresh site record's environment-dependent defaults come from: the suite's shared
// settings.

#include "ftp/engine/site/SiteSettings.h"

// The e-mail address (`EmailAddress`) and download folder (`DownloadPath`) of the suite's
// General settings; the colours stay at plain white and black for the program to replace
// with the desktop's.
SiteDefaults ReadSiteDefaults();

// A fresh record with those defaults.
SiteSettings MakeSiteSettingsFromStore();
