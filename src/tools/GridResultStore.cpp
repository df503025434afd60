#include "tools/GridResultStore.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/files/AppLog.h"
#include "core/files/CExtStdioFile.h"
#include "core/texts/StringTable.h"
#include "db/CDBMetabase.h"
#include "model/description/CQZDataTable.h"
#include "schema/description/CDBDataTable.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTaskTop.h"
#include "tools/GridRunRecord.h"
#include "tools/GridTaskLock.h"
#include "tools/JobResultCheck.h"

namespace zelkor {

namespace {

// The end of a process by a signal, as the pooler notes it.
constexpr int kSignalExitBase = 128;
// The task's message when a run stops at HypothesesCountMax.
constexpr uint32_t kTooManyHypothesesText = 30234;

std::string Num(int64_t value) { return std::to_string(value); }

// Opens the job's file and reads its status block, leaving the file at its
// first table section.
bool OpenJobFile(GridPoolerJob& job, CExtStdioFile& file) {
  job.resultRead = file.Open(job.resultPath, CExtStdioFile::Mode::Read, CExtStdioFile::Sharing::Shared) &&
                   job.result.ReadSections(file);
  return job.resultRead;
}

// What of the run the job's echo does not match; empty when it matches.
std::string RunMismatch(const GridPoolerJob& job, const GridRunRecord& run) {
  const std::optional<GridRunEcho> echo = job.result.RunEcho();
  if (!echo)
    return "its result file names no run (a job started without the run's \"GridRun:\" argument)";
  if (echo->mark != run.mark)
    return "its result file is of another run (" + echo->mark + ", not " + run.mark + ")";
  const GridRunEcho expected{run.mark, run.taskSubCount, run.taskSubMode, run.taskSubArraySize, run.jobCount,
                             job.jobID};
  if (*echo != expected)
    return "it ran as \"" + echo->LogLine() + "\", not as the run was prepared (\"" + expected.LogLine() + "\")";
  return {};
}

// Why the job's file may not be stored; empty when it may.
std::string JobFailure(const GridPoolerJob& job, const GridRunRecord* run) {
  if (job.timedOut)
    return "it was still running at the end of the wait and was ended";
  if (job.exited && job.exitCode > kSignalExitBase)
    return "it was ended by signal " + Num(job.exitCode - kSignalExitBase);
  if (!job.resultRead)
    return "its result file '" + job.resultPath + "' is missing or does not read";
  if (job.result.m_jobIndex != job.jobID)
    return "its result file '" + job.resultPath + "' is the file of job " + Num(job.result.m_jobIndex) +
           ", not of job " + Num(job.jobID);
  if (job.result.m_status != 0) {
    const std::string reason = job.result.FailureReason();
    return "it ended with status " + Num(job.result.m_status) + (reason.empty() ? "" : ": " + reason);
  }
  if (run != nullptr)
    if (std::string mismatch = RunMismatch(job, *run); !mismatch.empty())
      return mismatch;
  if (job.exitCode != 0)
    return "it exited with code " + Num(job.exitCode);
  if (!job.messaged)
    return "it sent no completion message";
  return {};
}

// Every job checked, its status block read and every row of its file
// checked against the task (the rows of its data: `rowCount`); false when
// any job failed. The lock is kept alive from file to file.
bool CheckJobs(CDBMetabase& metabase, const CQZTaskTop& task, int32_t rowCount, const GridRunRecord* run,
               GridTaskLock& lock, std::vector<GridPoolerJob>& jobs) {
  bool sound = true;
  for (GridPoolerJob& job : jobs) {
    if (!lock.Refresh())
      return false;
    CExtStdioFile file;
    job.result = SGridJobResult{};
    job.checked = true;
    (void)OpenJobFile(job, file); // a file that does not read is the job's failure
    job.failure = JobFailure(job, run);
    std::string reason;
    JobFileHypotheses rows;
    if (job.failure.empty() && !CheckJobResultFile(metabase, task, rowCount, job.resultPath, reason, &rows))
      job.failure = "its result file '" + job.resultPath + "' was refused: " + reason;
    job.hypotheses = static_cast<int32_t>(rows.hypotheses.size());
    if (!job.failure.empty()) {
      LogError("The job " + Num(job.jobID) + " failed: " + job.failure + ".");
      sound = false;
    }
  }
  return sound;
}

// What a store changes in memory on the task row, to be put back when the
// transaction is rolled back.
struct RunColumns {
  int32_t status;
  bool interrupted;
  bool generated;
  int64_t tests;
  int32_t time;
  int32_t streamed;
  std::string message;

