/*
 * Turns a request block or an opened address into a retrieve for the window list. Both ways fill
 * the same Retrieve structure, with site settings and matching remote and local names, and hand it
 * to Start. The request way starts at once, while the address way asks the confirmer first and
 * starts nothing if the user declines.
 */
#include "ftp/app/transferwindow/RequestedTransfers.h"

#include "framework/text/LocaleFormat.h"
#include "ftp/app/mapfile/FileListRetrieve.h"

#include <QMessageBox>

std::unique_ptr<mapfile::CMapFileClaim> StartRequestedFiles(CTransferWindowList& windows,
                                                            const mapfile::SwitchNumbers& numbers,
                                                            const SiteSettings& fresh,
                                                            std::string& error) {
  std::unique_ptr<mapfile::CMapFileClaim> claim = mapfile::CMapFileClaim::Open(numbers, error);
  // Two cases leave here: a null claim, which is a failure, and a claim for something other than a
  // file list, which the caller handles itself.
  if (!claim || !claim->Get().IsFileList()) return claim;
  std::optional<mapfile::FileListRetrieve> plan =
      mapfile::PlanFileListRetrieve(claim->Get(), fresh, error);
  // The claim is released on this return, so the caller sees the same null as for a failed open.
  if (!plan) return nullptr;
  CTransferWindowList::Retrieve retrieve;
  retrieve.site = std::move(plan->site);
  retrieve.quiet = plan->quiet;
  retrieve.requester = plan->requesterWindow;
  retrieve.remoteNames = std::move(plan->remoteNames);
  retrieve.localNames = std::move(plan->localNames);
  windows.Start(retrieve);
  return claim;
}

std::string DownloadQuestionText(const DownloadQuestion& question) {
  std::string text = "Retrieve the file \"" + question.fileName + "\" from " + question.host + "?\n\n";
  // An absent size reads "unknown", which differs from a known size of 0.
  text += "Size: " + (question.size ? CLocaleFormat().Integer(static_cast<uint64_t>(*question.size)) + " bytes" : std::string("unknown"));
  text += "\nSave to: " + question.destination;
  return text;
}

bool CQtDownloadConfirmer::ConfirmDownload(const DownloadQuestion& question) {
  QMessageBox box(QMessageBox::Question, QObject::tr("Retrieve File"),
                  QString::fromStdString(DownloadQuestionText(question)),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

bool StartSingleFileDownload(CTransferWindowList& windows, const ftp::AddressOpenPlan& plan,
                             SiteSettings fresh, CDownloadConfirmer& confirmer,
                             std::optional<int64_t> knownSize) {
  // False covers both an address that is not a file and a refusal, so the result alone does not
  // tell them apart.
  if (plan.target != ftp::OpenTarget::File) return false;
  DownloadQuestion question{plan.remoteName, plan.host, knownSize, plan.localPath};
  if (!confirmer.ConfirmDownload(question)) return false;
  CTransferWindowList::Retrieve retrieve;
  retrieve.site = std::move(fresh);
  retrieve.site.hostName = plan.host;
  retrieve.site.port = plan.port;
  retrieve.site.anonymous = plan.anonymous;
  // An anonymous plan leaves the user name and password from the fresh settings untouched; the
  // anonymous flag is set either way.
  if (!plan.anonymous) {
    retrieve.site.userName = plan.user;
    retrieve.site.password = plan.password;
  }
  retrieve.site.initialFolder = plan.initialFolder;
  // The folder from the settings stays unless the plan brings its own.
  if (plan.downloadFolder) retrieve.site.downloadFolder = *plan.downloadFolder;
  // One name goes into each list, so both sit at index 0 and form a pair.
  retrieve.remoteNames.Append(plan.remoteName);
  retrieve.localNames.Append(plan.localPath);
  retrieve.type = plan.transferMode == ftp::TransferMode::Ascii ? 0 : 1;
  windows.Start(retrieve);
  return true;
}
