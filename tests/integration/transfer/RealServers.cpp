/*
 * Creates one of two real FTP servers in the constructor and passes each call on to it, so exactly
 * one pointer is set and the calls branch on it. The writable folder is the root, an empty string,
 * on pyftpdlib and "/pub" on vsftpd.
 */
#include "tests/integration/transfer/RealServers.h"

namespace transfer_tests {

RealServer::RealServer(ServerKind kind) : kind_(kind) {
  if (kind == ServerKind::Pyftpdlib) {
    pyftpdlib_ = std::make_unique<test_servers::PyftpdlibServer>();
  } else {
    vsftpd_ = std::make_unique<test_servers::VsftpdServer>();
  }
}

bool RealServer::Start(std::string& error) {
  const bool started = pyftpdlib_ ? pyftpdlib_->Start() : vsftpd_->Start();
  // Written on failure alone; after a successful start the caller's string is unchanged.
  if (!started) error = pyftpdlib_ ? pyftpdlib_->Error() : vsftpd_->Error();
  return started;
}

uint16_t RealServer::Port() const { return pyftpdlib_ ? pyftpdlib_->Port() : vsftpd_->Port(); }

std::string RealServer::Folder() const { return pyftpdlib_ ? pyftpdlib_->Root() : vsftpd_->WritableFolder(); }

std::string RealServer::RemoteFolder() const { return pyftpdlib_ ? "" : "/pub"; }

std::string ServerName(ServerKind kind) { return kind == ServerKind::Pyftpdlib ? "pyftpdlib" : "vsftpd"; }

}  // namespace transfer_tests
