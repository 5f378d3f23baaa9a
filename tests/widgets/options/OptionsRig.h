#pragma once
// What the option sheet tests share: a fresh settings store, a password key of the test's
// own, an options record as a new document has it, and the services over them that count
// how often the options were stored and the logs restyled.

#include "ftp/app/options/FtpOptions.h"
#include "ftp/app/optionsui/OptionsPage.h"
#include "tests/unit/framework/TempSettings.h"
#include "tests/unit/options/TestProtector.h"

#include <memory>
#include <string>
#include <vector>

struct OptionsRig {
  OptionsRig() {
    services.loadOptions = [this](SiteSettings& record) {
      std::vector<std::string> notices;
      LoadOptions(record, *protector, notices);
    };
    services.saveOptions = [this](const SiteSettings& record) {
      std::vector<std::string> notices;
      SaveOptions(record, *protector, notices);
      ++saves;
    };
    services.refreshLogs = [this] { ++refreshes; };
    options = Fresh();
  }
  // A record at its defaults with the stored options, as the next start would read it.
  SiteSettings Fresh() {
    SiteSettings record = MakeDefaultSiteSettings({});
    services.loadOptions(record);
    return record;
  }

  TempSettings settings;
  std::unique_ptr<platform::CPasswordProtector> protector = MakeTestProtector(settings.Folder() + "/key");
  ftp_options::OptionsServices services;
  SiteSettings options;
  int saves = 0;
  int refreshes = 0;
};
