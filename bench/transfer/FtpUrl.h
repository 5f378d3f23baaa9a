#pragma once
// The few address forms the command-line harnesses take:
// ftp://[user[:password]@]host[:port]/path, with %XX escapes in user, password and path; an
// IPv6 host stands in brackets: ftp://[::1]:2121/path. sftp:// the same, for SFTP over SSH
// (port 22); its path starts in the login folder, or at the root after a second slash.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bench {

struct FtpUrl {
  std::string user;      // empty: anonymous
  std::string password;
  std::string host;
  uint16_t port = 21;
  bool portGiven = false;  // the address named the port
  bool sftp = false;       // sftp://
  std::string path;      // as the server is asked for it: no leading "/" unless given twice
};

// What the path of an address names.
enum class UrlTarget {
  File,    // a file: the path may not be empty
  Folder,  // a folder: an empty path is the folder the login starts in
};

// Empty with `error` set when the text is not such an address.
std::optional<FtpUrl> ParseFtpUrl(std::string_view text, std::string& error, UrlTarget target = UrlTarget::File);

// Both addresses reach the same site as the same user.
bool SameSite(const FtpUrl& a, const FtpUrl& b);

}  // namespace bench
