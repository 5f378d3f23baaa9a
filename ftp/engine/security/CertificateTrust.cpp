/*
 * Decides whether a connection may go on with the certificate its server showed, and keeps the
 * user's lasting approvals in the current user's settings. AcceptCertificate tries the answers
 * that need no user first: a verified certificate, then a remembered fingerprint, and only then
 * the prompter. Reading and writing an approval share one path and one host check, so what is
 * stored under a host and port is found again under the same pair.
 */
#include "ftp/engine/security/CertificateTrust.h"

#include "framework/settings/SettingsKey.h"
#include "platform/settings/DefaultSettingsStore.h"

namespace {

using platform::SettingsRoot;

std::string TrustPath(const std::string& host, uint16_t port) {
  return CSettingsKey::SuitePath() + "Trusted Certificates\\" + host + ":" + std::to_string(port);
}

// A host name with a backslash would name another key; such a host is never remembered.
bool UsableHost(const std::string& host) { return !host.empty() && host.find('\\') == std::string::npos; }

}  // namespace

bool IsCertificateTrusted(const std::string& host, uint16_t port, const std::string& fingerprint) {
  if (!UsableHost(host) || fingerprint.empty()) return false;
  const auto value =
      platform::DefaultSettingsStore().GetValue(SettingsRoot::CurrentUser, TrustPath(host, port), fingerprint);
  // A missing value, another type or a number other than 1 all count as not trusted.
  return value && value->type == platform::ValueType::Dword && value->number == 1;
}

void TrustCertificate(const std::string& host, uint16_t port, const std::string& fingerprint) {
  if (!UsableHost(host) || fingerprint.empty()) return;
  platform::SettingsValue value;
  value.type = platform::ValueType::Dword;
  value.number = 1;
  platform::DefaultSettingsStore().SetValue(SettingsRoot::CurrentUser, TrustPath(host, port), fingerprint, value);
}

bool AcceptCertificate(const CertificatePrompt& prompt, CCertificatePrompter* prompter) {
  const platform::CertificateInfo& certificate = prompt.certificate;
  if (certificate.verified) return true;
  if (IsCertificateTrusted(prompt.host, prompt.port, certificate.sha256Fingerprint)) return true;
  // Without a fingerprint there is nothing to recognise the certificate by, so the user is not
  // even asked.
  if (prompter == nullptr || certificate.sha256Fingerprint.empty()) return false;
  switch (prompter->AskTrust(prompt)) {
    case TrustChoice::Refuse: return false;
    case TrustChoice::ThisTime: return true;
    case TrustChoice::Always:
      // Stores nothing for a host with a backslash; the connection still goes on, and the question
      // returns next time.
      TrustCertificate(prompt.host, prompt.port, certificate.sha256Fingerprint);
      return true;
  }
  return false;
}
