#include "ftp/engine/security/CertificateTrust.h"

#include "framework/settings/SettingsKey.h"

namespace {

CSettingsKey TrustKey(const std::string& host, uint16_t port) {
  CSettingsKey key(CSettingsKey::Root::CurrentUser, CSettingsKey::kNamed, "Trusted Certificates");
  key.ChangeKey(host + ":" + std::to_string(port));
  return key;
}

// A host name with a backslash would name another key; such a host is never remembered.
bool UsableHost(const std::string& host) { return !host.empty() && host.find('\\') == std::string::npos; }

}  // namespace

bool IsCertificateTrusted(const std::string& host, uint16_t port, const std::string& fingerprint) {
  if (!UsableHost(host) || fingerprint.empty()) return false;
  return TrustKey(host, port).GetDword(fingerprint) == 1;
}

void TrustCertificate(const std::string& host, uint16_t port, const std::string& fingerprint) {
  if (!UsableHost(host) || fingerprint.empty()) return;
  TrustKey(host, port).SetDword(fingerprint, 1);
}

bool AcceptCertificate(const CertificatePrompt& prompt, CCertificatePrompter* prompter) {
  const platform::CertificateInfo& certificate = prompt.certificate;
  if (certificate.verified) return true;
  if (IsCertificateTrusted(prompt.host, prompt.port, certificate.sha256Fingerprint)) return true;
  if (prompter == nullptr || certificate.sha256Fingerprint.empty()) return false;
  switch (prompter->AskTrust(prompt)) {
    case TrustChoice::Refuse: return false;
    case TrustChoice::ThisTime: return true;
    case TrustChoice::Always:
      TrustCertificate(prompt.host, prompt.port, certificate.sha256Fingerprint);
      return true;
  }
  return false;
}
