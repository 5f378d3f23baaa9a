#pragma once
// The certificates the user chose to trust, each for one host and port and by its SHA-256
// fingerprint: a changed certificate is asked about again. Kept in the settings store under
// "Trusted Certificates\<host>:<port>", one value per fingerprint.

#include "ftp/engine/security/CertificatePrompter.h"

#include <cstdint>
#include <string>

bool IsCertificateTrusted(const std::string& host, uint16_t port, const std::string& fingerprint);
void TrustCertificate(const std::string& host, uint16_t port, const std::string& fingerprint);

// Whether to go on with a server that showed `certificate`: yes when it verified, when the
// user trusted it before, or when the user trusts it now (a null prompter cannot).
bool AcceptCertificate(const CertificatePrompt& prompt, CCertificatePrompter* prompter);
