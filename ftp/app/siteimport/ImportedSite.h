#pragma once
// A site as another client keeps it, in the terms this program can use: what every reader of
// a foreign format produces and what the site maker and the exporter take.

#include "ftp/engine/site/SiteSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace siteimport {

enum class Protocol {
  Ftp,            // TLS where the server offers it
  PlainFtp,       // never TLS
  ExplicitTls,    // AUTH TLS or no login
  ImplicitTls,    // TLS from the first byte
  Sftp,           // SSH file transfer
};

struct ImportedSite {
  std::string name;                 // as the other client shows it
  std::vector<std::string> folders;  // the folders it sits in there, outermost first
  std::string host;
  int port = 21;
  Protocol protocol = Protocol::Ftp;
  bool anonymous = false;
  std::string user;
  std::optional<std::string> password;  // only where the other client kept it readable
  HostType hostType = HostType::AutoDetect;
  std::optional<bool> passive;  // passive data connections; unset: the new-site default
  std::string remoteFolder;
  std::string keyFile;  // an SSH key file of the login, where the other client names one
  std::string comment;
  std::vector<std::string> notKept;  // what the other client had that this one cannot keep
};

// One file's sites, and a sentence for each site or part that could not be read.
struct ImportResult {
  bool ok = false;  // false: the file as a whole was refused (see messages)
  std::vector<ImportedSite> sites;
  std::vector<std::string> messages;
};

// The default port of each protocol: 990 for TLS from the first byte, 22 for SFTP, else 21.
int DefaultPort(Protocol protocol);
// "FTP", "FTP over TLS (explicit)"... as the checklist shows them.
std::string ProtocolName(Protocol protocol);

// Files larger than this are refused before they are read: a site list is a few kilobytes.
inline constexpr long long kMaxImportFileBytes = 16LL * 1024 * 1024;
// Folders nested deeper than this are refused with their sites.
inline constexpr int kMaxFolderDepth = 16;
// More sites than this in one file are not taken.
inline constexpr std::size_t kMaxImportedSites = 10000;

}  // namespace siteimport
