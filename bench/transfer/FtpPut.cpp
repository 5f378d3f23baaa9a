// ftp-put [-v] [--active] [--ascii] SRC URL: stores one file with the suite's FTP engine (or
// its SFTP requests for an sftp:// URL). A URL ending in "/" names a folder: the file keeps
// its local name there.

#include "bench/transfer/HarnessSession.h"
#include "ftp/engine/sftp/SftpRequests.h"
#include "ftp/engine/transfer/StorCommand.h"

#include <QCoreApplication>
#include <iostream>
#include <memory>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  bench::HarnessOptions options;
  if (!bench::ParseHarnessOptions(argc, argv, 2, 2,
                                  "usage: ftp-put [-v] [--active] [--ascii] [--tls[=required|implicit]] [--features] [--timeout=SECONDS] [--hostkey=SHA256:...] [--identity FILE] "
                                  "[--trust=SHA256] SRC URL",
                                  options)) {
    return 2;
  }
  const std::string source = options.operands[0];
  std::string error;
  auto url = bench::ParseFtpUrl(options.operands[1], error);
  if (!url) {
    std::cerr << "ftp-put: " << error << "\n";
    return 2;
  }
  if (url->path.back() == '/') url->path += source.substr(source.rfind('/') + 1);

  bench::CHarnessSession session(*url, options);
  return session.Run(
      [&] {
        if (auto* sftp = dynamic_cast<CSftpRequests*>(session.Engine().OtherProtocol())) {
          sftp->StoreAs(session.Engine(), source, url->path, bench::CHarnessSession::kTransferCookie);
          return;
        }
        std::vector<std::unique_ptr<CFtpCommand>> group;
        group.push_back(std::make_unique<CStorCommand>(
            session.Engine(), CNameList::Of({source}), CNameList::Of({url->path}),
            bench::CHarnessSession::kTransferCookie,
            options.ascii ? TransferType::Ascii : TransferType::Binary));
        session.Engine().QueueGroup(QueueKind::Keep, std::move(group));
      },
      1);
}
