#pragma once
// Sizes are shown in whole kilobytes, rounded up, with the user's thousands separator.

#include <cstdint>
#include <string>
#include <string_view>

// 0 -> "0KB", 1..1024 -> "1KB", 1025 -> "2KB", 1234567890 -> "1,205,633KB" with ",".
std::string FormatSizeText(std::int64_t bytes, std::string_view thousandsSeparator);

// The thousands separator of the current C locale (empty in the "C" locale).
std::string LocaleThousandsSeparator();

// Reads the leading decimal digits of `text`; saturates instead of overflowing.
std::int64_t ParseDecimalPrefix(std::string_view text);
