/*
 * Decides which host names, logins and passwords may enter a site; the two checks that give a
 * reason fill `why` only when they refuse.
 */
#include "ftp/app/siteimport/SiteChecks.h"

#include <algorithm>

namespace siteimport {
namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

bool CheckHost(std::string& host, std::string& why) {
  // Done before the tests below, which refuse brackets: [::1] becomes ::1 and passes, since a
  // colon is allowed, while [] is left as it is and refused.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host.empty()) {
    why = "it names no host";
    return false;
  }
  if (host.size() > 255) {
    why = "its host name is longer than 255 characters";
    return false;
  }
  const bool unusable = std::any_of(host.begin(), host.end(), [](char c) {
    return IsControl(static_cast<unsigned char>(c)) || c == ' ' || c == '/' || c == '\\' || c == '@' || c == '[' ||
           c == ']';
  });
  if (unusable) {
    why = "its host name holds blanks or characters no host name has";
    return false;
  }
  return true;
}

bool CheckUser(const std::string& user, std::string& why) {
  if (user.size() > 255) {
    why = "its login name is longer than 255 characters";
    return false;
  }
  if (std::any_of(user.begin(), user.end(), [](char c) { return IsControl(static_cast<unsigned char>(c)); })) {
    why = "its login name holds control characters";
    return false;
  }
  return true;
}

bool IsUsableSecret(const std::string& secret) {
  // The length is given because a plain literal would end at the NUL and leave it out of the
  // search.
  return secret.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

}  // namespace siteimport