  static RunColumns Of(const CDBTask& row) {
    return {row.GetGenerationStatus(),   row.IsGenerationInterrupted(), row.IsHypothesisGenerated(),
            row.GetGenerationNrOfTests(), row.GetGenerationTotalTime(), row.GetGridStreamedResultsCount(),
            row.GetGenerationMsg()};
  }
  void PutBack(CDBTask& row) const {
    row.SetGenerationStatus(status);
    row.SetGenerationInterrupted(interrupted);
    row.SetHypothesisGenerated(generated);
    row.SetGenerationNrOfTests(tests);
    row.SetGenerationTotalTime(time);
    row.SetGridStreamedResultsCount(streamed);
    row.SetGenerationMsg(message);
  }
};

// The task's stored hypotheses, seen inside the open transaction.
bool CountHypotheses(CDBMetabase& metabase, const CDBTask& row, int64_t& count) {
  int32_t counted = 0;
  if (!metabase.SelectValue(&counted, ToCode(DBColumnType::Long), "Count(*)", std::string(kTiHypothesis.tableName),
                            "TaskID = " + Num(row.GetID()), ""))
    return false;
  count = counted;
  return true;
}

// The jobs' messages in job order, each once, joined by "; ".
std::string JoinMessages(const std::vector<std::string>& messages) {
  std::string joined;
  for (size_t i = 0; i < messages.size(); ++i) {
    if (std::find(messages.begin(), messages.begin() + static_cast<std::ptrdiff_t>(i), messages[i]) !=
        messages.begin() + static_cast<std::ptrdiff_t>(i))
      continue;
    joined += (joined.empty() ? "" : "; ") + messages[i];
  }
  return joined;
}

// A message of the task that says no more than that the run stopped at
// the hypothesis limit.
bool SaysOnlyTheLimit(std::string message) {
  const std::string_view limit = LoadResourceString(kTooManyHypothesesText);
  for (size_t at = message.find(limit); !limit.empty() && at != std::string::npos; at = message.find(limit))
    message.erase(at, limit.size());
  return message.find_first_not_of("; ") == std::string::npos;
}

// The task's message of a run: the jobs' messages, and the limit's when
// the run stopped there and no job said so (each job stopped short of the
// limit on its own).
std::string RunMessage(const std::vector<std::string>& messages, bool stoppedAtLimit) {
  std::string joined = JoinMessages(messages);
  const std::string_view limit = LoadResourceString(kTooManyHypothesesText);
  if (stoppedAtLimit && joined.find(limit) == std::string::npos)
    joined += (joined.empty() ? "" : "; ") + std::string(limit);
  return joined;
}

// The result tables of the job's file as the store takes them, in `file`:
// the file as it stands when its hypotheses fit in `room`, else only the
// rows under its first `room` hypotheses, the rest passing the limit of
// the run. False, logged, when the file no longer reads as checked.
bool OpenJobTables(CDBMetabase& metabase, const CQZTaskTop& task, int32_t rowCount, GridPoolerJob& job, int64_t room,
                   CExtStdioFile& file) {
  if (!OpenJobFile(job, file))
    return false;
  if (job.hypotheses <= room)
    return true;
  JobFileHypotheses rows;
  std::string reason;
  std::string sections;
  if ((room > 0 && !CheckJobResultFile(metabase, task, rowCount, job.resultPath, reason, &rows)) ||
      !KeepFirstHypotheses(job.resultPath, rows, static_cast<size_t>(std::max<int64_t>(room, 0)), sections, reason)) {
    LogError("The result file '" + job.resultPath + "' changed while it was stored: " + reason + ".");
    return false;
  }
  (void)file.Close(); // read only: nothing to lose
  return file.OpenBytes(sections);
}

// The job's generation messages: its log's, and for a file of an earlier
// build those of the task row that follows its results.
void CollectMessages(const GridPoolerJob& job, CExtStdioFile& file, std::vector<std::string>& messages) {
  for (std::string& message : job.result.GenerationMessages())
    messages.push_back(std::move(message));
  CDBTask jobRow;
  if (ReadJobTaskRow(file, jobRow) && !jobRow.GetGenerationMsg().empty())
    messages.push_back(jobRow.GetGenerationMsg());
}

// The steps inside the transaction; false at the first that fails.
bool StoreInTransaction(CDBMetabase& metabase, CQZTaskTop& task, int32_t rowCount, GridTaskLock& lock,
                        std::vector<GridPoolerJob>& jobs, int64_t& hypotheses) {
  if (!lock.Pin())
    return false;
  if (!task.DeleteResults()) {
    LogError("The earlier results of the task " + Num(task.GetTaskRecord()->GetID()) + " cannot be deleted!");
    return false;
  }
  // Each job numbers its own hypotheses from 1; the run's are numbered 1
  // to n in job order, then in the order of each job's file.
  int32_t number = 0;
  const auto numberHypothesis = [&number](CDBObject& row) {
    if (auto* hypothesis = dynamic_cast<CDBHypothesis*>(&row))
      hypothesis->SetOrdBeforeAdd(++number);
  };
  std::vector<std::string> messages;
  CDBTask& row = *task.GetTaskRecord();
  const int64_t limit = RunHypothesesLimit(row);
  int64_t taken = 0;
  for (GridPoolerJob& job : jobs) {
    CExtStdioFile file;
    if (!OpenJobTables(metabase, task, rowCount, job, limit - taken, file) ||
        !metabase.ImportTaskResultsInTransaction(file, numberHypothesis)) {
      LogError("The result file '" + job.resultPath + "' of the job " + Num(job.jobID) + " cannot be stored!");
      return false;
    }
    taken += std::min<int64_t>(job.hypotheses, limit - taken);
    CollectMessages(job, file, messages);
  }
  if (!CountHypotheses(metabase, row, hypotheses))
    return false;
  SetRunTotals(row, jobs, hypotheses);
  row.SetGenerationMsg(RunMessage(messages, hypotheses >= limit));
  return row.Save();
}

void ReportKept(int32_t taskID) {
  LogError("The results of the task " + Num(taskID) + " were not stored: the metabase keeps its earlier results.");
}

} // namespace

std::string GridJobResultPath(const std::string& folder, int32_t jobID) {
  return folder + "/TaskResult-" + std::to_string(jobID) + ".txt";
}

std::string RunGenerationError(const std::vector<GridPoolerJob>& jobs) {
  std::vector<std::string> errors;
  for (const GridPoolerJob& job : jobs) {
    if (job.result.m_interrupted == 0)
      continue;
    for (std::string& message : job.result.GenerationMessages())
      if (!SaysOnlyTheLimit(message))
        errors.push_back(std::move(message));
  }
  return JoinMessages(errors);
}

GridPoolerJob GridJobOfFolder(const std::string& folder, int32_t jobID) {
  GridPoolerJob job;
  job.jobID = jobID;
  job.resultPath = GridJobResultPath(folder, jobID);
  job.messaged = job.exited = true;
  job.exitCode = 0;
  return job;
}

int32_t TaskRowCount(const CQZTask& task) {
  const CQZDataTable* matrix = task.GetDataMatrix();
  const CDBDataTable* row = matrix == nullptr ? nullptr : matrix->GetDataTableRecord();
  return row == nullptr ? 0 : std::max(0, row->GetRecordCount());
}

int64_t RunHypothesesLimit(const CDBTask& row) { return std::max<int64_t>(row.GetHypothesesCountMax(), 1); }

void SetRunTotals(CDBTask& row, const std::vector<GridPoolerJob>& jobs, int64_t hypotheses) {
  bool interrupted = hypotheses >= RunHypothesesLimit(row);
  uint64_t tests = 0;
  int64_t time = 0;
  for (const GridPoolerJob& job : jobs) {
    interrupted = interrupted || job.result.m_interrupted != 0;
    tests += job.result.m_verifications;
    time += std::max(job.result.m_generationTimeMs, 0);
  }
  row.SetGenerationStatus(interrupted ? kTaskInterrupted : kTaskSolved);
  row.SetGenerationInterrupted(interrupted);
  row.SetGenerationNrOfTests(static_cast<int64_t>(std::min<uint64_t>(tests, std::numeric_limits<int64_t>::max())));
  row.SetGenerationTotalTime(static_cast<int32_t>(std::min<int64_t>(time, std::numeric_limits<int32_t>::max())));
  row.SetHypothesisGenerated(hypotheses > 0);
}

bool StoreGridResults(CDBMetabase& metabase, CQZTask& task, std::vector<GridPoolerJob>& jobs, const GridRunRecord* run,
                      GridRunOutcome* outcome) {
  const int32_t taskID = task.GetTaskRecord() == nullptr ? -1 : task.GetTaskRecord()->GetID();
  auto* top = dynamic_cast<CQZTaskTop*>(&task);
  if (top == nullptr || taskID < 0) {
    LogError("The task " + Num(taskID) + " cannot take the results of a run!");
    return false;
  }
  GridTaskLock lock(metabase.GetParams(), taskID);
  if (!lock.IsHeld()) {
    LogError("The task " + Num(taskID) + " is being run or stored by another process.");
    ReportKept(taskID);
    return false;
  }
  const int32_t rowCount = run != nullptr ? run->rowCount : TaskRowCount(task);
  if (!CheckJobs(metabase, *top, rowCount, run, lock, jobs)) {
    ReportKept(taskID);
    return false;
  }
  const std::vector<int32_t> mark = metabase.MarkResultRows();
  const RunColumns before = RunColumns::Of(*task.GetTaskRecord());
  if (!metabase.BeginTransaction())
    return false;
  int64_t hypotheses = 0;
  if (StoreInTransaction(metabase, *top, rowCount, lock, jobs, hypotheses) && metabase.CommitTransaction()) {
    for (GridPoolerJob& job : jobs)
      job.stored = true;
    if (outcome != nullptr)
      *outcome = {hypotheses, RunGenerationError(jobs)};
    return true;
  }
  metabase.RollbackTransaction();
  metabase.DropResultRowsAbove(mark);
  before.PutBack(*task.GetTaskRecord());
  ReportKept(taskID);
  return false;
}

} // namespace zelkor
