// A small process pooler for the grid workers: it writes the task
// description of one task, starts the task's worker once per job with the
// worker's positional command line, waits for each job's completion message
// or exit, and stores the run's results in the metabase (StoreGridResults:
// all jobs' files or none).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/GridResultStore.h"
#include "tools/GridRunRecord.h"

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
  // How the task is divided among the jobs (-1: not divided, one job only)
  // and how many of the division's settings are fixed.
  int32_t taskSubMode = -1;
  int32_t taskSubArraySize = -1;
  // How long to wait for all jobs before ending the rest (ms).
  int waitMs = 600000;
};

// The files a run hands its jobs, all in the request's folder.
struct GridPoolerFiles {
  std::string description;
  std::string bitStringCache;
};
GridPoolerFiles GridPoolerInputFiles(const GridPoolerRequest& request);

// The number of sub-tasks the division of TaskSubMode `mode` makes of the
// task, fixing `arraySize` of its settings; -1 without a mode, or when the
// mode has no divider or the divider cannot initialise.
int32_t CountTaskSubTasks(CQZTask& task, int32_t mode, int32_t arraySize);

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

// The first step of a run whose jobs run elsewhere: under the task's
// generation lock writes the task description and the bit-string cache
// into the request's folder, removes the result files an earlier run left
// there, so that none can pass for a job of this one, and records the run
// (GridRunRecord, into `record` and the folder: a new mark, the task, the
// request's jobs, its division and the division's sub-task count, the
// worker's SUBCOUNT, -1 when the task is not divided, the metabase's
// identity, drawn and stored when it has none yet, and the description's
// digest). False, logged, when another process runs or stores a task of
// the metabase, a file cannot be written, the description does not hold
// the task, or the request's jobs are more than one without a division,
// the division's TaskSubArraySize is missing or does not fit the settings
// it steps, or it makes no sub-task: the folder is then left as it was.
[[nodiscard]] bool PrepareGridFolder(const GridPoolerRequest& request, CDBMetabase& metabase, CQZTask& task,
                                     GridRunRecord& record);

// The last step of a run whose jobs ran elsewhere (a scheduler's job
// array): stores the result files of the request's jobs in its folder as
// StoreGridResults stores a run, all or none with the task row updated,
// against the run that PrepareGridFolder recorded there: a folder without
// that record, of another task or of another job count, prepared on
// another metabase or while the task's description (its definition, its
// data description) was other than it is now stores nothing, and neither
// does a set whose files are not the jobs of that run (a file in another's
// place, of another run, division or job count). The files are read in
// job order and the first missing one ends the gather. Where nothing is
// stored the task keeps its earlier results and row, and the log names
// the job and why. Prints each job's status, log and failure to stdout;
// `outcome`, when given, tells what a store left.
[[nodiscard]] bool GatherGridResults(const GridPoolerRequest& request, CDBMetabase& metabase, CQZTask& task,
                                     std::vector<GridPoolerJob>& jobs, GridRunOutcome* outcome = nullptr);

// The whole run over one task of the loaded metabase, under the task's
// generation lock from the first step to the store. Prints each job's
// status, log and, for a failed one, why it failed to stdout. False,
// logged, when another process runs or stores a task of the metabase,
// several jobs are asked for without a division or the division does not
// fit the task (as for PrepareGridFolder), the description or the cache
// cannot be written, a job cannot be started, or the store fails (any job
// failed, timed out or sent no message, or a file could not be stored):
// the metabase then keeps the task's earlier results. `outcome`, when
// given, tells what a store left.
[[nodiscard]] bool RunGridPooler(const GridPoolerRequest& request, CDBMetabase& metabase, CQZTask& task,
                                 std::vector<GridPoolerJob>& jobs, GridRunOutcome* outcome = nullptr);

} // namespace zelkor
