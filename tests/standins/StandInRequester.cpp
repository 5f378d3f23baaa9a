// A stand-in for a program of the suite that has ftp fetch files for it: it prepares a
// request block, prints the switch that names it ("-MapFile:<pid>:<number>"), and prints a
// line for each finished-file notice it receives ("notice <path> last=<0|1> check=<n>
// inuse=<flag>"). It ends after the given number of notices, or after 30 seconds.
//
//   standin-mapfile-requester HOST FOLDER DOWNLOAD NOTICES NAME[=SIZE]...   a list of files
//   standin-mapfile-requester ftp://ADDRESS - DOWNLOAD NOTICES              an address

#include "framework/history/TransferNoticeMessage.h"
#include "framework/messages/WindowMessages.h"
#include "ftp/app/mapfile/MapFileRequest.h"
#include "platform/ipc/SharedBlock.h"

#include <QCoreApplication>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 5) return 2;
  mapfile::Request request;
  const std::string target = argv[1];
  if (target.rfind("ftp://", 0) == 0) {
    request.kind = 1;
    request.address = target;
  } else {
    request.hostName = target;
    request.initialFolder = argv[2];
  }
  request.downloadFolder = argv[3];
  const int expected = std::max(1, std::atoi(argv[4]));
  for (int i = 5; i < argc; ++i) {
    const std::string word = argv[i];
    const size_t equals = word.find('=');
    mapfile::FileEntry entry;
    entry.name = word.substr(0, equals);
    if (equals != std::string::npos) entry.sizeText = word.substr(equals + 1);
    request.entries.push_back(entry);
  }

  CWindowMessages messages;
  if (messages.Id() == 0) return 3;
  request.requesterWindow = messages.Id();
  const std::vector<uint8_t> bytes = mapfile::EncodeRequest(request);
  const mapfile::SwitchNumbers numbers{static_cast<uint32_t>(getpid()), 1};
  auto block = platform::SharedBlock::Create(mapfile::MapFileBlockName(numbers), bytes.size());
  if (!block) return 4;
  std::memcpy(block->Data(), bytes.data(), bytes.size());

  int received = 0;
  messages.On(kTransferNotifyMessage, [&](const platform::IpcMessage& message) {
    const auto notice = AcceptTransferNotice(message);
    if (!notice) {
      std::printf("refused\n");
    } else {
      std::printf("notice %s last=%d check=%d inuse=%u\n", notice->path.c_str(), notice->last ? 1 : 0,
                  static_cast<int>(notice->checkResult), unsigned{block->Data()[mapfile::kInUseOffset]});
    }
    std::fflush(stdout);
    if (++received == expected) app.quit();
  });
  std::printf("-MapFile:%u:%u\n", numbers.processId, numbers.blockNumber);
  std::fflush(stdout);
  QTimer::singleShot(30'000, &app, [&] { app.exit(1); });
  return app.exec();
}
