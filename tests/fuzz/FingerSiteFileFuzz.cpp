// Fuzzes the finger site file reader. Whatever it accepts is a site a query can be made
// for, and writing that site back gives a file that reads to the same site.

#include "finger/site/FingerSiteFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto contents = finger::DecodeSiteFile(bytes);
  if (!contents) return 0;
  const finger::FingerSite& site = contents->site;
  if (site.host.empty() || site.port < 1 || site.port > 65535) std::abort();
  for (const std::string* text : {&site.host, &site.user}) {
    if (text->find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) std::abort();
  }
  const auto again = finger::DecodeSiteFile(finger::EncodeSiteFile(site));
  if (!again || again->site != site || again->addressOnly) std::abort();
  return 0;
}
