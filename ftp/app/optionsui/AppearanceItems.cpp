/*
 * Holds the log's appearance while it is edited, as overrides on top of defaults: an empty face or
 * a -1 means that the default applies. Reading fills the overrides from the settings key, the
 * setters change them in memory, and the Effective functions resolve them for display. Writing
 * stores the overrides themselves, so an item left at its default stays that way in storage.
 * Colours change byte order only on the way in and out of storage.
 */
#include "ftp/app/optionsui/AppearanceItems.h"

#include "framework/settings/SettingsKey.h"
#include "ftp/app/options/StoredColour.h"

#include <charconv>

namespace ftp_options {
namespace {

constexpr std::string_view kDefaultFace = "Courier New";
constexpr int kDefaultSize = 9;

}  // namespace

const std::array<AppearanceItemInfo, kAppearanceItemCount>& AppearanceItemTable() {
  // Rows are addressed by index throughout, and the Background must stay at kBackgroundItem, since
  // text items are told apart by index alone.
  static const std::array<AppearanceItemInfo, kAppearanceItemCount> table = {{
      {"Code", 1046, LogColour::Code},
      {"Message", 1045, LogColour::Message},
      {"Error", 1047, LogColour::Error},
      {"Client", 1048, LogColour::Client},
      {"Info", 1049, LogColour::Info},
      {"Background", 1050, LogColour::Background},
  }};
  return table;
}

AppearanceDefaults DefaultsFromOptions(const SiteSettings& options) {
  AppearanceDefaults defaults;
  for (int i = 0; i < kAppearanceItemCount; ++i) {
    defaults.colours[i] = options.Colour(AppearanceItemTable()[i].colour);
  }
  return defaults;
}

const AppearanceDefaults& RunDefaults(const SiteSettings& options) {
  // The static is initialised once, so later arguments are ignored. Saving puts the effective
  // colours into the options, and defaults taken from them again would make Reset return to the
  // user's last choice.
  static const AppearanceDefaults defaults = DefaultsFromOptions(options);
  return defaults;
}

void AppearanceState::Read(CSettingsKey& programKey) {
  for (int i = 0; i < kAppearanceItemCount; ++i) {
    items_[i] = ftp_log::ReadAppearanceItem(programKey, AppearanceItemTable()[i].key);
    // A negative colour means none is stored and must not be converted; 0 is a real colour, black.
    if (items_[i].colour >= 0) items_[i].colour = ColourFromStored(static_cast<uint32_t>(items_[i].colour));
    if (!IsTextItem(i)) {
      items_[i].face.clear();
      items_[i].size = -1;
    }
  }
}

// The colour is written in decimal. Red, held as 0xFF0000, with Courier New at 10 points gives
// "Courier New,10,255"; an item without overrides gives ",,".
std::string AppearanceState::StoredValue(int index) const {
  const ftp_log::AppearanceItem& item = items_[index];
  std::string value = item.face + ",";
  if (item.size != -1) value += std::to_string(item.size);
  value += ",";
  if (item.colour != -1) value += std::to_string(ColourToStored(static_cast<uint32_t>(item.colour)));
  return value;
}

void AppearanceState::Write(CSettingsKey& programKey) const {
  programKey.ChangeKey("\\Appearance");
  for (int i = 0; i < kAppearanceItemCount; ++i) {
    programKey.SetString(AppearanceItemTable()[i].key, StoredValue(i));
  }
  // The key belongs to the caller, so it is not left in the Appearance section.
  programKey.ChangeKey("\\");
}

std::string AppearanceState::EffectiveFace(int index) const {
  if (!IsTextItem(index)) return {};
  return items_[index].face.empty() ? std::string(kDefaultFace) : items_[index].face;
}

int AppearanceState::EffectiveSize(int index) const {
  if (!IsTextItem(index)) return -1;
  return items_[index].size == -1 ? kDefaultSize : items_[index].size;
}

uint32_t AppearanceState::EffectiveColour(int index) const {
  const int64_t colour = items_[index].colour;
  return colour == -1 ? defaults_.colours[index] : static_cast<uint32_t>(colour);
}

void AppearanceState::SetTextFace(const std::string& face) {
  for (int i = 0; i < kAppearanceItemCount; ++i) {
    if (IsTextItem(i)) items_[i].face = face;
  }
}

void AppearanceState::SetTextSize(int points) {
  for (int i = 0; i < kAppearanceItemCount; ++i) {
    if (IsTextItem(i)) items_[i].size = points;
  }
}

void AppearanceState::SetColour(int index, uint32_t rgb) {
  // The mask keeps the value within 24 bits, so a chosen colour can't be mistaken for the -1 that
  // means default.
  if (index >= 0 && index < kAppearanceItemCount) items_[index].colour = rgb & 0xFFFFFF;
}

void AppearanceState::Reset() {
  for (ftp_log::AppearanceItem& item : items_) item = {};
}

void AppearanceState::CopyColoursInto(SiteSettings& options) const {
  for (int i = 0; i < kAppearanceItemCount; ++i) {
    // The options index colours by LogColour, not by row, so the table translates between them.
    options.logColours[static_cast<int>(AppearanceItemTable()[i].colour)] = EffectiveColour(i);
  }
}

// The whole text must be a number: "12" is taken, "1" is too small, "30" too large, while "12a" or
// a number that overflows int counts as incomplete. The output is set only for a size that is
// taken.
TypedSize CheckTypedSize(std::string_view text, int* points) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return TypedSize::Incomplete;
  }
  if (value < kSmallestSize) return TypedSize::TooSmall;
  if (value > kLargestSize) return TypedSize::TooLarge;
  *points = value;
  return TypedSize::Taken;
}

}  // namespace ftp_options
