#pragma once
// Local files and folders dropped onto the site or pasted: each path is examined, the
// files and folders that can be read are sent (a folder with the plain files directly
// inside it), and what a folder holds beyond them is named in the session log.

#include <optional>
#include <string>
#include <vector>

class CFtpDoc;
class CItemCommands;
class CDropTransferWatch;

class CLocalDrop {
 public:
  CLocalDrop(CFtpDoc& doc, CItemCommands& items, CDropTransferWatch& watch);

  // Whether the site can take files now.
  bool CanSend() const;
  // Sends the paths into `folder`, or the current folder; false when nothing was sent.
  bool Send(const std::vector<std::string>& paths, const std::optional<std::string>& folder, bool refresh);

 private:
  CFtpDoc& doc_;
  CItemCommands& items_;
  CDropTransferWatch& watch_;
};
