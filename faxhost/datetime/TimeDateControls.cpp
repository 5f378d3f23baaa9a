/*
 * Converts times and dates between typed text and number parts for two line edits. Parsing and
 * formatting are static and need no widget. Each Parse writes its results only after the checks
 * have passed, so the caller's values survive a refusal.
 */
#include "faxhost/datetime/TimeDateControls.h"

#include <QRegularExpression>
#include <cstdio>

namespace faxtide {

CTimeControl::CTimeControl(QWidget* parent) : QLineEdit(parent) {
  setProperty("windowClass", kClassName);
  setMaxLength(40);
  setPlaceholderText("HH:MM:SS");
}

std::string CTimeControl::Format(int hour, int minute, int second) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
  return text;
}

bool CTimeControl::Parse(const std::string& text, int* hour, int* minute, int* second) {
  // The minutes need two digits; the seconds and the AM or PM are optional.
  static const QRegularExpression pattern(
      R"(^\s*(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?\s*$)");
  QRegularExpressionMatch m = pattern.match(QString::fromStdString(text));
  if (!m.hasMatch()) return false;
  int h = m.captured(1).toInt(), min = m.captured(2).toInt();
  int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
  QString half = m.captured(4).toUpper();
  if (!half.isEmpty()) {
    if (h < 1 || h > 12) return false;
    // 12 AM becomes 0 and 12 PM becomes 12, while 3 PM becomes 15.
    h = h % 12 + (half == "PM" ? 12 : 0);
  }
  if (h > 23 || min > 59 || s > 59) return false;
  *hour = h;
  *minute = min;
  *second = s;
  return true;
}

CDateControl::CDateControl(QWidget* parent) : QLineEdit(parent) {
  setProperty("windowClass", kClassName);
  setMaxLength(40);
  setPlaceholderText("YYYY-MM-DD");
}

std::string CDateControl::Format(int day, int month, int year) {
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

bool CDateControl::Parse(const std::string& text, int* day, int* month, int* year) {
  static const QRegularExpression iso(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})\s*$)");
  // Month comes first here, and a year of three digits is refused.
  static const QRegularExpression us(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})\s*$)");
  QString input = QString::fromStdString(text);
  int d = 0, m = 0, y = 0;
  if (QRegularExpressionMatch match = iso.match(input); match.hasMatch()) {
    y = match.captured(1).toInt();
    m = match.captured(2).toInt();
    d = match.captured(3).toInt();
  } else if (match = us.match(input); match.hasMatch()) {
    m = match.captured(1).toInt();
    d = match.captured(2).toInt();
    y = match.captured(3).toInt();
    // So 80 becomes 1980 and 79 becomes 2079.
    if (match.captured(3).size() == 2) y += y >= 80 ? 1900 : 2000;
  } else {
    return false;
  }
  // The day is not compared with the month's length, so 2024-02-31 passes here; PackDate gives 0
  // for it.
  if (m < 1 || m > 12 || d < 1 || d > 31) return false;
  *day = d;
  *month = m;
  *year = y;
  return true;
}

}  // namespace faxtide
