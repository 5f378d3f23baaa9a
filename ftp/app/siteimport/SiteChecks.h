#pragma once
// The checks every imported field passes before it becomes part of a site: what a server
// address, a login and a password may hold here.

#include <string>

namespace siteimport {

// A host name or address literal (brackets around an IPv6 address are taken off); false with
// the reason when it is empty, too long, or holds blanks, control characters or separators.
bool CheckHost(std::string& host, std::string& why);
// A login name: no control characters, at most 255 bytes.
bool CheckUser(const std::string& user, std::string& why);
// A password may hold anything but what would end an FTP command.
bool IsUsableSecret(const std::string& secret);

}  // namespace siteimport
