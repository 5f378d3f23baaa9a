#pragma once
// The fax program's command line: which back end sends, where the phonebook and the
// wizard library are, and an optional document printed to the fax.

#include <memory>
#include <string>
#include <vector>

#include "faxhost/backend/FaxBackEnd.h"

namespace faxtide {

struct HostOptions {
  std::string backEnd = "outbox";  // "outbox" or "sendfax"
  std::string outbox;              // empty: the default folder
  std::string sendfax = "sendfax";
  std::string phonebook;           // empty: the default file
  std::string wizardLibrary;       // empty: libPagewing.so beside the program
  std::string printFile;
  bool startWizard = false;
};

// False (and `error` set) for an unknown switch or a missing value.
bool ParseHostOptions(const std::vector<std::string>& args, HostOptions* options,
                      std::string* error);
// The back end the options name.
std::unique_ptr<CFaxBackEnd> MakeBackEnd(const HostOptions& options);

inline constexpr const char* kHostUsage =
    "usage: faxtide [--backend outbox|sendfax] [--outbox DIR] [--sendfax PROGRAM]\n"
    "               [--phonebook FILE] [--pagewing LIBRARY] [--print FILE] [--wizard]\n";

}  // namespace faxtide
