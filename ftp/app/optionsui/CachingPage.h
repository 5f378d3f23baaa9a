#pragma once
// The Caching page: the open site's two caching switches. They belong to the site (its
// file keeps them) and take effect as they are ticked.

#include "ftp/app/optionsui/OptionsPage.h"

class QCheckBox;

namespace ftp_options {

class CCachingPage : public COptionsPage {
 public:
  CCachingPage(SiteSettings& site, const OptionsServices& services);

  QCheckBox* SaveBox() const { return save_; }
  QCheckBox* RefreshBox() const { return refresh_; }

 protected:
  void OnInitPage() override;

 private:
  QCheckBox* save_;
  QCheckBox* refresh_;
};

}  // namespace ftp_options
