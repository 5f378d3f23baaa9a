/*
 * Turns a site's connection fields into a fixed sequence of archive fields and back. Nothing in
 * the sequence names a field, so writer and reader must agree on order and types, including the
 * placeholders. Reading goes in two stages: first every field is read, then port, host type and
 * password are checked, with a notice for each value that had to be replaced.
 */
#include "ftp/app/options/SiteSection.h"

#include "platform/secrets/PasswordProtector.h"

namespace {

constexpr std::int32_t kDefaultPort = 21;
// The highest host type the reader accepts; an enumerator with a greater value would be read back
// as unknown until this is raised.
constexpr std::int16_t kLastHostType = static_cast<std::int16_t>(HostType::VmsMultiNet);

}  // namespace

void WriteSiteSection(CArchiveWriter& out, const SiteSettings& site, platform::CPasswordProtector& protector,
                      std::vector<std::string>& notices) {
  out.Text(site.hostName);
  out.I32(site.port);
  out.I16(static_cast<std::int16_t>(site.hostType));
  out.Text(site.initialFolder);
  out.Text(site.userName);
  out.Flag(site.rememberPassword);
  if (site.rememberPassword) {
    const std::optional<std::string> sealed = protector.Protect(site.password);
    if (!sealed) notices.push_back("The password for " + site.hostName + " could not be protected, so it was not saved.");
    // The flag already written promises a password field, so an empty one goes out even when
    // protection fails; without it the reader would take the next fields out of step.
    out.Text(sealed.value_or(std::string()));
  }
  out.Flag(site.anonymous);
  out.Text(site.anonymousUserName);
  out.Text(site.anonymousPassword);
  out.Text(site.siteDescription);
  // Placeholder fields: the reader consumes them and drops their values, but they must keep their
  // places.
  out.U16(0);
  out.Text({});
  out.Flag(site.saveDirectoryInformation);
  out.Flag(site.autoRefreshDirtyFolders);
  out.U32(0);
  out.U32(0);
}

bool ReadSiteSection(CArchiveReader& in, SiteSettings& site, platform::CPasswordProtector& protector,
                     std::vector<std::string>& notices) {
  // Works on a copy, so a section that breaks off halfway leaves the caller's site untouched.
  SiteSettings read = site;
  std::int16_t hostType = 0;
  std::uint16_t reserved16 = 0;
  std::uint32_t reserved32 = 0;
  std::string password;
  if (!in.Text(read.hostName) || !in.I32(read.port) || !in.I16(hostType) || !in.Text(read.initialFolder) ||
      !in.Text(read.userName) || !in.Flag(read.rememberPassword)) {
    return false;
  }
  if (read.rememberPassword && !in.Text(password)) return false;
  if (!in.Flag(read.anonymous) || !in.Text(read.anonymousUserName) || !in.Text(read.anonymousPassword) ||
      !in.Text(read.siteDescription) || !in.U16(reserved16) || !in.SkipText() ||
      !in.Flag(read.saveDirectoryInformation) || !in.Flag(read.autoRefreshDirtyFolders) || !in.U32(reserved32) ||
      !in.U32(reserved32)) {
    return false;
  }

  // Checked only after the whole section was read, so a truncated one adds no notices. A stored
  // 70000, for example, becomes 21.
  if (read.port < 1 || read.port > 65535) {
    notices.push_back("The port " + std::to_string(read.port) + " of " + read.hostName +
                      " is not a port; the default port 21 is used.");
    read.port = kDefaultPort;
  }
  if (hostType < 0 || hostType > kLastHostType) {
    notices.push_back("The host type " + std::to_string(hostType) + " of " + read.hostName +
                      " is unknown; it is detected again.");
    hostType = 0;
  }
  read.hostType = static_cast<HostType>(hostType);
  // The copy may carry a password from the caller's site; clearing it keeps that one from being
  // paired with the host just read.
  read.password.clear();
  if (read.rememberPassword) {
    platform::CPasswordProtector::Revealed revealed = protector.Reveal(password);
    if (revealed.ok) {
      read.password = std::move(revealed.password);
    } else {
      notices.push_back("The remembered password for " + read.hostName + " could not be recovered (" +
                        revealed.error + "); you will be asked for it.");
    }
  }
  site = std::move(read);
  return true;
}
