#pragma once
// The file list's remembered look, one integer in the program's settings (Settings,
// "ListType"): bits 0-1 the view mode, bit 2 auto arrange, bits 3-4 the sort column.

#include "ftp/app/model/FileList.h"

#include <cstdint>

// The modes in the order of the setting's low bits and of the View menu's items.
enum class ListViewMode : int { LargeIcons = 0, SmallIcons = 1, List = 2, Details = 3 };

struct ListTypeValue {
  ListViewMode mode = ListViewMode::Details;
  bool autoArrange = false;
  ListColumn sortColumn = ListColumn::Name;

  bool operator==(const ListTypeValue&) const = default;
};

inline constexpr std::uint32_t kDefaultListType = 3;

ListTypeValue DecodeListType(std::uint32_t bits);
std::uint32_t EncodeListType(const ListTypeValue& value);

// The setting as stored, or the default when there is none.
ListTypeValue ReadListType();
void WriteListType(const ListTypeValue& value);

// The shared list control's view type for a mode.
int ListCtrlViewType(ListViewMode mode);
