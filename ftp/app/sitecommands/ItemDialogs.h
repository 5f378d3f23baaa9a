#pragma once
// The dialogs of the commands on remote items: Folder Name (create or change a folder),
// System Command, and the File Properties sheet with its General and Permissions pages.

#include "framework/dialogs/HelpDialog.h"
#include "framework/dialogs/PropertySheet.h"
#include "ftp/app/sitecommands/ItemPrompter.h"

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;

// A prompt above an editable drop-down of the recent entries, OK and Cancel. Used for the
// Folder Name and the System Command dialogs.
class CRecentTextDialog final : public framework::CHelpDialog {
 public:
  CRecentTextDialog(const QString& caption, const QString& prompt, const std::vector<std::string>& recent,
                    QWidget* parent = nullptr);
  std::string Text() const;
  QComboBox* Entry() const { return entry_; }

 private:
  QComboBox* entry_;
};

class CGeneralPropertiesPage final : public framework::CBasePropertyPage {
 public:
  explicit CGeneralPropertiesPage(const PropertiesRequest& request, QWidget* parent = nullptr);
};

class CPermissionsPage final : public framework::CBasePropertyPage {
 public:
  CPermissionsPage(const PermissionBits& bits, std::function<void(const PermissionBits&)> apply,
                   QWidget* parent = nullptr);
  PermissionBits Bits() const;
  QCheckBox* Box(int index) const { return boxes_[static_cast<std::size_t>(index)]; }
  bool TransferFromControls() override;
  void OnOK() override;

 private:
  PermissionBits bits_;
  std::function<void(const PermissionBits&)> apply_;
  std::array<QCheckBox*, 9> boxes_{};
  bool changed_ = false;
};

// "File Properties": the General page, and the Permissions page when the request has one.
class CItemPropertiesSheet final : public framework::CBasePropertySheet {
 public:
  explicit CItemPropertiesSheet(const PropertiesRequest& request, QWidget* parent = nullptr);
  CPermissionsPage* Permissions() const { return permissions_; }

 private:
  CPermissionsPage* permissions_ = nullptr;
};
