#pragma once
// The whole contents of a file as bytes, for tests that check what was (or was not)
// written.

#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteWhole(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
