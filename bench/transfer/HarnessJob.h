#pragma once
// Runs a transfer job (several connections, whole folders) for the command-line harnesses
// and turns its outcome into an exit code.

#include "bench/transfer/HarnessSession.h"
#include "ftp/engine/job/JobTypes.h"

namespace bench {

// 0 when every file and folder of the job was done, 1 otherwise.
int RunHarnessJob(CHarnessSession& session, JobRequest request, bool verbose);

}  // namespace bench
