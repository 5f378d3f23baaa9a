/*
 * Reads the command line in one pass into HostOptions, then checks the back end's name, and makes
 * the back end from the result. MakeBackEnd does no check of its own: a name other than "sendfax"
 * gives the outbox.
 */
#include "faxhost/host/HostOptions.h"

namespace faxtide {

bool ParseHostOptions(const std::vector<std::string>& args, HostOptions* options,
                      std::string* error) {
  struct Valued {
    const char* name;
    std::string HostOptions::*field;
  };
  static const Valued kValued[] = {
      {"--backend", &HostOptions::backEnd},   {"--outbox", &HostOptions::outbox},
      {"--sendfax", &HostOptions::sendfax},   {"--phonebook", &HostOptions::phonebook},
      {"--pagewing", &HostOptions::wizardLibrary}, {"--print", &HostOptions::printFile},
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--wizard") {
      options->startWizard = true;
      continue;
    }
    const Valued* match = nullptr;
    for (const Valued& v : kValued)
      if (arg == v.name) match = &v;
    if (!match) {
      *error = "unknown argument " + arg;
      return false;
    }
    if (i + 1 >= args.size()) {
      *error = arg + " needs a value";
      return false;
    }
    // The next argument is taken as the value whatever it looks like: "--print --wizard" sets
    // printFile to "--wizard" and does not start the wizard. A repeated switch overwrites the
    // earlier value.
    options->*match->field = args[++i];
  }
  // Checked after the loop, so only the last --backend counts.
  if (options->backEnd != "outbox" && options->backEnd != "sendfax") {
    *error = "unknown back end " + options->backEnd;
    return false;
  }
  return true;
}

std::unique_ptr<CFaxBackEnd> MakeBackEnd(const HostOptions& options) {
  if (options.backEnd == "sendfax") return std::make_unique<CSendfaxBackEnd>(options.sendfax);
  return std::make_unique<COutboxBackEnd>(options.outbox.empty() ? COutboxBackEnd::DefaultFolder()
                                                                 : options.outbox);
}

}  // namespace faxtide
