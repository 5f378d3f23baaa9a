/*
 * Writes character class definitions as text and matches runs of characters against them.
 * BuildClassDefinition produces the stored form, ClassTable splits off its leading class
 * character, and MatchClass parses the remaining text anew on each call before it consumes a run.
 * The table pairs class characters and definitions by index, so both must grow together, as they
 * do in Add.
 */
#include "framework/patterns/CharacterClass.h"

#include "framework/text/AsciiCase.h"

#include <climits>

namespace framework {
namespace {

// Reads an optionally signed decimal number the way the stored definitions were written;
// no digits read as 0 and leave `pos` where it was.
long ReadDecimal(std::string_view text, std::size_t& pos) {
  std::size_t i = pos;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t firstDigit = i;
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Once the value reaches INT_MAX, further digits are ignored but still consumed, so the caller
    // finds the comma behind them.
    if (value < INT_MAX) value = value * 10 + (text[i] - '0');
  }
  if (i == firstDigit) return 0;
  pos = i;
  return negative ? -value : value;
}

// Characters compare as signed bytes, so bytes above 0x7F (the parts of UTF-8 sequences)
// fall below every printable range.
signed char AsSigned(char c) { return static_cast<signed char>(c); }

}  // namespace

std::string UpperCased(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = AsciiUpper(c);
  return result;
}

std::string BuildClassDefinition(char classChar, int minimum, int maximum,
                                 const std::vector<std::string>& sets) {
  std::string result;
  result += classChar;
  result += ',' + std::to_string(minimum) + ',' + std::to_string(maximum) + ',';
  for (const std::string& set : sets) {
    // "a-z" becomes the pair "az", while "-" and "._" take the other branch and become "--" and
    // "..__".
    if (set.size() >= 3 && set[1] == '-') {
      result += set[0];
      result += set[2];
      continue;
    }
    for (char c : set) {
      result += c;
      result += c;
    }
  }
  return result;
}

bool MatchClass(std::string_view text, std::size_t& pos, std::string_view definition) {
  const std::string upper = UpperCased(definition);
  std::size_t i = 0;
  const long minimum = ReadDecimal(upper, i);
  if (i < upper.size()) ++i;
  const long maximum = ReadDecimal(upper, i);
  if (i < upper.size()) ++i;
  // For "1,-1,AZ09--" the two numbers and their commas are now passed, which leaves "AZ09--".
  const std::string_view pairs = std::string_view(upper).substr(i);

  long count = 0;
  while (pos < text.size() && (maximum == -1 || count < maximum)) {
    const signed char c = AsSigned(text[pos]);
    bool inClass = false;
    // The p + 1 bound leaves out an unpaired last character.
    for (std::size_t p = 0; p + 1 < pairs.size(); p += 2) {
      if (AsSigned(pairs[p]) <= c && AsSigned(pairs[p + 1]) >= c) {
        inClass = true;
        break;
      }
    }
    if (!inClass) break;
    ++count;
    ++pos;
  }
  // A run that is too short still leaves pos advanced; MatchPattern undoes this for its whole
  // level.
  return count >= minimum;
}

void ClassTable::Add(char classChar, std::string definition) {
  characters += classChar;
  definitions.push_back(std::move(definition));
}

ClassTable ClassTable::FromStoredForms(const std::vector<std::string>& storedForms) {
  ClassTable table;
  for (const std::string& stored : storedForms) {
    const std::size_t comma = stored.find(',');
    if (stored.empty() || comma == std::string::npos) continue;
    table.Add(stored[0], stored.substr(comma + 1));
  }
  return table;
}

}  // namespace framework
