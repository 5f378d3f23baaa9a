/*
 * Converts between byte counts and text: decimal digits from a listing are read into a number, and
 * numbers are written as grouped kilobytes.
 */
#include "ftp/engine/listing/SizeText.h"

#include <clocale>
#include <limits>

std::string FormatSizeText(std::int64_t bytes, std::string_view thousandsSeparator) {
  if (bytes < 0) bytes = 0;
  // Written as a quotient plus a carry so that the largest sizes cannot overflow.
  const std::uint64_t kilobytes =
      static_cast<std::uint64_t>(bytes) / 1024 + (static_cast<std::uint64_t>(bytes) % 1024 != 0);
  const std::string digits = std::to_string(kilobytes);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 * thousandsSeparator.size() + 2);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes where a multiple of three digits remains: "1205633" gets one before index 1
    // and index 4.
    if (i != 0 && (digits.size() - i) % 3 == 0) out += thousandsSeparator;
    out += digits[i];
  }
  out += "KB";
  return out;
}

std::string LocaleThousandsSeparator() {
  const std::lconv* conventions = std::localeconv();
  return conventions && conventions->thousands_sep ? conventions->thousands_sep : "";
}

std::int64_t ParseDecimalPrefix(std::string_view text) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    const int digit = c - '0';
    // Tested before multiplying, so the product cannot overflow; one digit too many yields the
    // maximum at once.
    if (value > (kMax - digit) / 10) return kMax;
    value = value * 10 + digit;
  }
  return value;
}
