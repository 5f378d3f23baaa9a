// ftp-get [-v] [--active] [--ascii] URL... DEST: retrieves files with the suite's FTP engine,
// all in one session. With one URL, DEST is the local file, or a folder to put the file in
// under its remote name; several URLs must name files of one site, and DEST is the folder
// they go into. Two addresses whose files would get the same local name refuse the batch:
// the second would silently replace the first.

#include "bench/session/TerminalText.h"
#include "bench/transfer/HarnessSession.h"
#include "ftp/engine/transfer/TransferRequests.h"

#include <QCoreApplication>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  bench::HarnessOptions options;
  if (!bench::ParseHarnessOptions(argc, argv, 2, SIZE_MAX,
                                  "usage: ftp-get [-v] [--active] [--ascii] [--tls[=required|implicit]] [--features] [--timeout=SECONDS] [--hostkey=SHA256:...] [--identity FILE] "
                                  "[--trust=SHA256] URL... DEST",
                                  options)) {
    return 2;
  }
  const std::string destination = options.operands.back();
  options.operands.pop_back();
  std::vector<bench::FtpUrl> urls;
  for (const std::string& operand : options.operands) {
    std::string error;
    const auto url = bench::ParseFtpUrl(operand, error);
    if (!url) {
      std::cerr << "ftp-get: " << error << "\n";
      return 2;
    }
    if (!urls.empty() && !bench::SameSite(urls.front(), *url)) {
      std::cerr << "ftp-get: the addresses name more than one site\n";
      return 2;
    }
    urls.push_back(*url);
  }
  std::error_code ignored;
  const bool intoFolder = std::filesystem::is_directory(destination, ignored);
  if (urls.size() > 1 && !intoFolder) {
    std::cerr << "ftp-get: several files go into a folder; " << EscapeForTerminal(destination)
              << " is none\n";
    return 2;
  }
  CNameList remoteNames;
  CNameList localNames;
  std::map<std::string, std::string> remoteOfLocal;
  for (const bench::FtpUrl& url : urls) {
    const auto local = intoFolder ? transfer::DownloadPathFor(url.path, destination) : destination;
    if (!local) {
      std::cerr << "ftp-get: no safe local name for " << EscapeForTerminal(url.path) << "\n";
      return 2;
    }
    const auto [earlier, added] = remoteOfLocal.emplace(*local, url.path);
    if (!added) {
      std::cerr << "ftp-get: " << EscapeForTerminal(earlier->second) << " and " << EscapeForTerminal(url.path)
                << " would both be saved as " << EscapeForTerminal(*local) << "; nothing was retrieved\n";
      return 2;
    }
    remoteNames.Append(url.path);
    localNames.Append(*local);
  }

  bench::CHarnessSession session(urls.front(), options);
  return session.Run(
      [&] {
        transfer::RetrieveRequest request;
        request.remoteNames = std::move(remoteNames);
        request.localNames = std::move(localNames);
        request.cookie = bench::CHarnessSession::kTransferCookie;
        request.noPrompts = true;
        transfer::Retrieve(session.Engine(), std::move(request));
      },
      urls.size());
}
