#include "ftp/app/address/FtpAddress.h"

#include "framework/text/AsciiCase.h"
#include "framework/text/TextHelpers.h"

#include <algorithm>
#include <initializer_list>

namespace ftp {
namespace {

constexpr auto npos = std::string_view::npos;

bool HasLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != npos;
}

// A part whose decoded form could smuggle a line break or a NUL into a command or a file
// name makes the whole text something other than an address.
bool AnyUnsafeWhenDecoded(std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts) {
    if (HasLineBreakOrNul(UrlUnescape(part))) return true;
  }
  return false;
}

// The leading decimal number of a port text; nothing when it has none or is no valid port.
std::optional<int> ReadPort(std::string_view text) {
  long value = 0;
  std::size_t digits = 0;
  for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
    value = value * 10 + (text[digits] - '0');
    if (value > 65535) return std::nullopt;
  }
  if (digits == 0 || value < 1) return std::nullopt;
  return static_cast<int>(value);
}

std::string_view Before(std::string_view text, std::size_t pos) {
  return pos == npos ? text : text.substr(0, pos);
}

// Takes "user[:password]@" off the front of `rest`. The login can only come before the path:
// an at-sign further on belongs to a file name. False when an at-sign follows the last dot,
// which no login of a host name does.
bool TakeLogin(std::string_view& rest, AddressFields& result) {
  const std::string_view beforePath = Before(rest, rest.find('/'));
  const std::size_t at = beforePath.rfind('@');
  result.anonymous = true;
  if (at == npos) return true;
  const std::size_t dot = beforePath.rfind('.');
  if (dot != npos && dot < at) return false;
  const std::string_view login = rest.substr(0, at);
  rest.remove_prefix(at + 1);
  result.anonymous = false;
  if (const std::size_t colon = login.find(':'); colon != npos) {
    result.user = std::string(login.substr(0, colon));
    result.password = std::string(login.substr(colon + 1));
  } else {
    result.user = std::string(login);
  }
  return true;
}

// Cuts the path into folder segments; its last segment names a file or one more folder.
AddressKind TakePath(std::string_view path, char givenType, AddressFields& result) {
  const bool needsFile = givenType == 'a' || givenType == 'i';
  result.folder.clear();
  for (std::size_t cut = path.find('/'); cut != npos; cut = path.find('/')) {
    result.folder.append(path.substr(0, cut)).append("/");
    path.remove_prefix(cut + 1);
  }
  if (path.empty()) return needsFile ? AddressKind::NotAddress : AddressKind::SiteOrFolder;
  if (needsFile || (path.find('.') != npos && givenType != 'd')) {
    result.fileName = std::string(path);
    return AddressKind::File;
  }
  result.folder.append(path).append("/");
  return AddressKind::SiteOrFolder;
}

}  // namespace

AddressKind SplitAddress(std::string_view text, AddressFields& fields) {
  AddressFields result = fields;
  std::string_view rest = text;
  if (!rest.empty() && rest.back() == '>') rest.remove_suffix(1);
  if (const std::size_t scheme = rest.find("://"); scheme != npos) {
    result.sftp = scheme == 4 && StartsWithNoCase(rest, "sftp");
    // SSH has a port of its own; an ftp:// address keeps what the caller put there.
    if (result.sftp) result.port = 22;
    rest.remove_prefix(scheme + 3);
  }
  if (!TakeLogin(rest, result)) return AddressKind::NotAddress;
  const std::string_view hostPart = rest;

  // A colon in the path is part of a name; only one before the path introduces the port. An
  // IPv6 address stands in brackets, and its colons are its own: "[::1]:2121".
  const std::size_t slash = hostPart.find('/');
  std::size_t bracketEnd = npos;
  if (!hostPart.empty() && hostPart.front() == '[') {
    bracketEnd = Before(hostPart, slash).find(']');
    if (bracketEnd == npos || bracketEnd < 2) return AddressKind::NotAddress;
    const std::size_t after = bracketEnd + 1;
    if (after < hostPart.size() && hostPart[after] != ':' && hostPart[after] != '/' && hostPart[after] != ';') {
      return AddressKind::NotAddress;
    }
    const std::string_view literal = hostPart.substr(1, bracketEnd - 1);
    if (literal.find(':') == npos || literal.find_first_not_of("0123456789abcdefABCDEF:.") != npos) {
      return AddressKind::NotAddress;
    }
  }
  const std::size_t colon = Before(hostPart, slash).find(':', bracketEnd == npos ? 0 : bracketEnd + 1);
  std::optional<std::string_view> path;
  if (slash != npos) path = hostPart.substr(slash + 1);
  const std::size_t semicolon = path ? path->find(';') : Before(hostPart, slash).find(';');

  // Only a type letter the address itself gives can demand a file; the caller's default
  // merely chooses how a file is transferred.
  char givenType = '\0';
  if (semicolon != npos) {
    const std::string_view options = path ? path->substr(semicolon + 1)
                                          : hostPart.substr(semicolon + 1);
    if (!StartsWithNoCase(options, "type=")) return AddressKind::NotAddress;
    if (options.size() > 5) givenType = AsciiLower(options[5]);
    if (path) path = path->substr(0, semicolon);
  }
  if (givenType != '\0') result.typeLetter = givenType;

  std::size_t hostEnd = std::min(colon, slash);
  if (!path) hostEnd = std::min(hostEnd, semicolon);
  result.host = bracketEnd != npos ? std::string(hostPart.substr(1, bracketEnd - 1))
                                   : std::string(Before(hostPart, hostEnd));
  if (result.host.empty()) return AddressKind::NotAddress;

  if (colon != npos) {
    std::string_view portText = hostPart.substr(colon + 1);
    portText = Before(portText, portText.find_first_of("/;"));
    if (!portText.empty()) {
      const auto port = ReadPort(portText);
      if (!port) return AddressKind::NotAddress;
      result.port = *port;
    }
  }

  AddressKind kind = AddressKind::SiteOrFolder;
  if (path) {
    kind = TakePath(*path, givenType, result);
  } else if (givenType == 'a' || givenType == 'i') {
    kind = AddressKind::NotAddress;  // a file type needs a file
  }
  if (kind == AddressKind::NotAddress) return kind;

  if (AnyUnsafeWhenDecoded({result.host, result.user, result.password, result.folder,
                            result.fileName})) {
    return AddressKind::NotAddress;
  }
  fields = std::move(result);
  return kind;
}

AddressKind KindOfAddress(std::string_view text) {
  AddressFields scratch;
  return SplitAddress(text, scratch);
}

}  // namespace ftp
