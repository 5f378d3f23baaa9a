#pragma once
// Numbers, sizes and dates as the user's locale writes them.

#include <cstdint>
#include <memory>
#include <string>

class QLocale;

class CLocaleFormat {
 public:
  // The user's locale, or the one named (as "de_DE"; used by tests and tools).
  CLocaleFormat();
  explicit CLocaleFormat(const std::string& localeName);
  ~CLocaleFormat();
  CLocaleFormat(const CLocaleFormat&) = delete;
  CLocaleFormat& operator=(const CLocaleFormat&) = delete;

  // Reads the locale again, after the user changed the settings.
  void Reload();

  // Digits grouped as the locale groups them, no fraction.
  std::string Integer(std::uint64_t value) const;
  // Kilobytes, any started kilobyte counted, in the suite's size text.
  std::string Size(std::uint64_t bytes) const;
  // Short date, a space, time of day; in universal time when `utc` is set. A time the
  // calendar cannot hold gives an empty text.
  std::string DateTime(std::int64_t secondsSinceEpoch, bool utc) const;

 private:
  std::string name_;
  std::unique_ptr<QLocale> locale_;
};
