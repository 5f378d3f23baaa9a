// ftp-ls [-v] [--active] [--tls...] [--features] [--timeout=SECONDS] URL: lists a remote folder with the suite's FTP engine and its
// listing parser, one entry per line: name, size in bytes and kind, separated by tabs.
// An address without a path lists the folder the login starts in.

#include "bench/session/TerminalText.h"
#include "bench/transfer/HarnessSession.h"
#include "ftp/engine/listing/ListParserFactory.h"
#include "ftp/engine/listing/ListingCollector.h"
#include "ftp/engine/listing/MlsdListParser.h"

#include <QCoreApplication>
#include <iostream>
#include <optional>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  bench::HarnessOptions options;
  if (!bench::ParseHarnessOptions(argc, argv, 1, 1,
                                  "usage: ftp-ls [-v] [--active] [--tls[=required|implicit]] [--features] [--hostkey=SHA256:...] [--identity FILE] "
                                  "[--trust=SHA256] URL",
                                  options)) {
    return 2;
  }
  std::string error;
  const auto url = bench::ParseFtpUrl(options.operands[0], error, bench::UrlTarget::Folder);
  if (!url) {
    std::cerr << "ftp-ls: " << error << "\n";
    return 2;
  }

  bench::CHarnessSession session(*url, options);
  const std::optional<std::string> folder = url->path.empty() ? std::nullopt : std::optional(url->path);
  const int status = session.Run(
      [&] { session.Engine().ListFolder(folder, bench::CHarnessSession::kTransferCookie); }, 0, true);
  if (status != 0) return status;
  std::unique_ptr<CListParser> parser;
  if (session.ListingIsMachineFormat()) {
    parser = std::make_unique<CMlsdListParser>();
  } else {
    parser = MakeListParser(session.ServerHostType());
  }
  parser->SetThousandsSeparator("");
  for (const ListingEntry& entry : ParseListing(*parser, {session.Listing()})) {
    std::cout << EscapeForTerminal(entry.name) << '\t' << entry.size << '\t'
              << (entry.kind == EntryKind::Folder ? "folder" : "file") << '\n';
  }
  return 0;
}
