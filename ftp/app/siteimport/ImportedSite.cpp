/*
 * Maps each protocol to the port used when a source names none and to the text shown to the user.
 */
#include "ftp/app/siteimport/ImportedSite.h"

namespace siteimport {

int DefaultPort(Protocol protocol) {
  switch (protocol) {
    case Protocol::ImplicitTls: return 990;
    case Protocol::Sftp: return 22;
    case Protocol::Ftp: case Protocol::PlainFtp: case Protocol::ExplicitTls: return 21;
  }
  // Reached only by a value outside the enumerators, which then gets the usual FTP port.
  return 21;
}

std::string ProtocolName(Protocol protocol) {
  switch (protocol) {
    case Protocol::Ftp: return "FTP (TLS if the server offers it)";
    case Protocol::PlainFtp: return "FTP without TLS";
    case Protocol::ExplicitTls: return "FTP over TLS (explicit)";
    case Protocol::ImplicitTls: return "FTP over TLS (implicit)";
    case Protocol::Sftp: return "SFTP (SSH)";
  }
  return "FTP";
}

}  // namespace siteimport
