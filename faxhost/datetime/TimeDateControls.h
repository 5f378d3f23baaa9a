#pragma once
// The fax program's time and date entry fields. Each has a format function (parts to
// text) and a parse function (text to parts) that the dialogs using them call.
//
// Times read "HH:MM:SS" (24 hours); "H:MM", "H:MM:SS" and a trailing "AM"/"PM" are
// accepted. Dates read "YYYY-MM-DD"; "M/D/YYYY" and "M/D/YY" (80-99 as 19xx) are accepted.

#include <QLineEdit>
#include <string>

namespace faxtide {

class CTimeControl : public QLineEdit {
 public:
  static constexpr const char* kClassName = "FaxtidetbTime";
  explicit CTimeControl(QWidget* parent = nullptr);

  static std::string Format(int hour, int minute, int second);
  static bool Parse(const std::string& text, int* hour, int* minute, int* second);
};

class CDateControl : public QLineEdit {
 public:
  static constexpr const char* kClassName = "FaxtidetbDate";
  explicit CDateControl(QWidget* parent = nullptr);

  static std::string Format(int day, int month, int year);
  // The year is given as typed (after widening a two-digit one); callers apply their own
  // floor.
  static bool Parse(const std::string& text, int* day, int* month, int* year);
};

}  // namespace faxtide
