// ftp-get [-v] [-r] [--connections N] [--active] [--ascii] URL... DEST: retrieves files with
// the suite's FTP engine, all in one session. With one URL, DEST is the local file, or a
// folder to put the file in under its remote name; several URLs must name files of one site,
// and DEST is the folder they go into. Two addresses whose files would get the same local
// name refuse the batch: the second would silently replace the first. With -r the URLs name
// folders, each retrieved into DEST with all it holds; --connections N moves the files over
// N connections at once (the files of several URLs must then lie in one folder).

#include "bench/session/TerminalText.h"
#include "bench/transfer/HarnessJob.h"
#include "bench/transfer/HarnessSession.h"
#include "framework/text/PathHelpers.h"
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
                                  "usage: ftp-get [-v] [-r] [--connections N] [--active] [--ascii] "
                                  "[--tls[=required|implicit]] [--features] [--timeout=SECONDS] [--hostkey=SHA256:...] "
                                  "[--identity FILE] [--trust=SHA256] URL... DEST",
                                  options)) {
    return 2;
  }
  const std::string destination = options.operands.back();
  options.operands.pop_back();
  std::vector<bench::FtpUrl> urls;
  for (const std::string& operand : options.operands) {
    std::string error;
    const auto url = bench::ParseFtpUrl(operand, error,
                                        options.recursive ? bench::UrlTarget::Folder : bench::UrlTarget::File);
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
  if (options.recursive || options.connections > 0) {
    if (!intoFolder) {
      std::cerr << "ftp-get: " << EscapeForTerminal(destination) << " is no folder\n";
      return 2;
    }
    JobRequest request;
    request.kind = JobKind::Retrieve;
    request.localFolder = destination;
    request.type = options.ascii ? 0 : 1;
    request.connections = options.connections > 0 ? options.connections : 1;
    for (const bench::FtpUrl& url : urls) {
      std::string path = url.path;
      while (options.recursive && path.size() > 1 && path.back() == '/') path.pop_back();
      const FolderAndName parts = SplitFolderAndName(path);
      const std::string folder = path.find('/') == std::string::npos ? std::string() : parts.folder;
      if (&url != &urls.front() && folder != request.remoteFolder) {
        std::cerr << "ftp-get: with --connections or -r the addresses name items of one folder\n";
        return 2;
      }
      request.remoteFolder = folder;
      request.remoteItems.push_back({parts.name, options.recursive, 0});
    }
    bench::CHarnessSession session(urls.front(), options);
    return bench::RunHarnessJob(session, std::move(request), options.verbose);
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
