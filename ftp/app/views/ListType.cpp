/*
 * Packs the list's view mode, auto arrange flag and sort column into one integer and back, and
 * keeps it in the current user's settings.
 */
#include "ftp/app/views/ListType.h"

#include "framework/listctrl/BaseListCtrl.h"
#include "framework/settings/SettingsKey.h"

namespace {

constexpr char kSection[] = "Settings";
constexpr char kValueName[] = "ListType";

}  // namespace

// For example 13 (binary 01101) gives mode 1, auto arrange on and sort column 1. Bits above bit 4
// are ignored.
ListTypeValue DecodeListType(std::uint32_t bits) {
  ListTypeValue value;
  value.mode = static_cast<ListViewMode>(bits & 0x3);
  value.autoArrange = (bits & 0x4) != 0;
  value.sortColumn = static_cast<ListColumn>((bits >> 3) & 0x3);
  return value;
}

// The masks keep a value from spilling into its neighbour's bits. Details with auto arrange and
// column 2 gives 3 + 4 + 16 = 23.
std::uint32_t EncodeListType(const ListTypeValue& value) {
  return (static_cast<std::uint32_t>(value.mode) & 0x3) | (value.autoArrange ? 0x4u : 0u) |
         ((static_cast<std::uint32_t>(value.sortColumn) & 0x3) << 3);
}

ListTypeValue ReadListType() {
  CSettingsKey key(CSettingsKey::Root::CurrentUser);
  key.ChangeKey(kSection);
  return DecodeListType(key.ValueExists(kValueName) ? key.GetDword(kValueName) : kDefaultListType);
}

void WriteListType(const ListTypeValue& value) {
  CSettingsKey key(CSettingsKey::Root::CurrentUser);
  key.ChangeKey(kSection);
  key.SetDword(kValueName, EncodeListType(value));
}

int ListCtrlViewType(ListViewMode mode) {
  using framework::CBaseListCtrl;
  switch (mode) {
    case ListViewMode::LargeIcons: return CBaseListCtrl::kLargeIcons;
    case ListViewMode::SmallIcons: return CBaseListCtrl::kSmallIcons;
    case ListViewMode::List: return CBaseListCtrl::kList;
    // Details shares the final return with any value outside the enum.
    case ListViewMode::Details: break;
  }
  return CBaseListCtrl::kDetails;
}
