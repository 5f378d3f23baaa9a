#pragma once
// The Notification page: how a finished transfer is announced, and whether the host's
// listing is refreshed after commands that change it.

#include "ftp/app/optionsui/OptionsPage.h"

class QCheckBox;
class QRadioButton;

namespace ftp_options {

class CNotificationPage : public COptionsPage {
 public:
  CNotificationPage(SiteSettings& options, const OptionsServices& services);

  QCheckBox* FlashBox() const { return flash_; }
  QCheckBox* RestoreBox() const { return restore_; }
  QCheckBox* SoundBox() const { return sound_; }
  QCheckBox* RefreshBox() const { return refresh_; }
  QRadioButton* EachButton() const { return each_; }
  QRadioButton* AllButton() const { return all_; }

 protected:
  void OnInitPage() override;
  void OnOK() override;

 private:
  QCheckBox* flash_;
  QCheckBox* restore_;
  QCheckBox* sound_;
  QCheckBox* refresh_;
  QRadioButton* each_;
  QRadioButton* all_;
};

}  // namespace ftp_options
