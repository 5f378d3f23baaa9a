// ftp-get [-v] [--active] [--ascii] URL DEST: retrieves one file with the suite's FTP engine.
// DEST is the local file, or a folder to put the file in under its remote name.

#include "bench/transfer/HarnessSession.h"
#include "ftp/engine/transfer/TransferRequests.h"

#include <QCoreApplication>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  bench::HarnessOptions options;
  if (!bench::ParseHarnessOptions(argc, argv, 2, "usage: ftp-get [-v] [--active] [--ascii] [--tls[=required|implicit]] [--features] [--trust=SHA256] URL DEST",
                                  options)) {
    return 2;
  }
  std::string error;
  const auto url = bench::ParseFtpUrl(options.operands[0], error);
  if (!url) {
    std::cerr << "ftp-get: " << error << "\n";
    return 2;
  }
  std::string destination = options.operands[1];
  std::error_code ignored;
  if (std::filesystem::is_directory(destination, ignored)) {
    const auto path = transfer::DownloadPathFor(url->path, destination);
    if (!path) {
      std::cerr << "ftp-get: no safe local name for " << url->path << "\n";
      return 2;
    }
    destination = *path;
  }

  bench::CHarnessSession session(*url, options);
  return session.Run(
      [&] {
        transfer::RetrieveRequest request;
        request.remoteNames = CNameList::Of({url->path});
        request.localNames = CNameList::Of({destination});
        request.cookie = bench::CHarnessSession::kTransferCookie;
        request.noPrompts = true;
        transfer::Retrieve(session.Engine(), std::move(request));
      },
      1);
}
