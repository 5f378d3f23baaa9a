#include "ftp/app/address/FtpAddress.h"
#include "framework/text/PathHelpers.h"
#include "framework/text/SafeLocalName.h"
#include "framework/text/TextHelpers.h"

namespace ftp {
namespace {

bool HasControlCharacter(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

}  // namespace

AddressOpenPlan PlanOpenFromAddress(std::string_view text, std::string_view downloadPathSetting,
                                    const std::optional<std::string>& callerDownloadFolder) {
  AddressOpenPlan plan;
  plan.downloadFolder = callerDownloadFolder;

  AddressFields fields;
  fields.typeLetter = 'i';
  const AddressKind kind = SplitAddress(text, fields);

  if (kind == AddressKind::NotAddress) {
    // Still worth a try as a host name, and the connection reports what is wrong with it;
    // but no host name is empty or holds a line break, so those are refused here.
    if (text.empty() || HasControlCharacter(text)) return plan;
    plan.target = OpenTarget::Site;
    plan.host = std::string(text);
    return plan;
  }

  plan.host = fields.host;
  plan.port = fields.port;
  plan.sftp = fields.sftp;
  plan.anonymous = fields.anonymous;
  plan.user = UrlUnescape(fields.user);
  plan.password = UrlUnescape(fields.password);
  plan.initialFolder = UrlUnescape(fields.folder);

  if (kind == AddressKind::SiteOrFolder) {
    plan.target = plan.initialFolder.empty() ? OpenTarget::Site : OpenTarget::Folder;
    return plan;
  }

  plan.remoteName = UrlUnescape(fields.fileName);
  // A name with a control character is refused rather than cleaned: it is not the file the
  // user asked for.
  const auto localName = HasControlCharacter(plan.remoteName)
                             ? std::nullopt
                             : SafeLocalName(plan.remoteName);
  if (!localName) {
    AddressOpenPlan rejected;
    rejected.downloadFolder = callerDownloadFolder;
    return rejected;
  }
  plan.target = OpenTarget::File;
  plan.transferMode = fields.typeLetter == 'a' ? TransferMode::Ascii : TransferMode::Binary;
  plan.localPath = JoinPath(
      callerDownloadFolder ? std::string_view(*callerDownloadFolder) : downloadPathSetting,
      *localName);
  return plan;
}

}  // namespace ftp
