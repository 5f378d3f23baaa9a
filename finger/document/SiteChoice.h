#pragma once
// The site a user chose in the New Finger dialog or the Finger Connect Wizard.

#include "finger/query/FingerAddress.h"

#include <optional>
#include <string>

namespace finger {

// From the dialog: host and user lower-cased; with no user and port 79 the site box may
// hold a whole address ("jo@host", "finger://host:7979/jo"), which is then read as one.
// Nothing when the host is empty or host or user holds a line break.
std::optional<FingerSite> SiteFromDialog(const std::string& host, const std::string& user, int port);

}  // namespace finger
