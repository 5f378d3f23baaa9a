#pragma once
// Dates and times packed into 16 bits. 0 always means "not set": no valid date or time
// packs to 0, so midnight and the first day of 1980 are ordinary values.
//
// Date: bits 15-9 years since 1980, bits 8-5 month, bits 4-0 day (day is never 0).
// Time: 1 + seconds since midnight / 2, so times have a two-second step.

#include <cstdint>

namespace faxtide {

inline constexpr int kFirstPackedYear = 1980;
inline constexpr int kLastPackedYear = 2107;

// 0 when the parts are no real calendar date between 1980 and 2107.
uint16_t PackDate(int day, int month, int year);
// False (parts untouched) for 0 or a value no date packs to.
bool UnpackDate(uint16_t packed, int* day, int* month, int* year);

// 0 when the parts are no time of day; odd seconds are rounded down.
uint16_t PackTime(int hour, int minute, int second);
bool UnpackTime(uint16_t packed, int* hour, int* minute, int* second);

}  // namespace faxtide
