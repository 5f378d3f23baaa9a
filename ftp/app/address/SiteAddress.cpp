#include "ftp/app/address/FtpAddress.h"
#include "framework/text/TextHelpers.h"

namespace ftp {

std::string BuildSiteAddress(const SiteLocation& site) {
  std::string address = site.sftp ? "sftp://" : "ftp://";
  if (!site.anonymous) address += UrlEscape(site.user) + ":@";
  // An IPv6 address goes in brackets, so that its colons do not read as the port's.
  const bool ipv6 = site.host.find(':') != std::string::npos &&
                    site.host.find_first_not_of("0123456789abcdefABCDEF:.") == std::string::npos;
  address += ipv6 ? "[" + site.host + "]" : UrlEscape(site.host);
  if (site.port != (site.sftp ? 22 : 21)) address += ':' + std::to_string(site.port);
  // SFTP folders are absolute paths, which an address writes after a second slash; a path
  // after one slash starts in the login folder.
  if (site.sftp && !site.currentFolder.empty() && site.currentFolder.front() == '/') address += '/';

  const char separator = site.pathSeparator;
  std::string_view folder = site.currentFolder;
  std::string prefixed;
  if (folder.empty() || folder.front() != separator) {
    prefixed = separator + std::string(folder);
    folder = prefixed;
  }
  for (std::size_t cut = folder.find(separator); cut != std::string_view::npos;
       cut = folder.find(separator)) {
    address += UrlEscape(folder.substr(0, cut)) + '/';
    folder.remove_prefix(cut + 1);
  }
  address += UrlEscape(folder);
  address += ";type=d";
  return address;
}

}  // namespace ftp
