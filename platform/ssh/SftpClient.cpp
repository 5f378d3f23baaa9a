/*
 * Runs one libssh session from connecting through login to SFTP requests. The calls build on each
 * other: Connect sets session_ and reports the host key, one or more login calls follow, StartSftp
 * sets sftp_, and the file operations work through that channel. OutcomeOf maps login results, and
 * StatusOf builds the SftpStatus of a failed file operation. Only socket_ and interrupted_ are
 * guarded by socketMutex_, because Interrupt may come from another thread.
 */
#include "platform/ssh/SftpClient.h"

#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

namespace platform {
namespace {

// The names OpenSSH's own question uses for the key types.
std::string KeyTypeName(ssh_key key) {
  switch (ssh_key_type(key)) {
    case SSH_KEYTYPE_ED25519:
      return "ED25519";
    case SSH_KEYTYPE_RSA:
      return "RSA";
    case SSH_KEYTYPE_ECDSA_P256:
    case SSH_KEYTYPE_ECDSA_P384:
    case SSH_KEYTYPE_ECDSA_P521:
      return "ECDSA";
    default: {
      const char* name = ssh_key_type_to_char(ssh_key_type(key));
      return name != nullptr ? name : "unknown";
    }
  }
}

AuthOutcome OutcomeOf(int rc) {
  switch (rc) {
    case SSH_AUTH_SUCCESS:
      return AuthOutcome::Accepted;
    case SSH_AUTH_PARTIAL:
      return AuthOutcome::Partial;
    case SSH_AUTH_DENIED:
      return AuthOutcome::Denied;
    // SSH_AUTH_ERROR ends here, and so does SSH_AUTH_INFO when the keyboard-interactive loop stops
    // with questions still open.
    default:
      return AuthOutcome::Error;
  }
}

// Tells the key reader that a passphrase would be needed instead of asking anyone.
int NoPassphrase(const char*, char*, size_t, int, int, void* asked) {
  *static_cast<bool*>(asked) = true;
  return -1;
}

RemoteType TypeOf(uint8_t type) {
  switch (type) {
    case SSH_FILEXFER_TYPE_REGULAR:
      return RemoteType::File;
    case SSH_FILEXFER_TYPE_DIRECTORY:
      return RemoteType::Folder;
    case SSH_FILEXFER_TYPE_SYMLINK:
      return RemoteType::Link;
    default:
      return RemoteType::Other;
  }
}

// Size, permissions and time are copied whether or not the server sent them, so check the matching
// has flag before using one.
void FillEntry(sftp_attributes attributes, RemoteEntry& entry) {
  if (attributes->name != nullptr) entry.name = attributes->name;
  entry.type = TypeOf(attributes->type);
  entry.hasSize = (attributes->flags & SSH_FILEXFER_ATTR_SIZE) != 0;
  entry.size = attributes->size;
  entry.hasPermissions = (attributes->flags & SSH_FILEXFER_ATTR_PERMISSIONS) != 0;
  // The mask drops the file type bits and keeps setuid, setgid and sticky: 0100644 becomes 0644,
  // 0104755 becomes 04755.
  entry.permissions = attributes->permissions & 07777;
  entry.hasModified = (attributes->flags & SSH_FILEXFER_ATTR_ACMODTIME) != 0;
  entry.modified = attributes->mtime;
}

const char* SftpErrorText(int code) {
  switch (code) {
    case SSH_FX_EOF:
      return "end of file";
    case SSH_FX_NO_SUCH_FILE:
      return "No such file or folder";
    case SSH_FX_PERMISSION_DENIED:
      return "Permission denied";
    case SSH_FX_FAILURE:
      return "The server could not do it";
    case SSH_FX_BAD_MESSAGE:
      return "The server did not understand the request";
    case SSH_FX_NO_CONNECTION:
    case SSH_FX_CONNECTION_LOST:
      return "The connection is gone";
    case SSH_FX_OP_UNSUPPORTED:
      return "The server does not offer this";
    case SSH_FX_FILE_ALREADY_EXISTS:
      return "It exists already";
    default:
      return "The server refused it";
  }
}

}  // namespace

SftpClient::SftpClient() = default;

SftpClient::~SftpClient() { Disconnect(); }

bool SftpClient::Connect(const SshConnectOptions& options, HostKeyInfo& key, std::string& error) {
  Disconnect();
  session_ = ssh_new();
  if (session_ == nullptr) {
    error = "The SSH library could not start a session";
    return false;
  }
  user_ = options.user;
  const unsigned int port = options.port;
  const long timeout = options.timeoutSeconds;
  const int noDelay = 1;
  ssh_options_set(session_, SSH_OPTIONS_HOST, options.host.c_str());
  ssh_options_set(session_, SSH_OPTIONS_PORT, &port);
  if (!options.user.empty()) ssh_options_set(session_, SSH_OPTIONS_USER, options.user.c_str());
  ssh_options_set(session_, SSH_OPTIONS_TIMEOUT, &timeout);
  ssh_options_set(session_, SSH_OPTIONS_NODELAY, &noDelay);
  // ~/.ssh/config is not read: the site's own fields say where to go and as whom.
  const int noConfig = 0;
  ssh_options_set(session_, SSH_OPTIONS_PROCESS_CONFIG, &noConfig);
  if (!options.knownHostsPath.empty()) ssh_options_set(session_, SSH_OPTIONS_KNOWNHOSTS, options.knownHostsPath.c_str());
  if (options.onlyThisKnownHostsFile) ssh_options_set(session_, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, "/dev/null");
  if (ssh_connect(session_) != SSH_OK) {
    // The text belongs to the session, so it is copied before Disconnect frees it.
    error = ssh_get_error(session_);
    Disconnect();
    return false;
  }
  NoteSocket(ssh_get_fd(session_));
  ssh_key serverKey = nullptr;
  if (ssh_get_server_publickey(session_, &serverKey) != SSH_OK) {
    error = ssh_get_error(session_);
    Disconnect();
    return false;
  }
  unsigned char* hash = nullptr;
  size_t hashLength = 0;
  key.type = KeyTypeName(serverKey);
  if (ssh_get_publickey_hash(serverKey, SSH_PUBLICKEY_HASH_SHA256, &hash, &hashLength) == 0) {
    char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, hashLength);
    if (text != nullptr) key.fingerprint = text;
    ssh_string_free_char(text);
    ssh_clean_pubkey_hash(&hash);
  }
  ssh_key_free(serverKey);
  switch (ssh_session_is_known_server(session_)) {
    case SSH_KNOWN_HOSTS_OK:
      key.state = HostKeyState::Known;
      break;
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER:
      // Another key, of this type or another one, is on file for the host.
      key.state = HostKeyState::Changed;
      break;
    case SSH_KNOWN_HOSTS_UNKNOWN:
    case SSH_KNOWN_HOSTS_NOT_FOUND:
      key.state = HostKeyState::Unknown;
      break;
    default:
      key.state = HostKeyState::Error;
      break;
  }
  // True even for a changed or unknown host key: the caller has to look at key.state before it
  // goes on to log in.
  return true;
}

