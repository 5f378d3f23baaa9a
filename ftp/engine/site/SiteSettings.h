#pragma once
// One site's connection fields and the FTP options, as the engine and the program share them.
// A plain record: copying it copies everything. Options that default to a shared setting
// start at the settings store's own default here; loading the options from the store
// replaces them.

#include "ftp/engine/site/HostType.h"

#include <array>
#include <cstdint>
#include <string>

// How the login reaches the server through a firewall; the number is what is stored.
enum class FirewallType : int16_t {
  SiteHostname = 0,      // log in to the firewall, then SITE host
  UserAfterLogon = 1,    // log in to the firewall, then USER user@host
  UserWithNoLogon = 2,   // USER user@host straight away
  ProxyOpen = 3,         // OPEN host
};

enum class TransferType : int16_t { Ascii = 0, Binary = 1 };

// How the connection to the server is protected; the number is what the settings store keeps.
enum class TlsMode : int16_t {
  Plain = 0,      // no TLS
  IfOffered = 1,  // AUTH TLS, going on in the clear when the server refuses it
  Required = 2,   // AUTH TLS, or no login at all
  Implicit = 3,   // TLS from the first byte (port 990)
  Sftp = 4,       // not FTP at all: SFTP over SSH (port 22)
};

// The format parameter of an ASCII TYPE command.
enum class AsciiFormat : int16_t { None = 0, NonPrint = 1, TelnetEffectors = 2, CarriageControl = 3 };

// Session log colours as 0xRRGGBB.
enum class LogColour { Background = 0, Error, Message, Code, Client, Info };
inline constexpr int kLogColourCount = 6;

struct SiteSettings {
  // Site fields, kept in the site file.
  std::string hostName;  // a site is open exactly while this is not empty
  int32_t port = 21;
  HostType hostType = HostType::AutoDetect;
  std::string initialFolder;
  std::string userName;
  bool rememberPassword = false;
  std::string password;
  bool anonymous = true;
  std::string anonymousUserName = "anonymous";
  std::string anonymousPassword;  // the user's e-mail address
  std::string siteDescription;
  bool saveDirectoryInformation = true;
  bool autoRefreshDirtyFolders = true;

  // FTP options, kept in the settings store.
  TransferType transferType = TransferType::Binary;
  // The connections of their own that folder transfers open (1 to 10).
  int32_t transferConnections = 2;
  AsciiFormat asciiFormat = AsciiFormat::None;
  int32_t loginRetries = 0;
  int32_t keyboardSelectDelayMs = 500;
  bool useFirewall = false;
  bool passiveMode = false;
  FirewallType firewallType = FirewallType::SiteHostname;
  std::string firewallHostName;
  std::string firewallUserId;
  bool firewallRememberPassword = false;
  std::string firewallPassword;
  int32_t firewallPort = 21;
  std::string downloadFolder;
  bool confirmOverwrite = true;
  bool viewImagesWhileDownloading = true;
  bool virusCheck = true;
  bool launchAfterDownload = false;
  bool transferHistory = true;
  bool minimisedTransferWindow = false;
  bool confirmFileNameWhenSaving = false;
  bool flashIcon = true;
  bool restoreApplication = true;
  bool playSound = true;
  bool refreshHostWhereApplicable = true;
  int32_t groupTransfers = 0;  // 1: notify after each transfer, 0: when all are complete
  // Seconds of silence after which a command under way fails and the connection is closed:
  // the connect, the greeting, each reply, a TLS handshake, the data of a transfer. 0: none.
  int32_t idleTimeoutSeconds = 60;

  // Newer protocol features, kept in the settings store under the site's address (see
  // ftp/engine/security/SiteSecurityStore.h). A record that sets none of them talks to the
  // server exactly as a plain FTP client.
  TlsMode tlsMode = TlsMode::Plain;
  // FEAT after the login, and with it OPTS UTF8, MLSD, EPSV / EPRT where the server lists them.
  bool askFeatures = false;
  // MLSD listings where FEAT offers them; off keeps the host type's LIST parser.
  bool machineListings = true;
  // For SFTP: a private key file to log in with before the usual ones; empty for those only.
  std::string identityFile;
  std::array<uint32_t, kLogColourCount> logColours = {0xFFFFFF, 0xFF0000, 0x000000,
                                                      0x000000, 0x000000, 0x000000};

  bool IsSiteOpen() const { return !hostName.empty(); }
  uint32_t Colour(LogColour which) const { return logColours[static_cast<int>(which)]; }
};

// The values a fresh record takes from the user's environment rather than from constants.
struct SiteDefaults {
  std::string emailAddress;
  std::string downloadFolder;
  uint32_t windowColour = 0xFFFFFF;
  uint32_t windowTextColour = 0x000000;
};

// A fresh record: every field at its default, the anonymous password the e-mail address.
SiteSettings MakeDefaultSiteSettings(const SiteDefaults& defaults);
