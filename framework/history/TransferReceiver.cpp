/*
 * Acts on the end of a file transfer in a fixed order: notify the user, list the file, then
 * perhaps open it. Settings are read anew for each transfer, so a change applies from the next one
 * on.
 */
#include "framework/history/TransferReceiver.h"

#include "framework/history/LaunchPolicy.h"
#include "framework/notify/CompletionNotifier.h"
#include "framework/settings/SettingsKey.h"

void CTransferReceiver::Receive(const TransferNotice& notice) {
  if (notice.kind == TransferNotice::Kind::Failed) {
    OnTransferFailed(notice.path, notice.last);
  } else {
    OnTransferFinished(notice.path, notice.download, notice.noLaunch, notice.checkResult,
                       notice.last);
  }
}

void CTransferReceiver::OnTransferFinished(const std::string& path, bool download, bool noLaunch,
                                           CheckResult checkResult, bool last) {
  notifier_.NotifyCompletion(download ? kDownloadCompleteEvent : kUploadCompleteEvent, false, last);
  ShowInHistory(path, checkResult, true);
  // Rebuilt because the launch rule takes a whole notice; its kind stays at the default, Finished.
  TransferNotice notice;
  notice.path = path;
  notice.download = download;
  notice.noLaunch = noLaunch;
  notice.checkResult = checkResult;
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  if (ShouldLaunchAfterDownload(notice, general.GetDword("AutoLaunchDownload") != 0)) {
    opener_.OpenWithShell(path);
  }
}

void CTransferReceiver::OnTransferFailed(const std::string& path, bool last) {
  notifier_.NotifyCompletion(kTransferFailedEvent, true, last);
  // Clean here means no virus text for the entry; the false flag is what marks it as failed.
  ShowInHistory(path, CheckResult::Clean, false);
}

void CTransferReceiver::ShowInHistory(const std::string& path, CheckResult checkResult,
                                      bool succeeded) {
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  // An empty path can only come from a direct call, as decoding refuses it. The notification has
  // gone out by then.
  if (general.GetDword("DisplayTransferHistory") == 0 || path.empty()) return;
  history_.AddEntry(path, checkResult, succeeded);
}
