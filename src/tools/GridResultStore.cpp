#include "tools/GridResultStore.h"

#include <algorithm>
#include <limits>

#include "core/files/AppLog.h"
#include "core/files/CExtStdioFile.h"
#include "db/CDBMetabase.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTaskTop.h"
#include "tools/JobResultCheck.h"

namespace zelkor {

namespace {

// The end of a process by a signal, as the pooler notes it.
constexpr int kSignalExitBase = 128;

// Opens the job's file and reads its status block, leaving the file at its
// first table section.
bool OpenJobFile(GridPoolerJob& job, CExtStdioFile& file) {
  job.resultRead = file.Open(job.resultPath, CExtStdioFile::Mode::Read, CExtStdioFile::Sharing::Shared) &&
                   job.result.ReadSections(file);
  return job.resultRead;
}

// Why the job's file may not be stored; empty when it may.
std::string JobFailure(const GridPoolerJob& job) {
  if (job.timedOut)
    return "it was still running at the end of the wait and was ended";
  if (job.exited && job.exitCode > kSignalExitBase)
    return "it was ended by signal " + std::to_string(job.exitCode - kSignalExitBase);
  if (!job.resultRead)
    return "its result file '" + job.resultPath + "' is missing or does not read";
  if (job.result.m_status != 0)
    return "it ended with status " + std::to_string(job.result.m_status);
  if (job.exitCode != 0)
    return "it exited with code " + std::to_string(job.exitCode);
  if (!job.messaged)
    return "it sent no completion message";
  return {};
}

// Every job checked, its status block read and every row of its file
// checked against the task; false when any job failed.
bool CheckJobs(CDBMetabase& metabase, int32_t taskID, std::vector<GridPoolerJob>& jobs) {
  bool sound = true;
  for (GridPoolerJob& job : jobs) {
    CExtStdioFile file;
    job.result = SGridJobResult{};
    (void)OpenJobFile(job, file);
    job.failure = JobFailure(job);
    std::string reason;
    if (job.failure.empty() && !CheckJobResultFile(metabase, taskID, job.resultPath, reason))
      job.failure = "its result file '" + job.resultPath + "' was refused: " + reason;
    if (!job.failure.empty()) {
      LogError("The job " + std::to_string(job.jobID) + " failed: " + job.failure + ".");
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
                            "TaskID = " + std::to_string(row.GetID()), ""))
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

// The steps inside the transaction; false at the first that fails.
bool StoreInTransaction(CDBMetabase& metabase, CQZTaskTop& task, std::vector<GridPoolerJob>& jobs) {
  if (!task.DeleteResults()) {
    LogError("The earlier results of the task " + std::to_string(task.GetTaskRecord()->GetID()) +
             " cannot be deleted!");
    return false;
  }
  std::vector<std::string> messages;
  for (GridPoolerJob& job : jobs) {
    CExtStdioFile file;
    if (!OpenJobFile(job, file) || !metabase.ImportTaskResultsInTransaction(file)) {
      LogError("The result file '" + job.resultPath + "' of the job " + std::to_string(job.jobID) +
               " cannot be stored!");
      return false;
    }
    // The job's task row follows its results; a file without one adds no
    // message.
    CDBTask jobRow;
    if (ReadJobTaskRow(file, jobRow) && !jobRow.GetGenerationMsg().empty())
      messages.push_back(jobRow.GetGenerationMsg());
  }
  CDBTask& row = *task.GetTaskRecord();
  int64_t hypotheses = 0;
  if (!CountHypotheses(metabase, row, hypotheses))
    return false;
  SetRunTotals(row, jobs, hypotheses);
  row.SetGenerationMsg(JoinMessages(messages));
  return row.Save();
}

} // namespace

std::string GridJobResultPath(const std::string& folder, int32_t jobID) {
  return folder + "/TaskResult-" + std::to_string(jobID) + ".txt";
}

std::vector<GridPoolerJob> GridJobsOfFolder(const std::string& folder, int32_t jobCount) {
  std::vector<GridPoolerJob> jobs;
  for (int32_t id = 1; id <= jobCount; ++id) {
    GridPoolerJob job;
    job.jobID = id;
    job.resultPath = GridJobResultPath(folder, id);
    job.messaged = job.exited = true;
    job.exitCode = 0;
    jobs.push_back(std::move(job));
  }
  return jobs;
}

void SetRunTotals(CDBTask& row, const std::vector<GridPoolerJob>& jobs, int64_t hypotheses) {
  bool interrupted = false;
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

bool StoreGridResults(CDBMetabase& metabase, CQZTask& task, std::vector<GridPoolerJob>& jobs) {
  const int32_t taskID = task.GetTaskRecord() == nullptr ? -1 : task.GetTaskRecord()->GetID();
  auto* top = dynamic_cast<CQZTaskTop*>(&task);
  if (top == nullptr || taskID < 0) {
    LogError("The task " + std::to_string(taskID) + " cannot take the results of a run!");
    return false;
  }
  if (!CheckJobs(metabase, taskID, jobs)) {
    LogError("The results of the task " + std::to_string(taskID) +
             " were not stored: the metabase keeps its earlier results.");
    return false;
  }
  const std::vector<int32_t> mark = metabase.MarkResultRows();
  const RunColumns before = RunColumns::Of(*task.GetTaskRecord());
  if (!metabase.BeginTransaction())
    return false;
  if (StoreInTransaction(metabase, *top, jobs) && metabase.CommitTransaction()) {
    for (GridPoolerJob& job : jobs)
      job.stored = true;
    return true;
  }
  metabase.RollbackTransaction();
  metabase.DropResultRowsAbove(mark);
  before.PutBack(*task.GetTaskRecord());
  LogError("The results of the task " + std::to_string(taskID) +
           " were not stored: the metabase keeps its earlier results.");
  return false;
}

} // namespace zelkor
