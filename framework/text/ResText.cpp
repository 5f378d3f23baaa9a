/*
 * Looks texts up by number in a table and fills numbered inserts into them. The overloads without
 * a table pass SuiteTexts() to the ones that take one. Formatting works on what the lookup
 * returns, so pattern and finished text are each cut by CutUtf8.
 */
#include "framework/text/ResText.h"

#include "framework/resources/SuiteTexts.h"

#include <algorithm>

namespace {

constexpr size_t kTextLimit = 1023;

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string CutUtf8(std::string_view text, size_t limit) {
  if (text.size() <= limit) return std::string(text);
  // text[end] is the first byte left out; while it is a continuation byte, the cut lies inside a
  // character. With limit 2, the bytes 61 C3 A9 are cut back to 61 alone.
  size_t end = limit;
  while (end > 0 && IsContinuationByte(text[end])) --end;
  return std::string(text.substr(0, end));
}

std::string LoadResText(ResTextTable table, int number) {
  const auto found = std::find_if(table.begin(), table.end(),
                                  [number](const ResTextEntry& e) { return e.number == number; });
  return found == table.end() ? std::string() : CutUtf8(found->text, kTextLimit);
}

std::string LoadResText(int number) { return LoadResText(SuiteTexts(), number); }

std::string FormatInserts(std::string_view pattern,
                          std::initializer_list<std::string_view> inserts) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A `%` at the very end gets '\0' here and is copied as it stands.
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (pattern[i] == '%' && next >= '1' && next <= '9') {
      const size_t index = static_cast<size_t>(next - '1');
      if (index < inserts.size()) out += *(inserts.begin() + index);
      // Only one digit is read: %10 is insert 1 followed by a 0.
      ++i;
    } else if (pattern[i] == '%' && next == '%') {
      out += '%';
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return CutUtf8(out, kTextLimit);
}

std::string FormatResText(ResTextTable table, int number,
                          std::initializer_list<std::string_view> inserts) {
  return FormatInserts(LoadResText(table, number), inserts);
}

std::string FormatResText(int number, std::initializer_list<std::string_view> inserts) {
  return FormatResText(SuiteTexts(), number, inserts);
}
