#pragma once
// Colours are stored (the Options record, the appearance values) as 0x00BBGGRR and held in
// the site record as 0xRRGGBB. This is the one place that turns one into the other.

#include <cstdint>

inline constexpr std::uint32_t SwapRedAndBlue(std::uint32_t colour) {
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}
inline constexpr std::uint32_t ColourFromStored(std::uint32_t bbggrr) { return SwapRedAndBlue(bbggrr & 0xFFFFFF); }
inline constexpr std::uint32_t ColourToStored(std::uint32_t rrggbb) { return SwapRedAndBlue(rrggbb & 0xFFFFFF); }
