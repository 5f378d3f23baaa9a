#pragma once
// The two ways a transfer window starts without the user browsing: a list of files another
// program handed over in a request block, and the one file an address names (from the
// command line, a shortcut or another program), which the user confirms first.

#include "ftp/app/address/FtpAddress.h"
#include "ftp/app/mapfile/MapFileRequest.h"
#include "ftp/app/transferwindow/TransferWindowList.h"

#include <memory>
#include <optional>
#include <string>

class QWidget;

// Maps the request block the switch names and, for a list of files, starts a transfer
// window that fetches them from the requester's host anonymously. `fresh` is a site record
// with the user's defaults and options. The claim is kept while the program runs; none
// with the reason in `error` when the request cannot be used. An address request is only
// read: the caller opens its address.
std::unique_ptr<mapfile::CMapFileClaim> StartRequestedFiles(CTransferWindowList& windows,
                                                            const mapfile::SwitchNumbers& numbers,
                                                            const SiteSettings& fresh,
                                                            std::string& error);

struct DownloadQuestion {
  std::string fileName;
  std::string host;
  std::optional<int64_t> size;
  std::string destination;
};

// The user's agreement to fetch a file nobody picked in a window of this program.
class CDownloadConfirmer {
 public:
  virtual ~CDownloadConfirmer() = default;
  virtual bool ConfirmDownload(const DownloadQuestion& question) = 0;
};

// A Yes/No box with the name, the size when known and where the file goes.
class CQtDownloadConfirmer final : public CDownloadConfirmer {
 public:
  explicit CQtDownloadConfirmer(QWidget* parent) : parent_(parent) {}
  bool ConfirmDownload(const DownloadQuestion& question) override;

 private:
  QWidget* parent_;
};

std::string DownloadQuestionText(const DownloadQuestion& question);

// Starts the window for an address that names a single file, once the user agreed; false
// when the plan is not a file or the user declined.
bool StartSingleFileDownload(CTransferWindowList& windows, const ftp::AddressOpenPlan& plan,
                             SiteSettings fresh, CDownloadConfirmer& confirmer,
                             std::optional<int64_t> knownSize = std::nullopt);
