/*
 * Maps log categories to their setting names and labels, and builds complete log lines that go out
 * through the sink's own LogWrite. LogFormat fills its text with FormatLogText first, while LogInt
 * and LogLong append the number directly.
 */
#include "ftp/engine/session/LogSink.h"

#include <vector>

namespace {
constexpr size_t kLineArea = 100;
}

std::string_view LogCategorySettingName(LogCategory category) {
  switch (category) {
    case LogCategory::Error: return "Error";
    case LogCategory::Info: return "Info";
    case LogCategory::Message: return "Message";
    case LogCategory::Code: return "Code";
    case LogCategory::Client: return "Client";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "Info";
}

std::string_view LogCategoryLabel(LogCategory category) {
  switch (category) {
    case LogCategory::Error: return "Server Error Message";
    case LogCategory::Info: return "General Information";
    case LogCategory::Message: return "Server Message";
    case LogCategory::Code: return "Server Code";
    case LogCategory::Client: return "Client Command";
  }
  return "General Information";
}

// `next` counts only "%s", so numbered placeholders do not move it: "%2 %s" with "a" and "b" gives
// "b a". A placeholder without an argument disappears.
std::string FormatLogText(std::string_view format, std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> values(args);
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c != '%' || i + 1 == format.size()) {
      out += c;
      continue;
    }
    const char placeholder = format[i + 1];
    if (placeholder == 's') {
      if (next < values.size()) out += values[next];
      ++next;
      ++i;
    } else if (placeholder >= '1' && placeholder <= '9') {
      const size_t index = static_cast<size_t>(placeholder - '1');
      if (index < values.size()) out += values[index];
      ++i;
    } else if (placeholder == '%') {
      out += '%';
      ++i;
    } else {
      // The percent sign stays, and the next round copies the character after it.
      out += c;
    }
  }
  if (out.size() > kLineArea) out.resize(kLineArea);
  return out;
}

void CLogSink::LogFormat(std::string_view format, std::initializer_list<std::string_view> args) {
  // The line end is added after the cut, so even a shortened text keeps it; the longest output is
  // 102 characters.
  LogWrite(FormatLogText(format, args) + "\r\n");
}

void CLogSink::LogInt(std::string_view text, int32_t value) {
  LogWrite(std::string(text) + std::to_string(value) + "\r\n");
}

void CLogSink::LogLong(std::string_view text, int64_t value) {
  LogWrite(std::string(text) + std::to_string(value) + "\r\n");
}
