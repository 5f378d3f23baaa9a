#pragma once
// A ClamAV signature database of the tests' own, made from the EICAR test string, so that
// no real virus and no system database is needed.

#include "tests/support/FileBytes.h"

#include <string>

namespace testing_support {

// The signature's name as ClamAV reports it (it may add a suffix).
inline constexpr const char* kTestVirusName = "Velmora.Test.Eicar";

// Assembled at run time so that no file of the tests is what a scanner flags.
inline std::string EicarTestString() {
  return std::string("X5O!P%@AP[4\\PZX54(P^)7CC)7}$") + "EICAR-STANDARD-ANTIVIRUS-TEST-FILE!" + "$H+H*";
}

// Writes the database into `folder`, which must exist.
inline void WriteTestVirusDatabase(const std::string& folder) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : EicarTestString()) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  WriteWhole(folder + "/test.ndb", std::string(kTestVirusName) + ":0:*:" + hex + "\n");
}

}  // namespace testing_support
