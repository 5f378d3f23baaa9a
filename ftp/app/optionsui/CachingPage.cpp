/*
 * Shows two switches of the site and writes each one into the site record the moment it is
 * toggled, so this page has no OnOK of its own.
 */
#include "ftp/app/optionsui/CachingPage.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace ftp_options {

CCachingPage::CCachingPage(SiteSettings& site, const OptionsServices& services)
    : COptionsPage(tr("Caching"), site, services) {
  save_ = new QCheckBox(tr("&Save directory information"), this);
  refresh_ = new QCheckBox(tr("Automatically &refresh dirty folders"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(save_);
  layout->addWidget(refresh_);
  layout->addStretch(1);
  Help().SetHelp({
      {save_, tr("Keeps the folders already listed in the site file, so that they show at "
                 "once the next time.")},
      {refresh_, tr("Lists a folder again when it is opened after a change made it out of "
                    "date.")},
  });
  connect(save_, &QCheckBox::toggled, this, [this](bool on) {
    // setChecked also emits toggled; filling_ marks those signals as loading, not as the user's
    // edit.
    if (!filling_) Options().saveDirectoryInformation = on;
  });
  connect(refresh_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) Options().autoRefreshDirtyFolders = on;
  });
}

void CCachingPage::OnInitPage() {
  // Both boxes are set from the record inside this bracket, so filling the page writes nothing
  // back.
  filling_ = true;
  save_->setChecked(Options().saveDirectoryInformation);
  refresh_->setChecked(Options().autoRefreshDirtyFolders);
  filling_ = false;
}

}  // namespace ftp_options
