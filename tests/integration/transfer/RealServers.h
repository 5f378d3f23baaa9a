#pragma once
// pyftpdlib or vsftpd behind one face: where the writable folder is on disk and what the
// server calls it.

#include "tests/fixtures/RealFtpServers.h"

#include <memory>
#include <string>

namespace transfer_tests {

enum class ServerKind { Pyftpdlib, Vsftpd };

class RealServer {
 public:
  explicit RealServer(ServerKind kind);
  // False with the reason in `error` when the server cannot run here.
  bool Start(std::string& error);
  uint16_t Port() const;
  // The writable folder on disk, and its name on the server.
  std::string Folder() const;
  std::string RemoteFolder() const;
  std::string Remote(const std::string& name) const { return RemoteFolder() + "/" + name; }
  std::string OnDisk(const std::string& name) const { return Folder() + "/" + name; }
  ServerKind Kind() const { return kind_; }

 private:
  ServerKind kind_;
  std::unique_ptr<test_servers::PyftpdlibServer> pyftpdlib_;
  std::unique_ptr<test_servers::VsftpdServer> vsftpd_;
};

std::string ServerName(ServerKind kind);

}  // namespace transfer_tests
