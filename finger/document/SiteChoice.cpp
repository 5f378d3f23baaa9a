/*
 * Turns the dialog's raw host, user and port into a site, or nothing if they cannot form one.
 */
#include "finger/document/SiteChoice.h"

#include "framework/text/AsciiCase.h"

#include <algorithm>

namespace finger {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), AsciiLower);
  return text;
}

}  // namespace

std::optional<FingerSite> SiteFromDialog(const std::string& host, const std::string& user, int port) {
  FingerSite site{Lower(host), port, Lower(user)};
  // If the box does not parse as an address, its text goes on to the plain host checks below.
  if (site.user.empty() && site.port == kFingerPort) {
    if (auto parsed = ParseFingerAddress(site.host)) return parsed;
  }
  const auto clean = [](const std::string& text) {
    // The explicit length 3 keeps the NUL character in the set; without it the view would end
    // before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
  };
  if (site.host.empty() || !clean(site.host) || !clean(site.user)) return std::nullopt;
  if (site.port < 1 || site.port > 65535) return std::nullopt;
  return site;
}

}  // namespace finger
