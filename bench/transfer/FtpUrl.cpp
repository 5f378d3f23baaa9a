#include "bench/transfer/FtpUrl.h"

#include <charconv>

namespace bench {
namespace {

// Gives -1 for anything but a hex digit; Unescape tests for that before it joins two digits.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes %XX escapes; refuses bytes that would end or split an FTP command line.
std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      // Both digits must lie inside the text: "%4" has size 2 and is refused at i = 0.
      if (i + 2 >= text.size()) return std::nullopt;
      int high = HexValue(text[i + 1]);
      int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      // "%2F" gives 2 * 16 + 15 = 47, the slash.
      c = static_cast<char>(high * 16 + low);
      i += 2;
    }
    // Tested after decoding, so "%0D%0A" is refused just like the raw bytes.
    if (c == '\r' || c == '\n' || c == '\0') return std::nullopt;
    out.push_back(c);
  }
  return out;
}

}  // namespace

bool SameSite(const FtpUrl& a, const FtpUrl& b) {
  return a.user == b.user && a.password == b.password && a.host == b.host && a.port == b.port &&
         a.sftp == b.sftp;
}

std::optional<FtpUrl> ParseFtpUrl(std::string_view text, std::string& error, UrlTarget target) {
  constexpr std::string_view kScheme = "ftp://";
  constexpr std::string_view kSftpScheme = "sftp://";
  const bool sftp = text.substr(0, kSftpScheme.size()) == kSftpScheme;
  if (!sftp && text.substr(0, kScheme.size()) != kScheme) {
    error = "not an ftp:// or sftp:// address";
    return std::nullopt;
  }
  text.remove_prefix(sftp ? kSftpScheme.size() : kScheme.size());
  size_t slash = text.find('/');
  std::string_view authority = text.substr(0, slash);
  // The slash itself is dropped: "h/pub/a" gives "pub/a", and "h//pub" gives "/pub".
  std::string_view path = slash == std::string_view::npos ? "" : text.substr(slash + 1);

  FtpUrl url;
  url.sftp = sftp;
  if (sftp) url.port = 22;
  // The last @ counts, so "u:p@ss@h" is user "u", password "p@ss", host "h".
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    std::string_view credentials = authority.substr(0, at);
    authority.remove_prefix(at + 1);
    size_t colon = credentials.find(':');
    auto user = Unescape(credentials.substr(0, colon));
    auto password = Unescape(colon == std::string_view::npos ? "" : credentials.substr(colon + 1));
    if (!user || !password) {
      error = "bad user name or password in the address";
      return std::nullopt;
    }
    url.user = *user;
    url.password = *password;
  }
  size_t colon = authority.rfind(':');
  if (!authority.empty() && authority.front() == '[') {
    // An IPv6 address stands in brackets, its port after them.
    const size_t close = authority.find(']');
    if (close == std::string_view::npos || (close + 1 < authority.size() && authority[close + 1] != ':')) {
      error = "bad IPv6 address in the address";
      return std::nullopt;
    }
    url.host = std::string(authority.substr(1, close - 1));
    // The colons inside the brackets are no port mark. In "[::1]:2121" the bracket closes at 4, so
    // the port's colon is at 5.
    colon = close + 1 < authority.size() ? close + 1 : std::string_view::npos;
  } else {
    url.host = std::string(authority.substr(0, colon));
  }
  if (colon != std::string_view::npos) {
    std::string_view digits = authority.substr(colon + 1);
    unsigned port = 0;
    auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // from_chars stops at the first non-digit, so the end check is what refuses "21x". The range
    // check lets the cast to uint16_t lose nothing.
    if (digits.empty() || failure != std::errc() || end != digits.data() + digits.size() ||
        port == 0 || port > 65535) {
      error = "bad port in the address";
      return std::nullopt;
    }
    url.port = static_cast<uint16_t>(port);
    url.portGiven = true;
  }
  if (url.host.empty() || url.host.find_first_of("\r\n") != std::string::npos) {
    error = "no host in the address";
    return std::nullopt;
  }
  auto decodedPath = Unescape(path);
  if (!decodedPath || (decodedPath->empty() && target == UrlTarget::File)) {
    error = decodedPath ? "no file named in the address" : "bad file name in the address";
    return std::nullopt;
  }
  url.path = *decodedPath;
  // "pub/" names the folder "pub"; "/" alone is the root.
  if (target == UrlTarget::Folder && url.path.size() > 1 && url.path.back() == '/') url.path.pop_back();
  return url;
}

}  // namespace bench
