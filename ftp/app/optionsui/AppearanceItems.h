#pragma once
// The six appearance items of the session log as the Options sheet edits them: one face
// and size shared by the five text items, a colour each, and the Background's colour.
// Plain C++; stored in the program key's Appearance section as "face,size,colour" with
// the colour in the stored 0x00BBGGRR form.

#include "ftp/app/log/LogAppearance.h"
#include "ftp/engine/site/SiteSettings.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CSettingsKey;

namespace ftp_options {

inline constexpr int kAppearanceItemCount = 6;
inline constexpr int kBackgroundItem = 5;
inline constexpr int kSmallestSize = 6;
inline constexpr int kLargestSize = 24;

struct AppearanceItemInfo {
  std::string_view key;
  int nameText;  // the display name's text number
  LogColour colour;
};

// In the order the item list shows them: Code, Message, Error, Client, Info, Background.
const std::array<AppearanceItemInfo, kAppearanceItemCount>& AppearanceItemTable();

// The item defaults: Courier New at 9 points for the text items, and the colours of the
// options record (0xRRGGBB) the first time the sheet opens in this run.
struct AppearanceDefaults {
  std::array<uint32_t, kAppearanceItemCount> colours{};
};
AppearanceDefaults DefaultsFromOptions(const SiteSettings& options);
// Fixed by the first call of the run; later calls return the same defaults.
const AppearanceDefaults& RunDefaults(const SiteSettings& options);

class AppearanceState {
 public:
  explicit AppearanceState(const AppearanceDefaults& defaults) : defaults_(defaults) {}

  // Reads the six items from the program key (a missing one reads as ",-1,-1").
  void Read(CSettingsKey& programKey);
  // Writes the six items; an item at its default writes empty fields.
  void Write(CSettingsKey& programKey) const;
  // The stored value of item `index`.
  std::string StoredValue(int index) const;

  bool IsTextItem(int index) const { return index != kBackgroundItem; }
  std::string EffectiveFace(int index) const;  // empty for the Background
  int EffectiveSize(int index) const;           // -1 for the Background
  uint32_t EffectiveColour(int index) const;    // 0xRRGGBB

  // A face or size chosen for any item applies to all five text items.
  void SetTextFace(const std::string& face);
  void SetTextSize(int points);
  void SetColour(int index, uint32_t rgb);
  // Every item back to its default face, size and colour.
  void Reset();

  // The effective colours into the options record.
  void CopyColoursInto(SiteSettings& options) const;

 private:
  AppearanceDefaults defaults_;
  std::array<ftp_log::AppearanceItem, kAppearanceItemCount> items_{};
};

enum class TypedSize { Taken, Incomplete, TooSmall, TooLarge };
// A size being typed: below 6 it may still grow (refused, left as typed), above 24 it is
// refused and replaced by the current size, and text that is no number is left alone.
TypedSize CheckTypedSize(std::string_view text, int* points);

}  // namespace ftp_options
