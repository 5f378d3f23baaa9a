#pragma once
// Where the engine writes its session log. Each write goes out in the category selected
// last; the log window gives each category its own colour.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

enum class LogCategory : int {
  Error = 0,    // "Server Error Message"
  Info = 1,     // "General Information"
  Message = 2,  // "Server Message"
  Code = 3,     // "Server Code"
  Client = 4,   // "Client Command"
};

// The setting name of a category ("Error", "Info", "Message", "Code", "Client").
std::string_view LogCategorySettingName(LogCategory category);
// The label the log options show for a category ("Server Error Message", ...).
std::string_view LogCategoryLabel(LogCategory category);

// Fills a message text: "%s" takes the next argument, "%1" to "%9" the numbered one. The
// result is cut to the log's line area of 100 characters.
std::string FormatLogText(std::string_view format, std::initializer_list<std::string_view> args);

class CLogSink {
 public:
  virtual ~CLogSink() = default;

  // Writes the filled message text followed by "\r\n".
  virtual void LogFormat(std::string_view format, std::initializer_list<std::string_view> args);
  virtual void LogWrite(std::string_view text) = 0;
  // Writes the text, the number in decimal and "\r\n".
  virtual void LogInt(std::string_view text, int32_t value);
  virtual void LogLong(std::string_view text, int64_t value);
  virtual void LogCategory(::LogCategory category) = 0;
};

// The sink an engine has before its owner installs one: it drops everything.
class CNullLogSink final : public CLogSink {
 public:
  void LogWrite(std::string_view) override {}
  void LogCategory(::LogCategory) override {}
};
