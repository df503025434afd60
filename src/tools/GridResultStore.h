// The store of a pooled run's result files: every job's file is checked
// first, then all of them are stored in one transaction together with the
// removal of the task's earlier results and the run's totals on the task
// row, so that the metabase holds either the whole run or what it had. The
// store holds the metabase's task generation lock throughout, so that no
// other run or store of a task interleaves its rows with this one's.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "workers/common/SGridJobResult.h"

namespace zelkor {

class CDBMetabase;
class CDBTask;
class CQZTask;
struct GridRunRecord;

// One job of a run and what became of it.
struct GridPoolerJob {
  int32_t jobID = 0;
  pid_t pid = -1;
  std::string resultPath;
  bool messaged = false;
  bool exited = false;
  bool timedOut = false;
  int exitCode = -1;
  SGridJobResult result;
  // The store looked at the job's file (its lock taken); only then do
  // `resultRead` and `failure` tell of the file.
  bool checked = false;
  bool resultRead = false;
  // The hypotheses the job's checked file holds.
  int32_t hypotheses = 0;
  bool stored = false;
  // Why the job's file is not fit to store; empty for a sound job.
  std::string failure;
};

// What a stored run left: the task's hypotheses, and for a run whose
// generation ended in an error (RunGenerationError) what the jobs said;
// empty for a sound run.
struct GridRunOutcome {
  int64_t hypotheses = 0;
  std::string generationError;
};

// The generation messages of the jobs that ended cut short by an error:
// a job is interrupted and the task's messages it sends hold more than the
// hypothesis limit's (a hypothesis limit, a time limit or a break leaves
// none other). Each such message once, joined by "; "; empty when there is
// none.
std::string RunGenerationError(const std::vector<GridPoolerJob>& jobs);

// The result file of job `jobID` in `folder`: "TaskResult-<n>.txt".
std::string GridJobResultPath(const std::string& folder, int32_t jobID);

// Job `jobID` of a run whose process the caller did not watch, taken as
// ended with 0 after its message: only its file is checked.
GridPoolerJob GridJobOfFolder(const std::string& folder, int32_t jobID);

// Reads each job's file and stores the run of `task`: the checks first
// (the task's generation lock is taken, else nothing happens; each job
// ended with 0 after its message, its file reads, names its own place as
// its job index and holds status 0; with `run`, the record of the run that
// prepare made, the file echoes that run's mark, division, job count and
// its place; every row passes CheckJobResultFile against the task and the
// rows of its data), then in one transaction the lock pinned, the task's
// earlier results deleted, every file's rows stored with keys past the
// stored ones and the hypotheses numbered 1..n in job order, then in each
// file's order, and the task row set from the jobs' status blocks
// (SetRunTotals) with the jobs' generation messages joined by "; ". The
// run keeps at most the task's HypothesesCountMax hypotheses, as one job
// running the whole task would: each job stops at the limit of its own,
// so the first ones in that order are kept and the rest of the files'
// rows are left out. False, logged, when the lock is held by another
// process, a job fails its checks (its `failure` says why; nothing is
// changed) or a step of the store fails (rolled back: the metabase keeps
// its earlier results and row, the rows of the run are dropped from memory
// again and the row's run columns put back; the task's earlier result
// objects stay dropped from memory until the task's results are loaded
// again). Each job's `checked`, `resultRead` and `stored` tell what became
// of its file; `outcome`, when given, what a store left.
[[nodiscard]] bool StoreGridResults(CDBMetabase& metabase, CQZTask& task, std::vector<GridPoolerJob>& jobs,
                                    const GridRunRecord* run = nullptr, GridRunOutcome* outcome = nullptr);

// The most hypotheses a run of the task keeps: HypothesesCountMax, and at
// least one (a limit of 0 stops a run at its first hypothesis).
int64_t RunHypothesesLimit(const CDBTask& row);

// The rows of the task's data matrix (0 without one): the largest count a
// result of the task can hold.
int32_t TaskRowCount(const CQZTask& task);

// The task row of a finished run: Solved, or Interrupted when any job was
// or `hypotheses` reached the run's limit (RunHypothesesLimit), as one
// job's run stops there; the verifications summed over the jobs; their
// generation times summed and held at the column's largest value;
// HypothesisGenerated when `hypotheses` is above 0. The row is not saved.
void SetRunTotals(CDBTask& row, const std::vector<GridPoolerJob>& jobs, int64_t hypotheses);

} // namespace zelkor
