/*
 * Turns the wizard's collected answers into a result, and judges a typed address while the wizard
 * still runs. Both go through Split, so an address that CheckTypedAddress calls a site is also one
 * that ResultFromAnswers accepts.
 */
#include "ftp/app/wizard/WizardOutcome.h"

#include "framework/text/TextHelpers.h"
#include "ftp/app/address/FtpAddress.h"

namespace ftp_wizard {
namespace {

ftp::AddressKind Split(std::string_view address, ftp::AddressFields& fields) {
  fields.typeLetter = 'i';
  return ftp::SplitAddress(address, fields);
}

}  // namespace

TypedAddressKind CheckTypedAddress(std::string_view address) {
  ftp::AddressFields fields;
  switch (Split(address, fields)) {
    case ftp::AddressKind::SiteOrFolder: return TypedAddressKind::Site;
    case ftp::AddressKind::File: return TypedAddressKind::File;
    case ftp::AddressKind::NotAddress: break;
  }
  return TypedAddressKind::NotSite;
}

WizardResult ResultFromAnswers(const WizardAnswers& answers, const SiteSettings& fresh) {
  // The result starts as NoSite, so the early returns for an empty or unusable address need no
  // further setting.
  WizardResult result;
  if (answers.finishedOnFirstPage) {
    result.kind = WizardResultKind::DialogWanted;
    return result;
  }
  const std::string& address = answers.knowsAddress ? answers.typedAddress : answers.directoryAddress;
  if (address.empty()) return result;
  ftp::AddressFields fields;
  if (Split(address, fields) != ftp::AddressKind::SiteOrFolder) return result;

  // Decoded as an opened address is, so that "%20" in a folder is a space here too.
  SiteSettings site = fresh;
  site.hostName = fields.host;
  site.port = fields.port;
  // Without sftp in the address, the mode that `fresh` brought stays as it is.
  if (fields.sftp) site.tlsMode = TlsMode::Sftp;
  site.initialFolder = UrlUnescape(fields.folder);
  site.anonymous = true;
  // A directory site stays anonymous whatever the login answers hold, since they belong to the
  // typed path.
  if (answers.knowsAddress && !answers.anonymous) {
    site.anonymous = false;
    site.userName = answers.userName;
    site.password = answers.password;
    site.rememberPassword = answers.rememberPassword;
  }
  result.kind = WizardResultKind::Site;
  result.site = std::move(site);
  return result;
}

}  // namespace ftp_wizard
