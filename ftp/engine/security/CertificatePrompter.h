#pragma once
// Asks the user about a server certificate that did not verify (unknown issuer, self-signed,
// expired, another host's name). The program shows a dialog; tests script the answer.

#include "platform/tls/TlsChannel.h"

#include <string>

enum class TrustChoice {
  Refuse,    // do not connect
  ThisTime,  // go on, ask again next time
  Always,    // go on and remember this certificate for this host
};

struct CertificatePrompt {
  std::string host;  // as the user named the site
  uint16_t port = 0;
  platform::CertificateInfo certificate;
};

// An SSH server's host key that the known_hosts file does not vouch for.
struct HostKeyPrompt {
  std::string host;
  uint16_t port = 0;
  std::string keyType;      // "ED25519", "RSA", "ECDSA"
  std::string fingerprint;  // "SHA256:..."
  // The file holds another key for this host: the answer is only read as Refuse.
  bool changed = false;
};

class CCertificatePrompter {
 public:
  virtual ~CCertificatePrompter() = default;
  virtual TrustChoice AskTrust(const CertificatePrompt& prompt) = 0;
  // Nobody to ask refuses.
  virtual TrustChoice AskHostKey(const HostKeyPrompt&) { return TrustChoice::Refuse; }
};
