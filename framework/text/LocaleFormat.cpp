/*
 * Formats values through one QLocale that the object owns. Both constructors and later refreshes
 * go through Reload, where an empty name_ stands for the system's locale.
 */
#include "framework/text/LocaleFormat.h"

#include "framework/text/ResText.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

CLocaleFormat::CLocaleFormat() { Reload(); }

CLocaleFormat::CLocaleFormat(const std::string& localeName) : name_(localeName) { Reload(); }

// Defined here, where QLocale is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
CLocaleFormat::~CLocaleFormat() = default;

void CLocaleFormat::Reload() {
  locale_ = std::make_unique<QLocale>(name_.empty() ? QLocale::system()
                                                    : QLocale(QString::fromStdString(name_)));
  // The C locale omits digit grouping unless told otherwise; sizes are grouped in every
  // locale.
  locale_->setNumberOptions(QLocale::DefaultNumberOptions);
}

std::string CLocaleFormat::Integer(std::uint64_t value) const {
  return locale_->toString(static_cast<qulonglong>(value)).toStdString();
}

std::string CLocaleFormat::Size(std::uint64_t bytes) const {
  // Rounds up without adding to `bytes` first, which could overflow near the 64-bit limit: 0 gives
  // 0, 1 and 1024 give 1, 1025 gives 2.
  const std::uint64_t kilobytes = bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0);
  return FormatResText(55, {Integer(kilobytes)});
}

std::string CLocaleFormat::DateTime(std::int64_t secondsSinceEpoch, bool utc) const {
  const QDateTime when = QDateTime::fromSecsSinceEpoch(
      secondsSinceEpoch, utc ? QTimeZone::utc() : QTimeZone::systemTimeZone());
  if (!when.isValid()) return {};
  return (locale_->toString(when.date(), QLocale::ShortFormat) + ' ' +
          locale_->toString(when.time(), QLocale::ShortFormat))
      .toStdString();
}
