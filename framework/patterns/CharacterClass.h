#pragma once
// Character classes of the address pattern language. A class stands for a run of characters
// drawn from a few sets; its definition is kept as text so that it can be published to other
// programs unchanged: "minimum,maximum," followed by one pair of characters per set, each pair
// being the inclusive range from its first to its second character.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

// The stored form of one class: class character, minimum, maximum, then the pairs, e.g.
// "*,1,-1,az09--". A set written as "x-y" is the range x..y (only its first three characters
// count); any other set contributes each of its characters as a pair of its own.
std::string BuildClassDefinition(char classChar, int minimum, int maximum,
                                 const std::vector<std::string>& sets);

// Matches one greedy run of the class at `pos` and moves `pos` to where the run ended, even
// when the run was too short. `definition` is the stored form without the class character
// and its comma ("1,-1,az09--"); letters in it are taken upper-cased, as is the text.
bool MatchClass(std::string_view text, std::size_t& pos, std::string_view definition);

// The class characters of a pattern set and their definitions, in the same order.
struct ClassTable {
  std::string characters;
  std::vector<std::string> definitions;

  void Add(char classChar, std::string definition);
  // Splits stored forms ("*,1,-1,az09--") into class character and definition.
  static ClassTable FromStoredForms(const std::vector<std::string>& storedForms);
};

// ASCII upper-casing, which keeps every byte where it was so that positions found in the
// upper-cased copy cut the same characters from the original.
std::string UpperCased(std::string_view text);

}  // namespace framework
