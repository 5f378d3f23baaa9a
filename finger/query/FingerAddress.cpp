/*
 * Turns the written forms of a finger address into a FingerSite and back. ParseFingerAddress
 * strips the wrapping from both ends, splits at the slash, the colon and the at sign in that
 * order, and percent-decodes the parts last. FingerAddressOf encodes them again, and DisplayNameOf
 * gives the plain form for people to read.
 */
#include "finger/query/FingerAddress.h"

#include "framework/text/AsciiCase.h"
#include "framework/text/TextHelpers.h"

#include <cctype>

namespace finger {
namespace {

// The number formed by the leading digits after blanks and a sign; 0 without digits.
// Values beyond the port range saturate so that they are refused rather than wrapped.
long PortNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Capping after each digit keeps the value from overflowing: "700000" reaches 70000, is cut to
    // 65536, and is cut to that again after the last digit. The port check then refuses it.
    if (value > 65536) value = 65536;
  }
  return negative ? -value : value;
}

// A finger request is one line: these would end it early or split it.
bool CarriesLineBreak(std::string_view text) {
  // The length of 3 is needed to have the NUL searched for; without it the set would end before
  // it.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

std::optional<FingerSite> ParseFingerAddress(std::string_view rest) {
  FingerSite site;
  std::string_view user;
  if (!rest.empty() && rest.front() == '<') rest.remove_prefix(1);
  if (!rest.empty() && rest.back() == '>') rest.remove_suffix(1);
  if (StartsWithNoCase(rest, "url:")) rest.remove_prefix(4);
  if (StartsWithNoCase(rest, "finger://")) rest.remove_prefix(9);
  if (!rest.empty() && rest.front() == '@') rest.remove_prefix(1);
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  // Splitting at the slash first keeps a colon or at sign in the user part from being read as part
  // of the host.
  if (const size_t slash = rest.find('/'); slash != std::string_view::npos) {
    user = rest.substr(slash + 1);
    rest = rest.substr(0, slash);
  }
  if (const size_t colon = rest.find(':'); colon != std::string_view::npos) {
    const std::string_view portText = rest.substr(colon + 1);
    const long port = portText.empty() ? kFingerPort : PortNumber(UrlUnescape(portText));
    if (port < 1 || port > 65535) return std::nullopt;
    site.port = static_cast<int>(port);
    rest = rest.substr(0, colon);
  }
  if (const size_t at = rest.find('@'); at != std::string_view::npos) {
    // A user before the host replaces one after the slash: "jo@host/al" asks for jo.
    user = rest.substr(0, at);
    rest = rest.substr(at + 1);
  }
  if (rest.empty()) return std::nullopt;
  // Decoded only after the splitting, so an encoded slash or at sign stays inside its part; the
  // line break check has to follow, to see encoded ones too.
  site.host = UrlUnescape(rest);
  site.user = UrlUnescape(user);
  if (site.host.empty() || CarriesLineBreak(site.host) || CarriesLineBreak(site.user))
    return std::nullopt;
  return site;
}

std::string FingerAddressOf(const FingerSite& site) {
  std::string address = "finger://" + UrlEscape(site.host);
  if (site.port != kFingerPort) address += ":" + std::to_string(site.port);
  if (!site.user.empty()) address += "/" + UrlEscape(site.user);
  return address;
}

std::string DisplayNameOf(const FingerSite& site) {
  if (site.host.empty()) return {};
  return site.user.empty() ? site.host : site.user + "@" + site.host;
}

}  // namespace finger