bool SftpClient::TrustHostKey(std::string& error) {
  if (session_ == nullptr) return false;
  if (ssh_session_update_known_hosts(session_) == SSH_OK) return true;
  error = ssh_get_error(session_);
  return false;
}

void SftpClient::NoteSocket(int fd) {
  std::lock_guard lock(socketMutex_);
  socket_ = fd;
  // An Interrupt that came during ssh_connect found socket_ still at -1 and could only set the
  // flag; the cut is made here instead. Disconnect does not clear the flag, so a later Connect on
  // this object is cut as well.
  if (interrupted_ && socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);
}

void SftpClient::Interrupt() {
  std::lock_guard lock(socketMutex_);
  interrupted_ = true;
  // shutdown wakes a blocked read or write but leaves the descriptor open, so libssh still owns it
  // and closes it in Disconnect.
  if (socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);
}

void SftpClient::Disconnect() {
  // The socket is forgotten before libssh closes it, so Interrupt never reaches a number
  // the system has given to something else meanwhile.
  NoteSocket(-1);
  // The SFTP channel runs on the session and has to be freed before it. Both pointers are cleared,
  // so the destructor and a new Connect can call this again.
  if (sftp_ != nullptr) {
    sftp_free(sftp_);
    sftp_ = nullptr;
  }
  if (session_ != nullptr) {
    ssh_disconnect(session_);
    ssh_free(session_);
    session_ = nullptr;
  }
}

bool SftpClient::IsConnected() const { return session_ != nullptr && ssh_is_connected(session_) != 0; }

AuthMethods SftpClient::OfferedMethods() {
  AuthMethods methods;
  if (session_ == nullptr) return methods;
  // The server's refusal of "none" carries the list of methods, so this request has to come before
  // ssh_userauth_list.
  if (ssh_userauth_none(session_, nullptr) == SSH_AUTH_SUCCESS) {
    methods.noneAccepted = true;
    return methods;
  }
  const int offered = ssh_userauth_list(session_, nullptr);
  methods.publicKey = (offered & SSH_AUTH_METHOD_PUBLICKEY) != 0;
  methods.password = (offered & SSH_AUTH_METHOD_PASSWORD) != 0;
  methods.keyboardInteractive = (offered & SSH_AUTH_METHOD_INTERACTIVE) != 0;
  return methods;
}

