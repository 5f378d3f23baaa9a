#pragma once
// A site's TLS mode and feature switches, kept in the settings store under
// "Site Options\<host>:<port>" rather than in the site file, whose layout stays as it was.
// A site without an entry (every site from before) keeps plain FTP; a site made now gets
// the defaults for new sites.

#include "ftp/engine/site/SiteSettings.h"

// Fills tlsMode, askFeatures, machineListings, passiveMode and identityFile from the store; a
// site without an entry keeps what the record has.
void LoadSiteSecurity(SiteSettings& site);
void SaveSiteSecurity(const SiteSettings& site);
// The defaults of a new site: TLS if the server offers it, FEAT, MLSD where offered, passive
// data connections.
void ApplyNewSiteSecurity(SiteSettings& site);
