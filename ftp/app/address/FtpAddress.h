#pragma once
// ftp:// and sftp:// addresses of sites, folders and single files: splitting one into the
// fields of a site, deciding what opening it means, and building the address of a site's
// current folder.

#include <optional>
#include <string>
#include <string_view>

namespace ftp {

enum class AddressKind { NotAddress = 0, SiteOrFolder = 1, File = 2 };

// The fields an address can name, as written in it (still percent-encoded). Splitting
// changes only what the address mentions; the rest keeps what the caller put there.
struct AddressFields {
  std::string host;
  std::string user;
  std::string password;
  bool anonymous = true;
  int port = 21;
  std::string folder;  // relative to the login folder, each segment followed by "/"
  char typeLetter = '\0';
  std::string fileName;
  bool sftp = false;  // an sftp:// address: the site speaks SFTP over SSH (port 22)
};

// Splits `text` into `fields`. On NotAddress the fields are left exactly as they were.
AddressKind SplitAddress(std::string_view text, AddressFields& fields);
AddressKind KindOfAddress(std::string_view text);

enum class OpenTarget {
  Site,      // connect and list the login folder
  Folder,    // connect and go to `initialFolder`
  File,      // retrieve one file in a transfer window of its own, without the main view
  Rejected,  // nothing can be opened from this text
};

enum class TransferMode { Ascii, Binary };

// What opening an address means for a freshly reset site document. Texts are decoded.
struct AddressOpenPlan {
  OpenTarget target = OpenTarget::Rejected;
  std::string host;
  int port = 21;
  bool anonymous = true;
  std::string user;
  std::string password;
  std::string initialFolder;
  // Replaces the document's download folder when the caller named one.
  std::optional<std::string> downloadFolder;
  // File only:
  TransferMode transferMode = TransferMode::Binary;
  std::string remoteName;
  std::string localPath;
  bool sftp = false;  // from an sftp:// address
};

// `downloadPathSetting` is the DownloadPath the document would otherwise use. Text that is
// not an address is still tried as a host name, unless no host name could look like it.
AddressOpenPlan PlanOpenFromAddress(std::string_view text, std::string_view downloadPathSetting,
                                    const std::optional<std::string>& callerDownloadFolder);

// The parts of a connected site that its address shows.
struct SiteLocation {
  std::string host;
  int port = 21;
  bool anonymous = true;
  std::string user;
  std::string currentFolder;  // as the server writes it; empty when unknown
  char pathSeparator = '/';   // of the server's host type
  bool sftp = false;          // sftp:// instead of ftp://
};

// "ftp://[user:@]host[:port]/folder;type=d", an IPv6 host in brackets. The password never
// goes into an address.
std::string BuildSiteAddress(const SiteLocation& site);

}  // namespace ftp
