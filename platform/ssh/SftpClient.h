#pragma once
// One SSH connection with its SFTP channel, driven by blocking libssh calls. It belongs to
// the worker thread of an SshSession: every method runs there, never on the loop.

#include "platform/ssh/SshTypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct ssh_session_struct;
struct sftp_session_struct;

namespace platform {

class SftpClient {
 public:
  SftpClient();
  ~SftpClient();
  SftpClient(const SftpClient&) = delete;
  SftpClient& operator=(const SftpClient&) = delete;

  // Connects and runs the key exchange; `key` gets the server's host key and what the
  // known_hosts file says of it. False (with `error`) when no connection came up.
  bool Connect(const SshConnectOptions& options, HostKeyInfo& key, std::string& error);
  // Adds the server's key to the known_hosts file as a line of its own.
  bool TrustHostKey(std::string& error);
  void Disconnect();
  bool IsConnected() const;
  // Callable from any thread: cuts the connection under whatever call the worker is in, so
  // that it returns at once with an error.
  void Interrupt();

  // Asks the server which methods it offers (the "none" method).
  AuthMethods OfferedMethods();
  AuthOutcome AuthenticateWithAgent();
  // A private key file; an empty passphrase tries it as an unprotected key.
  AuthOutcome AuthenticateWithKeyFile(const std::string& path, const std::string& passphrase);
  AuthOutcome AuthenticateWithPassword(const std::string& password);
  // Answers every hidden prompt of the server's questions with the password; a visible
  // prompt (a user name) with the user name.
  AuthOutcome AuthenticateKeyboardInteractive(const std::string& password);
  // Opens the SFTP channel after the login.
  bool StartSftp(std::string& error);

  std::optional<std::string> RealPath(const std::string& path, SftpStatus& status);
  SftpStatus Stat(const std::string& path, RemoteEntry& entry);
  // Every entry but "." and ".."; a link gets its target, and whether that is a folder.
  SftpStatus ListFolder(const std::string& path, std::vector<RemoteEntry>& entries);
  SftpStatus Remove(const std::string& path);
  SftpStatus MakeFolder(const std::string& path);
  SftpStatus RemoveFolder(const std::string& path);
  SftpStatus ChangeMode(const std::string& path, uint32_t mode);

  // Called with each piece of a download in order; false stops the transfer (a local write
  // failed).
  using PieceSink = std::function<bool(const char* data, size_t length)>;
  // Fills `buffer` with up to `capacity` bytes; 0 at the end, -1 on a local read error.
  using PieceSource = std::function<int64_t(char* buffer, size_t capacity)>;
  struct TransferControl {
    std::atomic<bool> cancel{false};
    std::atomic<int64_t> moved{0};  // bytes of this transfer so far, the offset included
    std::atomic<int64_t> remoteSize{-1};  // a download's size on the server, once known
  };
  // Reads the remote file from `offset` on with many requests in flight.
  SftpStatus Download(const std::string& remotePath, int64_t offset, const PieceSink& sink,
                      TransferControl& control);
  // Writes the remote file (created or emptied; from `offset` on when it is not 0).
  SftpStatus Upload(const std::string& remotePath, int64_t offset, const PieceSource& source,
                    TransferControl& control);

 private:
  SftpStatus StatusOf(const char* what, const std::string& path) const;

  // Records the connection's socket once it is up, for Interrupt.
  void NoteSocket(int fd);

  ssh_session_struct* session_ = nullptr;
  std::mutex socketMutex_;
  int socket_ = -1;
  bool interrupted_ = false;
  sftp_session_struct* sftp_ = nullptr;
  std::string user_;
};

}  // namespace platform
