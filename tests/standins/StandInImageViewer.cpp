// A stand-in for the suite's image viewer: it takes the chunks of one picture from the
// shared block named by its argument and writes what it received to the file named by
// VELMORA_VIEWER_LOG, one line per chunk ("2048"), then "end". With
// VELMORA_VIEWER_STOP_AFTER=n it sets the end flag after n chunks, as a viewer closed by its
// user does; with VELMORA_VIEWER_STALL=1 it never takes a chunk at all.

#include "ftp/app/imagefeed/ImageFeed.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

uint32_t GetLe(const uint8_t* at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= uint32_t{at[i]} << (8 * i);
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string prefix = "Orbelink_Memory_File";
  if (argc != 2 || std::strncmp(argv[1], prefix.c_str(), prefix.size()) != 0) return 2;
  const std::string tag = argv[1] + prefix.size();
  const char* logPath = std::getenv("VELMORA_VIEWER_LOG");
  std::ofstream log(logPath != nullptr ? logPath : "/dev/null", std::ios::app);
  const char* stopAfterText = std::getenv("VELMORA_VIEWER_STOP_AFTER");
  const int stopAfter = stopAfterText != nullptr ? std::atoi(stopAfterText) : -1;
  if (std::getenv("VELMORA_VIEWER_STALL") != nullptr) {
    std::this_thread::sleep_for(std::chrono::seconds(30));
    return 0;
  }

  auto block = platform::SharedBlock::Open(ImageBlockName(tag), kImageBlockSize);
  auto ready = platform::NamedEvent::Open(ImageReadyEventName(tag));
  auto data = platform::NamedEvent::Open(ImageDataEventName(tag));
  if (!block || !ready || !data) return 3;
  int chunks = 0;
  for (;;) {
    ready->Set();
    if (!data->Wait(std::chrono::seconds(20))) return 4;
    data->Reset();
    const uint32_t count = GetLe(block->Data() + 12);
    if (GetLe(block->Data() + 16) != 0) {
      log << "end" << std::endl;
      ready->Set();
      return 0;
    }
    log << count << std::endl;
    if (++chunks == stopAfter) {
      block->Data()[16] = 1;
      log << "stopped" << std::endl;
      return 0;
    }
  }
}
