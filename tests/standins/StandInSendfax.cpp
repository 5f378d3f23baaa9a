// A stand-in for HylaFAX's sendfax: writes its arguments, one a line, to the file named
// by STANDIN_SENDFAX_LOG, then acts as STANDIN_SENDFAX says:
//   (unset)  queues the fax: "request id is N (group id N) for host localhost (1 file)"
//   fail     the server refuses: a message on standard error, exit code 1
//   hang     never answers (until it is killed)

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (const char* log = std::getenv("STANDIN_SENDFAX_LOG")) {
    if (FILE* f = std::fopen(log, "a")) {
      for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
      std::fprintf(f, "---\n");
      std::fclose(f);
    }
  }
  const char* mode = std::getenv("STANDIN_SENDFAX");
  if (mode && std::strcmp(mode, "fail") == 0) {
    std::fprintf(stderr, "localhost: Can not reach server; connection refused.\n");
    return 1;
  }
  if (mode && std::strcmp(mode, "hang") == 0) {
    for (;;) pause();
  }
  std::printf("request id is %d (group id %d) for host localhost (1 file)\n", 40 + argc,
              40 + argc);
  return 0;
}
