#pragma once
// The session log's look: the font of the "Message" appearance item and the palette of
// its five categories over the background. Plain C++; the window applies it.

#include "ftp/engine/site/SiteSettings.h"
#include "ftp/engine/session/LogSink.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CSettingsKey;

namespace ftp_log {

// One appearance item as stored: "face,size,colour", each field empty for its default.
struct AppearanceItem {
  std::string face;
  int size = -1;
  int64_t colour = -1;
};

AppearanceItem ParseAppearanceItem(std::string_view value);
// The item under `key` in the program key's Appearance section.
AppearanceItem ReadAppearanceItem(CSettingsKey& programKey, std::string_view key);

struct LogFont {
  std::string face;
  int points = 9;
  bool operator==(const LogFont&) const = default;
};

// The Message item's face and size with the defaults filled in.
LogFont EffectiveLogFont(const AppearanceItem& message);

// Palette entries in the order the log creates them; categories follow the background.
inline constexpr int kBackgroundEntry = 0;
std::optional<int> PaletteEntry(LogCategory category);

// The options' colours (0xRRGGBB) in palette order: background, Error, Info, Message,
// Code, Client.
std::array<uint32_t, 6> PaletteColours(const SiteSettings& options);

}  // namespace ftp_log
