// A small process pooler for the grid workers: it writes the task
// description of one task, starts the task's worker once per job with the
// worker's positional command line, waits for each job's completion message
// or exit, and stores the results of the complete jobs in the metabase.
//
// Only files that are whole are stored: the worker wrote them under a
// temporary name and renamed them, their status is 0, the worker sent its
// message and exited with 0. Each file is stored in one transaction.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "workers/common/SGridJobResult.h"

namespace zelkor {

class CQZAttribute;
class CQZTask;
class CDBMetabase;

struct GridPoolerRequest {
  // The worker program to start (a path, or a name found on PATH).
  std::string workerProgram;
  // Where the task description and the result files go.
  std::string folder;
  int32_t jobCount = 1;
  int32_t taskSubMode = -1;
  int32_t taskSubArraySize = -1;
  // How long to wait for all jobs before ending the rest (ms).
  int waitMs = 600000;
};

// One started job and what became of it.
struct GridPoolerJob {
  int32_t jobID = 0;
  pid_t pid = -1;
  std::string resultPath;
  bool messaged = false;
  bool exited = false;
  bool timedOut = false;
  int exitCode = -1;
  SGridJobResult result;
  bool resultRead = false;
  bool stored = false;
};

// The files a run hands its jobs, all in the request's folder.
struct GridPoolerFiles {
  std::string description;
  std::string bitStringCache;
};
GridPoolerFiles GridPoolerInputFiles(const GridPoolerRequest& request);

// The result file of job `jobIndex` (1-based) in `folder`.
std::string GridJobResultPath(const std::string& folder, int32_t jobIndex);

// The worker's arguments of job `jobIndex` (1-based) of the request.
std::vector<std::string> GridWorkerArguments(const GridPoolerRequest& request, int32_t taskID, int32_t taskSubCount,
                                             int32_t jobIndex, const GridPoolerFiles& files,
                                             const std::string& resultPath, pid_t poolerPid);

// The attributes the task's settings name, each once, in ID order.
std::vector<CQZAttribute*> TaskAttributes(const CQZTask& task);
// Builds the cards of the task's attributes (from the data where they are
// not built yet) and writes them into the bit-string cache file, so that
// the jobs never read the data. False, logged, when an attribute's cards
// cannot be built or the file cannot be written.
[[nodiscard]] bool WriteTaskBitStringCache(CQZTask& task, const std::string& path);

// The first step of a run: writes the task description and the bit-string
// cache into the request's folder and removes the result files an earlier
// run left there, so that none can pass for a job of this one.
// `subTaskCount` is the divider's count of sub-tasks (-1: the task is not
// divided), the worker's SUBCOUNT. False, logged, when a file cannot be
// written.
[[nodiscard]] bool PrepareGridFolder(const GridPoolerRequest& request, CDBMetabase& metabase, CQZTask& task,
                                     int32_t& subTaskCount);

// The last step of a run whose jobs ran elsewhere (a scheduler's job
// array): reads the result file of each of the request's jobs in its
// folder, and only when every one is there with status 0 deletes the
// task's earlier results, stores each file and writes the jobs' summed
// verifications and the task's new status into its row. Otherwise nothing
// is stored, the earlier results stay, and the log names the jobs that
// failed or left no file. Prints each job's status and log to stdout.
[[nodiscard]] bool GatherGridResults(const GridPoolerRequest& request, CDBMetabase& metabase, CQZTask& task,
                                     std::vector<GridPoolerJob>& jobs);

// The whole run over one task of the loaded metabase. Prints each job's
// status and log to stdout. False, logged, when the description or the
// cache cannot be written, a job cannot be started, or any job failed, timed out, sent no
// message or could not be stored; the other jobs' results are stored all
// the same.
[[nodiscard]] bool RunGridPooler(const GridPoolerRequest& request, CDBMetabase& metabase, CQZTask& task,
                                 std::vector<GridPoolerJob>& jobs);

} // namespace zelkor
