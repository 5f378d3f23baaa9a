#pragma once
// The addresses one program handles: its character classes, its handler commands, its
// patterns (each belonging to the command declared last before it) and its URL schemes.
// The entries are kept in the text forms in which they are published to other programs.

#include "framework/patterns/CharacterClass.h"

#include <string>
#include <string_view>
#include <vector>

namespace framework {

class CPatternSet {
 public:
  // Appends the stored form of a class, e.g. "*,1,-1,az09--".
  void DefineClass(char classChar, int minimum, int maximum,
                   const std::vector<std::string>& sets);
  // Appends the label of a handler command, such as "Browse FTP Site".
  void AddCommand(std::string label);
  // Appends "<command>,[P<pos>,<len>:]<priority>,<pattern>" for the last command added. The
  // mark names the sub-pattern whose text is captured; it is located at its first occurrence.
  // Refused (false, nothing added) before any command exists or when the mark is not part of
  // the pattern.
  bool AddPattern(int priority, std::string_view pattern, std::string_view mark = {});
  void AddScheme(std::string scheme);

  const std::vector<std::string>& Commands() const { return commands_; }
  const std::vector<std::string>& Patterns() const { return patterns_; }
  const std::vector<std::string>& Classes() const { return classes_; }
  const std::vector<std::string>& Schemes() const { return schemes_; }

  ClassTable ClassesForMatching() const { return ClassTable::FromStoredForms(classes_); }

 private:
  std::vector<std::string> commands_;
  std::vector<std::string> patterns_;
  std::vector<std::string> classes_;
  std::vector<std::string> schemes_;
};

}  // namespace framework
