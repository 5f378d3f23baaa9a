#include "ftp/app/address/FtpAddress.h"
#include "ftp/app/address/PercentCoding.h"

namespace ftp {
namespace {

bool HasControlCharacter(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

// The local file a remote name may become: its last component, never a name that would
// leave the download folder or could not be a file.
std::optional<std::string> LocalNameFor(std::string_view remoteName) {
  const std::size_t cut = remoteName.find_last_of("/\\");
  const std::string_view name =
      cut == std::string_view::npos ? remoteName : remoteName.substr(cut + 1);
  if (name.empty() || name == "." || name == ".." || HasControlCharacter(name)) {
    return std::nullopt;
  }
  return std::string(name);
}

std::string JoinLocal(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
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
  plan.anonymous = fields.anonymous;
  plan.user = PercentDecode(fields.user);
  plan.password = PercentDecode(fields.password);
  plan.initialFolder = PercentDecode(fields.folder);

  if (kind == AddressKind::SiteOrFolder) {
    plan.target = plan.initialFolder.empty() ? OpenTarget::Site : OpenTarget::Folder;
    return plan;
  }

  plan.remoteName = PercentDecode(fields.fileName);
  const auto localName = LocalNameFor(plan.remoteName);
  if (!localName) {
    AddressOpenPlan rejected;
    rejected.downloadFolder = callerDownloadFolder;
    return rejected;
  }
  plan.target = OpenTarget::File;
  plan.transferMode = fields.typeLetter == 'a' ? TransferMode::Ascii : TransferMode::Binary;
  plan.localPath = JoinLocal(
      callerDownloadFolder ? std::string_view(*callerDownloadFolder) : downloadPathSetting,
      *localName);
  return plan;
}

}  // namespace ftp
