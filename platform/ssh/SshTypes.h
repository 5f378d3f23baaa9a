#pragma once
// What an SSH file-transfer session reports: the server's host key and what known_hosts
// says of it, the outcome of a login method, remote folder entries and operation results.

#include <cstdint>
#include <string>

namespace platform {

// What the known_hosts file says of the key the server showed.
enum class HostKeyState {
  Known,    // the file holds this key for this host and port
  Unknown,  // no entry for the host (or no file yet)
  Changed,  // the file holds another key for the host: possibly someone in between
  Error,    // the file could not be read
};

struct HostKeyInfo {
  std::string type;         // as OpenSSH names it in its question: "ED25519", "RSA", "ECDSA"
  std::string fingerprint;  // "SHA256:" and the unpadded base64 digest, as OpenSSH prints it
  HostKeyState state = HostKeyState::Unknown;
};

struct SshConnectOptions {
  std::string host;
  uint16_t port = 22;
  std::string user;
  std::string knownHostsPath;  // empty: ~/.ssh/known_hosts
  // Without the system-wide file (/etc/ssh/ssh_known_hosts): a file of its own for tests.
  bool onlyThisKnownHostsFile = false;
  int timeoutSeconds = 30;
};

enum class AuthOutcome {
  Accepted,         // logged in
  Partial,          // accepted, but the server wants another method as well
  Denied,           // the server said no
  NeedsPassphrase,  // the key file is protected and no (right) passphrase was given
  NoKey,            // nothing to try: no agent, no such key file
  Error,            // the connection failed
};

// The login methods the server offers, from its answer to the "none" method.
struct AuthMethods {
  bool publicKey = false;
  bool password = false;
  bool keyboardInteractive = false;
  bool noneAccepted = false;  // the server let us in without any
};

// The result of one remote operation. `connectionLost` says the session is gone, not only
// the operation refused.
struct SftpStatus {
  bool ok = true;
  bool connectionLost = false;
  bool cancelled = false;
  std::string message;

  static SftpStatus Ok() { return {}; }
};

enum class RemoteType { File, Folder, Link, Other };

struct RemoteEntry {
  std::string name;  // the server's raw bytes
  RemoteType type = RemoteType::Other;
  uint64_t size = 0;
  uint32_t permissions = 0;  // the mode bits without the file type
  int64_t modified = 0;      // seconds since the epoch, UTC; 0 when not given
  bool hasSize = false;
  bool hasModified = false;
  bool hasPermissions = false;
  std::string linkTarget;     // for a link, when the server told it
  bool linkToFolder = false;  // a link whose target is a folder
};

}  // namespace platform
