/*
 * Turns stored appearance text and the site options into the log's font and colours.
 * ReadAppearanceItem fetches the text and parses it, and EffectiveLogFont then fills in defaults.
 * PaletteEntry and PaletteColours share one numbering and must change together.
 */
#include "ftp/app/log/LogAppearance.h"

#include "framework/settings/SettingsKey.h"

#include <charconv>

namespace ftp_log {
namespace {

// The whole text must be a number: "12pt", an empty field or an overflowing value gives the
// fallback.
template <typename Number>
Number ParseNumber(std::string_view text, Number fallback) {
  Number value = fallback;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return fallback;
  return value;
}

}  // namespace

// "Courier,10,255" gives face Courier, size 10 and colour 255. Fields left out stay at -1, and a
// further comma makes the colour unreadable, so it becomes -1 too.
AppearanceItem ParseAppearanceItem(std::string_view value) {
  AppearanceItem item;
  const size_t first = value.find(',');
  item.face = std::string(value.substr(0, first));
  if (first == std::string_view::npos) return item;
  const std::string_view rest = value.substr(first + 1);
  const size_t second = rest.find(',');
  item.size = ParseNumber(rest.substr(0, second), -1);
  if (second == std::string_view::npos) return item;
  const int64_t colour = ParseNumber<int64_t>(rest.substr(second + 1), -1);
  item.colour = colour >= 0 && colour <= 0xFFFFFF ? colour : -1;
  return item;
}

AppearanceItem ReadAppearanceItem(CSettingsKey& programKey, std::string_view key) {
  programKey.ChangeKey("\\Appearance");
  const bool stored = programKey.ValueExists(key);
  const std::string value = stored ? programKey.GetString(key) : std::string(",-1,-1");
  // The key is left at the root, whichever section it stood at before the call.
  programKey.ChangeKey("\\");
  return ParseAppearanceItem(value);
}

LogFont EffectiveLogFont(const AppearanceItem& message) {
  LogFont font;
  font.face = message.face.empty() ? "Courier New" : message.face;
  // A size no font can have (a damaged value) falls back like an empty one.
  font.points = message.size >= 1 && message.size <= 96 ? message.size : 9;
  return font;
}

std::optional<int> PaletteEntry(LogCategory category) {
  switch (category) {
    case LogCategory::Error: return 1;
    case LogCategory::Info: return 2;
    case LogCategory::Message: return 3;
    case LogCategory::Code: return 4;
    case LogCategory::Client: return 5;
  }
  return std::nullopt;
}

// A colour's index here is the number PaletteEntry returns for its category, with the background
// at 0.
std::array<uint32_t, 6> PaletteColours(const SiteSettings& options) {
  return {options.Colour(LogColour::Background), options.Colour(LogColour::Error),
          options.Colour(LogColour::Info),       options.Colour(LogColour::Message),
          options.Colour(LogColour::Code),       options.Colour(LogColour::Client)};
}

}  // namespace ftp_log
