#pragma once
// What the FTP Connect Wizard's answers come to: a site to connect to, no site, or the
// New FTP Site dialog instead. Plain C++.

#include "ftp/engine/site/SiteSettings.h"

#include <string>
#include <string_view>

namespace ftp_wizard {

// What the pages kept when the wizard ended with Finish.
struct WizardAnswers {
  bool finishedOnFirstPage = false;
  // The path taken: the typed address (true) or the directory.
  bool knowsAddress = false;
  std::string typedAddress;
  bool anonymous = true;
  std::string userName;
  std::string password;
  bool rememberPassword = false;
  std::string directoryAddress;
};

enum class WizardResultKind { Site, NoSite, DialogWanted };

struct WizardResult {
  WizardResultKind kind = WizardResultKind::NoSite;
  SiteSettings site;  // Site only
};

// The site the answers give, over `fresh` (a record at its defaults with the options
// loaded). The address of the path taken is read as an opened address is, decoded; the
// typed path's login replaces the address's when Anonymous is off.
WizardResult ResultFromAnswers(const WizardAnswers& answers, const SiteSettings& fresh);

enum class TypedAddressKind { Site, File, NotSite };
// Whether a typed address gives a site or folder to connect to.
TypedAddressKind CheckTypedAddress(std::string_view address);

}  // namespace ftp_wizard
