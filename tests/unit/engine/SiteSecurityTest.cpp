// A site's TLS and feature options and the trusted certificates, in the settings store under
// the site's address; sites without an entry keep plain FTP.

#include "ftp/engine/security/CertificateTrust.h"
#include "ftp/engine/security/SiteSecurityStore.h"
#include "framework/settings/SettingsKey.h"
#include "platform/settings/DefaultSettingsStore.h"
#include "tests/unit/framework/TempSettings.h"

#include <gtest/gtest.h>

namespace {

// Only the address is filled in, so the options that a test sees afterwards come from the defaults
// of SiteSettings or from a call that sets them.
SiteSettings Site(const std::string& host, int32_t port) {
  SiteSettings site;
  site.hostName = host;
  site.port = port;
  return site;
}

TEST(SiteSecurity, OptionsAreKeptPerAddressAndASiteWithoutAnEntryStaysPlain) {
  TempSettings settings;
  SiteSettings fresh = Site("ftp.example.org", 21);
  ApplyNewSiteSecurity(fresh);
  EXPECT_EQ(fresh.tlsMode, TlsMode::IfOffered);
  fresh.machineListings = false;
  SaveSiteSecurity(fresh);

  // The host is written in another case than the saved one and must still find its entry, so host
  // names are matched without case.
  SiteSettings again = Site("FTP.Example.org", 21);
  LoadSiteSecurity(again);
  EXPECT_EQ(again.tlsMode, TlsMode::IfOffered);
  EXPECT_TRUE(again.askFeatures);
  EXPECT_FALSE(again.machineListings);

  // Each of these differs from the saved address in one part, the port or the host. Both must load
  // as Plain, not as the IfOffered that ApplyNewSiteSecurity gives a new site.
  for (SiteSettings old : {Site("ftp.example.org", 2121), Site("old.example.org", 21)}) {
    LoadSiteSecurity(old);
    EXPECT_EQ(old.tlsMode, TlsMode::Plain) << old.hostName << ":" << old.port;
    EXPECT_FALSE(old.askFeatures);
  }
}

TEST(SiteSecurity, AnUnknownModeNumberIsReadAsTlsRequired) {
  TempSettings settings;
  SiteSettings site = Site("ftp.example.org", 21);
  SaveSiteSecurity(site);
  // Written straight into the store, under the host:port key of the same address, because
  // SaveSiteSecurity takes a TlsMode and not a raw number.
  platform::SettingsValue value;
  value.type = platform::ValueType::Dword;
  value.number = 9;
  platform::DefaultSettingsStore().SetValue(platform::SettingsRoot::CurrentUser,
                                            CSettingsKey::SuitePath() + "Site Options\\ftp.example.org:21", "TLS",
                                            value);
  LoadSiteSecurity(site);
  // An unreadable mode must end in Required. Falling back to Plain would let a damaged value turn
  // encryption off.
  EXPECT_EQ(site.tlsMode, TlsMode::Required);
}

// Gives a preset answer and counts the questions, so a test can tell a remembered decision from
// one that was asked for.
class ScriptedTrust final : public CCertificatePrompter {
 public:
  TrustChoice AskTrust(const CertificatePrompt&) override {
    ++asked;
    return answer;
  }
  TrustChoice answer = TrustChoice::Refuse;
  int asked = 0;
};

TEST(CertificateTrust, TrustIsKeptForOneHostPortAndFingerprint) {
  TempSettings settings;
  CertificatePrompt prompt;
  prompt.host = "ftp.example.org";
  prompt.port = 21;
  prompt.certificate.sha256Fingerprint = "AA:BB";
  ScriptedTrust prompter;
  EXPECT_FALSE(AcceptCertificate(prompt, nullptr)) << "nobody to ask: refused";
  EXPECT_FALSE(AcceptCertificate(prompt, &prompter));
  prompter.answer = TrustChoice::ThisTime;
  EXPECT_TRUE(AcceptCertificate(prompt, &prompter));
  EXPECT_FALSE(IsCertificateTrusted("ftp.example.org", 21, "AA:BB"));
  prompter.answer = TrustChoice::Always;
  EXPECT_TRUE(AcceptCertificate(prompt, &prompter));
  // The three questions are Refuse, ThisTime and Always. Each was asked because the answer before
  // it left nothing in the store; the call without a prompter is not counted.
  EXPECT_EQ(prompter.asked, 3);
  EXPECT_TRUE(AcceptCertificate(prompt, nullptr)) << "remembered";
  EXPECT_FALSE(IsCertificateTrusted("ftp.example.org", 990, "AA:BB"));
  EXPECT_FALSE(IsCertificateTrusted("ftp.example.org", 21, "AA:CC"));
  EXPECT_FALSE(IsCertificateTrusted("other.example.org", 21, "AA:BB"));
  prompt.certificate.verified = true;
  // A new fingerprint, so the trust remembered for AA:BB cannot be the reason for accepting this
  // one.
  prompt.certificate.sha256Fingerprint = "CC:DD";
  EXPECT_TRUE(AcceptCertificate(prompt, nullptr)) << "a verified certificate needs nobody";
}

}  // namespace
