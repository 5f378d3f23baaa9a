/*
 * Adapts the registry's free functions to the lookup interface, copying each match into a
 * candidate and launching with the launcher it was constructed with.
 */
#include "framework/textview/RegistryHandlerLookup.h"

#include "framework/handlers/HandlerLauncher.h"
#include "framework/handlers/HandlerRegistry.h"

namespace framework {

HandlerLookupResult CRegistryHandlerLookup::FindHandlers(const std::string& word) {
  // Qualified, because the bare name would find this method instead.
  const HandlerLookup found = framework::FindHandlers(word);
  HandlerLookupResult result;
  for (const HandlerMatch& match : found.handlers) {
    result.candidates.push_back({match.identifier, match.command});
  }
  result.unambiguous = found.hasBest;
  result.capturedHost = found.capture;
  return result;
}

bool CRegistryHandlerLookup::LaunchHandler(const std::string& identifier, const std::string& word) {
  return framework::LaunchHandler(identifier, word, launcher_);
}

}  // namespace framework
