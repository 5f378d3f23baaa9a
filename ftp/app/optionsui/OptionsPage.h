#pragma once
// What every page of the "FTP Options" sheet shares: the options record it edits (the
// document's own), how the options are stored, and the changed mark that enables Apply.

#include "framework/dialogs/PropertySheet.h"
#include "framework/help/HelpTopics.h"
#include "ftp/engine/site/SiteSettings.h"

#include <functional>

namespace ftp_options {

struct OptionsServices {
  // Reads the stored options into the record (before the sheet opens).
  std::function<void(SiteSettings&)> loadOptions;
  // Stores the options of the record (the Options value and the shared suite values).
  std::function<void(const SiteSettings&)> saveOptions;
  // Restyles every open session log after the appearance changed.
  std::function<void()> refreshLogs;
};

class COptionsPage : public framework::CBasePropertyPage {
 public:
  COptionsPage(const QString& title, SiteSettings& options, const OptionsServices& services)
      : CBasePropertyPage(title), options_(options), services_(services) {
    // Each page has its place on the options page of the help, named after its tab.
    framework::SetHelpTopic(this, QStringLiteral("ftp/options.html#") + title.toLower());
  }

 protected:
  SiteSettings& Options() { return options_; }
  void SaveOptions() {
    if (services_.saveOptions) services_.saveOptions(options_);
  }
  const OptionsServices& Services() const { return services_; }
  // Connected to the controls' change signals; quiet while the page fills its controls.
  void Changed() {
    if (!filling_) SetModified(true);
  }
  bool filling_ = false;

 private:
  SiteSettings& options_;
  OptionsServices services_;
};

}  // namespace ftp_options