AuthOutcome SftpClient::AuthenticateWithAgent() {
  if (session_ == nullptr) return AuthOutcome::Error;
  const char* agent = std::getenv("SSH_AUTH_SOCK");
  if (agent == nullptr || *agent == '\0') return AuthOutcome::NoKey;
  // The null user name, here and in the other login calls, leaves libssh with the user of the
  // session options.
  return OutcomeOf(ssh_userauth_agent(session_, nullptr));
}

AuthOutcome SftpClient::AuthenticateWithKeyFile(const std::string& path, const std::string& passphrase) {
  if (session_ == nullptr) return AuthOutcome::Error;
  struct stat info {};
  // Checked before the import, so a folder or a missing file gives NoKey and not a request for a
  // passphrase.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return AuthOutcome::NoKey;
  ssh_key key = nullptr;
  bool asked = false;
  // The passphrase arguments switch together: an empty passphrase passes null and the callback, so
  // an unprotected key still loads while a protected one fails in NoPassphrase.
  const int rc = ssh_pki_import_privkey_file(path.c_str(), passphrase.empty() ? nullptr : passphrase.c_str(),
                                             passphrase.empty() ? NoPassphrase : nullptr,
                                             passphrase.empty() ? &asked : nullptr, &key);
  if (rc != SSH_OK) {
    if (rc == SSH_EOF) return AuthOutcome::NoKey;
    // A protected key without a passphrase, or with a wrong one, fails to read.
    return AuthOutcome::NeedsPassphrase;
  }
  std::unique_ptr<ssh_key_struct, void (*)(ssh_key)> owned(key, ssh_key_free);
  return OutcomeOf(ssh_userauth_publickey(session_, nullptr, key));
}

AuthOutcome SftpClient::AuthenticateWithPassword(const std::string& password) {
  if (session_ == nullptr) return AuthOutcome::Error;
  return OutcomeOf(ssh_userauth_password(session_, nullptr, password.c_str()));
}

AuthOutcome SftpClient::AuthenticateKeyboardInteractive(const std::string& password) {
  if (session_ == nullptr) return AuthOutcome::Error;
  int rc = ssh_userauth_kbdint(session_, nullptr, nullptr);
  // A server may ask several rounds (or none, with an empty round before it lets us in).
  for (int round = 0; rc == SSH_AUTH_INFO && round < 8; ++round) {
    // An empty round has 0 prompts: nothing is answered, and the call below fetches the server's
    // next step. If the server still asks after 8 rounds, rc stays SSH_AUTH_INFO and OutcomeOf
    // makes it Error.
    const int prompts = ssh_userauth_kbdint_getnprompts(session_);
    for (int i = 0; i < prompts; ++i) {
      char echo = 0;
      ssh_userauth_kbdint_getprompt(session_, static_cast<unsigned int>(i), &echo);
      const std::string& answer = echo != 0 ? user_ : password;
      if (ssh_userauth_kbdint_setanswer(session_, static_cast<unsigned int>(i), answer.c_str()) < 0) {
        return AuthOutcome::Error;
      }
    }
    rc = ssh_userauth_kbdint(session_, nullptr, nullptr);
  }
  return OutcomeOf(rc);
}

bool SftpClient::StartSftp(std::string& error) {
  if (session_ == nullptr) return false;
  sftp_ = sftp_new(session_);
  // sftp_new opens the channel and sftp_init agrees on the protocol version; if either fails,
  // sftp_ goes back to null, which the file operations take as no channel.
  if (sftp_ == nullptr || sftp_init(sftp_) != SSH_OK) {
    error = ssh_get_error(session_);
    if (sftp_ != nullptr) sftp_free(sftp_);
    sftp_ = nullptr;
    return false;
  }
  return true;
}

// Without a channel the code is SSH_FX_NO_CONNECTION, so connectionLost is set even if the session
// is up. A lost connection takes the session's error text when there is a session. Otherwise
// SftpErrorText supplies it: SSH_FX_FAILURE on removing /a reads "Cannot remove /a: The server
// could not do it".
SftpStatus SftpClient::StatusOf(const char* what, const std::string& path) const {
  SftpStatus status;
  status.ok = false;
  const int code = sftp_ != nullptr ? sftp_get_error(sftp_) : SSH_FX_NO_CONNECTION;
  status.connectionLost = !IsConnected() || code == SSH_FX_CONNECTION_LOST || code == SSH_FX_NO_CONNECTION;
  status.message = std::string(what) + " " + path + ": " +
                   (status.connectionLost && session_ != nullptr ? ssh_get_error(session_) : SftpErrorText(code));
  return status;
}

