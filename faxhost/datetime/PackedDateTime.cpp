/*
 * Packs calendar dates and times of day into 16-bit values and back, with one check, IsDate,
 * guarding both directions for dates.
 */
#include "faxhost/datetime/PackedDateTime.h"

namespace faxtide {
namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, as it indexes the table; IsDate tests it first.
int DaysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsDate(int day, int month, int year) {
  return year >= kFirstPackedYear && year <= kLastPackedYear && month >= 1 && month <= 12 &&
         day >= 1 && day <= DaysInMonth(month, year);
}

constexpr int kSecondsPerDay = 24 * 60 * 60;

}  // namespace

uint16_t PackDate(int day, int month, int year) {
  if (!IsDate(day, month, year)) return 0;
  // 5 March 2024 gives 44 << 9 | 3 << 5 | 5, which is 22629.
  return static_cast<uint16_t>(((year - kFirstPackedYear) << 9) | (month << 5) | day);
}

bool UnpackDate(uint16_t packed, int* day, int* month, int* year) {
  int d = packed & 0x1F, m = (packed >> 5) & 0x0F, y = kFirstPackedYear + (packed >> 9);
  if (!IsDate(d, m, y)) return false;
  *day = d;
  *month = m;
  *year = y;
  return true;
}

uint16_t PackTime(int hour, int minute, int second) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return 0;
  return static_cast<uint16_t>(1 + (hour * 3600 + minute * 60 + second) / 2);
}

bool UnpackTime(uint16_t packed, int* hour, int* minute, int* second) {
  // The largest valid value, 43200, stands for 23:59:58; the 1 added in PackTime keeps midnight
  // off 0.
  if (packed == 0 || packed > kSecondsPerDay / 2) return false;
  int seconds = (packed - 1) * 2;
  *hour = seconds / 3600;
  *minute = seconds / 60 % 60;
  *second = seconds % 60;
  return true;
}

}  // namespace faxtide
