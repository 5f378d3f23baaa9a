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

class CCertificatePrompter {
 public:
  virtual ~CCertificatePrompter() = default;
  virtual TrustChoice AskTrust(const CertificatePrompt& prompt) = 0;
};
