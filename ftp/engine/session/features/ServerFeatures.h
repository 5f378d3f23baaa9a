#pragma once
// What a server said it can do in its answer to FEAT: one feature per line, each line
// starting with a blank, a name and an optional parameter ("MLST type*;size*;modify*;").

#include <map>
#include <string>
#include <string_view>

struct ServerFeatures {
  // Upper-case feature name -> its parameter text (may be empty).
  std::map<std::string, std::string> entries;

  bool Has(std::string_view name) const { return entries.count(std::string(name)) != 0; }
  // The parameter of a feature, or empty.
  std::string Parameter(std::string_view name) const;
  void Clear();
};

// Takes one line of the FEAT reply; lines that carry no feature (the first and the last,
// with their code) change nothing.
void AddFeatureLine(ServerFeatures& features, std::string_view line);