std::optional<std::string> SftpClient::RealPath(const std::string& path, SftpStatus& status) {
  status = SftpStatus::Ok();
  if (sftp_ == nullptr) {
    status = StatusOf("Cannot find", path);
    return std::nullopt;
  }
  char* real = sftp_canonicalize_path(sftp_, path.c_str());
  if (real == nullptr) {
    status = StatusOf("Cannot find", path);
    return std::nullopt;
  }
  std::string result = real;
  ssh_string_free_char(real);
  return result;
}

SftpStatus SftpClient::Stat(const std::string& path, RemoteEntry& entry) {
  if (sftp_ == nullptr) return StatusOf("Cannot examine", path);
  // sftp_stat follows links, so the entry describes a link's target. The reply has no name, and
  // entry.name stays as the caller left it.
  sftp_attributes attributes = sftp_stat(sftp_, path.c_str());
  if (attributes == nullptr) return StatusOf("Cannot examine", path);
  FillEntry(attributes, entry);
  sftp_attributes_free(attributes);
  return SftpStatus::Ok();
}

SftpStatus SftpClient::ListFolder(const std::string& path, std::vector<RemoteEntry>& entries) {
  entries.clear();
  if (sftp_ == nullptr) return StatusOf("Cannot list", path);
  sftp_dir dir = sftp_opendir(sftp_, path.c_str());
  if (dir == nullptr) return StatusOf("Cannot list", path);
  while (sftp_attributes attributes = sftp_readdir(sftp_, dir)) {
    RemoteEntry entry;
    FillEntry(attributes, entry);
    sftp_attributes_free(attributes);
    if (entry.name.empty() || entry.name == "." || entry.name == "..") continue;
    entries.push_back(std::move(entry));
  }
  // sftp_readdir returns null both at the end and on an error; only the end mark tells a full
  // listing from a broken one. In the broken case entries keeps what was read so far.
  const bool complete = sftp_dir_eof(dir) != 0;
  sftp_closedir(dir);
  if (!complete) return StatusOf("Cannot list", path);
  // Avoids a doubled separator: "/srv" becomes "/srv/", "/" stays as it is, and an empty path
  // leaves bare names.
  const std::string prefix = path.empty() || path.back() == '/' ? path : path + "/";
  for (RemoteEntry& entry : entries) {
    if (entry.type != RemoteType::Link) continue;
    const std::string full = prefix + entry.name;
    // sftp_readlink gives the target as stored, while sftp_stat below follows it to learn the
    // type. Either may fail, as the second does for a dangling link, and the listing still
    // succeeds.
    if (char* target = sftp_readlink(sftp_, full.c_str())) {
      entry.linkTarget = target;
      ssh_string_free_char(target);
    }
    if (sftp_attributes followed = sftp_stat(sftp_, full.c_str())) {
      entry.linkToFolder = followed->type == SSH_FILEXFER_TYPE_DIRECTORY;
      sftp_attributes_free(followed);
    }
  }
  return SftpStatus::Ok();
}

SftpStatus SftpClient::Remove(const std::string& path) {
  // The null check comes first, so without a channel no request goes out and StatusOf reports the
  // lost connection; the three operations below do the same.
  if (sftp_ == nullptr || sftp_unlink(sftp_, path.c_str()) != 0) return StatusOf("Cannot delete", path);
  return SftpStatus::Ok();
}

SftpStatus SftpClient::MakeFolder(const std::string& path) {
  // 0777 is only the request: a server that applies a umask of 022 makes the folder 0755.
  if (sftp_ == nullptr || sftp_mkdir(sftp_, path.c_str(), 0777) != 0) return StatusOf("Cannot make", path);
  return SftpStatus::Ok();
}

SftpStatus SftpClient::RemoveFolder(const std::string& path) {
  // sftp_rmdir takes only an empty folder, so the contents must be deleted first.
  if (sftp_ == nullptr || sftp_rmdir(sftp_, path.c_str()) != 0) return StatusOf("Cannot remove", path);
  return SftpStatus::Ok();
}

SftpStatus SftpClient::ChangeMode(const std::string& path, uint32_t mode) {
  if (sftp_ == nullptr || sftp_chmod(sftp_, path.c_str(), mode) != 0) {
    return StatusOf("Cannot change the permissions of", path);
  }
  return SftpStatus::Ok();
}

}  // namespace platform
