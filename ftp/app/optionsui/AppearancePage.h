#pragma once
// The Appearance page: the session log's face and size (one for all text items), the
// colour of each item, Reset, and a preview in which a click picks the item under it.
// OK and Apply store the items, copy their colours into the options and restyle every
// open session log at once.

#include "ftp/app/optionsui/AppearanceItems.h"
#include "ftp/app/optionsui/OptionsPage.h"

class QComboBox;
class QListWidget;
class QPushButton;

namespace ftp_options {

class CAppearancePreview;
class CColourButton;
class CColourPalette;

class CAppearancePage : public COptionsPage {
 public:
  CAppearancePage(SiteSettings& options, const OptionsServices& services);

  QListWidget* ItemList() const { return items_; }
  QComboBox* FaceList() const { return faces_; }
  QComboBox* SizeList() const { return sizes_; }
  CColourButton* ColourButton() const { return colour_; }
  QPushButton* ResetButton() const { return reset_; }
  CAppearancePreview* Preview() const { return preview_; }
  const AppearanceState& State() const { return state_; }
  // The palette while it is open.
  CColourPalette* OpenPalette() const { return palette_; }

  void SelectItem(int index);
  void ChooseColour(uint32_t rgb);

 protected:
  void OnInitPage() override;
  void OnOK() override;

 private:
  int Current() const;
  void ShowItem();
  void FaceChosen(int index);
  void SizeTyped(const QString& text);
  void OpenColourPalette();

  AppearanceState state_;
  QListWidget* items_;
  QComboBox* faces_;
  QComboBox* sizes_;
  CColourButton* colour_;
  QPushButton* reset_;
  CAppearancePreview* preview_;
  CColourPalette* palette_ = nullptr;
};

}  // namespace ftp_options
