// zelkor-grid-pooler METABASE TASK JOBS WORKER [TaskSubMode [TaskSubArraySize]]:
// runs one task of a metabase as JOBS worker jobs and stores their results.
// zelkor-grid-pooler prepare METABASE TASK FOLDER JOBS [TaskSubMode
// [TaskSubArraySize]] and zelkor-grid-pooler gather METABASE TASK FOLDER
// JOBS: the same run's first and last steps, for jobs that a scheduler runs
// in between.
// METABASE is a metabase file (SQLite) or an ODBC connection string, TASK
// the task's ID or name, WORKER the worker program. The task description
// and the jobs' result files are written in the working directory, or in
// FOLDER.
#include <cstdio>
#include <exception>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "app/DatabaseObjectMaker.h"
#include "core/process/CQZDataParams.h"
#include "core/process/ProcessContext.h"
#include "core/texts/StringTable.h"
#include "core/values/Numbers.h"
#include "db/CDBMetabase.h"
#include "model/CQZMetabase.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTask.h"
#include "tools/GridPooler.h"
#include "tools/ToolCommandLine.h"
#include "tools/ToolMetabase.h"

namespace {

// The workers check the version they are given against their own.
constexpr uint32_t kProgramVersionText = 29955;
// The exit statuses beside 0 (every job's results stored, the generation
// sound) and 1 (nothing stored).
constexpr int kUsageStatus = 2;
constexpr int kGenerationErrorStatus = 3;
// The most jobs one run takes.
constexpr int32_t kMaxJobs = 100000;
constexpr const char* kUsage =
    "usage: zelkor-grid-pooler METABASE TASK JOBS WORKER [TaskSubMode [TaskSubArraySize]]\n"
    "       zelkor-grid-pooler prepare METABASE TASK FOLDER JOBS [TaskSubMode [TaskSubArraySize]]\n"
    "       zelkor-grid-pooler gather METABASE TASK FOLDER JOBS\n";
constexpr const char* kHelp =
    "Runs one task of a metabase as JOBS jobs of the worker program WORKER (SD4ftGridRun,\n"
    "SDKLGridRun or MCGridRun) and stores their results in the metabase.\n"
    "  METABASE          a metabase file (SQLite) or an ODBC connection string\n"
    "  TASK              the task's ID or name\n"
    "  JOBS              the number of jobs, run at the same time (1 to 100000)\n"
    "  WORKER            the worker program's path\n"
    "  TaskSubMode       how the task is divided among the jobs (needed for more than one job):\n"
    "                    0 by the lengths of the leading cedents, 1 by those and the literals'\n"
    "                    coefficient lengths (SD4ftGridRun, SDKLGridRun), 3 by the lengths of the\n"
    "                    leading clustering cedents (MCGridRun)\n"
    "  TaskSubArraySize  how many of the leading settings are divided (1 or more)\n"
    "The task description, the bit-string cache and one result file per job are written in the\n"
    "working folder. The analysed data are read through the data source the metabase names\n"
    "(\"Zelkor DataMining Data\" in a new metabase). A failure prints its first reason and the\n"
    "error log's path. The results are stored all or none: when any job fails, the metabase\n"
    "keeps what it had. A run keeps at most the task's HypothesesCountMax hypotheses, however\n"
    "many jobs share it. Exit status:\n"
    "  0  every job's results were stored (the number of hypotheses is printed)\n"
    "  1  nothing was stored: a job failed (its status and the task's message are printed),\n"
    "     the run or the step was refused, or the store failed\n"
    "  2  the command line is wrong\n"
    "  3  the results were stored, but the generation ended in an error (the task's message is\n"
    "     printed; the task is stored as interrupted with it)\n"
    "While it runs, prepares or stores a task, no other process can run, prepare or store a\n"
    "task of the metabase: a second one is refused with the lock's message.\n"
    "For jobs that run elsewhere (a scheduler's job array, see scripts/grid-slurm):\n"
    "  prepare  writes TaskDescription.txt and BitStringCache.bin into FOLDER, removes the\n"
    "           TaskResult-<n>.txt files an earlier run left there, records the run of JOBS\n"
    "           jobs in FOLDER/GridRun.txt and prints four lines: the sub-task count (-1: not\n"
    "           divided), the task's ID, the workers' version and the run's mark, the worker's\n"
    "           SUBCOUNT, TASKID and VERSION arguments and its GridRun:MARK argument\n"
    "  gather   stores FOLDER/TaskResult-1.txt to TaskResult-JOBS.txt as a run's results when\n"
    "           every one is there with status 0 and is the file of its job of the run that\n"
    "           prepare recorded (its place, mark, job count and division), the task's earlier\n"
    "           results replaced and its row updated; else stores nothing, keeps the earlier\n"
    "           results and names the first job that failed or is missing. A folder prepared\n"
    "           on another metabase, or while the task's definition or data description was\n"
    "           other than it is now, stores nothing either\n";

int Fail(const std::string& text) {
  std::fprintf(stderr, "%s\n", zelkor::ToolFailureText("zelkor-grid-pooler", text).c_str());
  return 1;
}

// The task TASK names: by ID when it is a number, else by name. A number
// that is one task's ID and another's name (a name the store no longer
// takes, but an import or an older store may have given) is refused,
// naming both; so is a name no task has. Null with the reason then.
zelkor::CQZTask* FindTask(zelkor::CQZMetabase& root, const std::string& wanted, std::string& problem) {
  int32_t id = 0;
  const bool number = zelkor::IsDigitsOnly(wanted) && zelkor::ReadWholeLong(wanted, id);
  zelkor::CQZTask* byID = nullptr;
  zelkor::CQZTask* byName = nullptr;
  for (zelkor::CDBWrap* wrap : root.Tasks()) {
    auto* task = static_cast<zelkor::CQZTask*>(wrap);
    const zelkor::CDBTask* row = task->GetTaskRecord();
    if (row != nullptr && number && row->GetID() == id)
      byID = task;
    if (row != nullptr && row->GetName() == wanted)
      byName = task;
  }
  if (byID != nullptr && byName != nullptr && byID != byName) {
    const std::string other = std::to_string(byName->GetTaskRecord()->GetID());
    problem = "'" + wanted + "' is the ID of the task '" + byID->GetName() + "' and the name of the task with ID " +
              other + ": give " + other + " for the task named '" + wanted + "', or '" + byID->GetName() +
              "' for the task " + wanted + ".";
    return nullptr;
  }
  zelkor::CQZTask* task = byID != nullptr ? byID : byName;
  if (task == nullptr)
    problem = "there is no task '" + wanted + "'.";
  return task;
}

enum class Step { Run, Prepare, Gather };

// What a command line asks, its arguments after the step's name.
struct PoolerCommand {
  Step step = Step::Run;
  std::vector<std::string> arguments;
};

PoolerCommand ReadCommand(int argc, char** argv) {
  PoolerCommand command;
  const std::string first = argc > 1 ? argv[1] : "";
  command.step = first == "prepare" ? Step::Prepare : first == "gather" ? Step::Gather : Step::Run;
  command.arguments.assign(argv + (command.step == Step::Run ? 1 : 2), argv + argc);
  return command;
}

bool HasArgumentCount(const PoolerCommand& command) {
  const size_t count = command.arguments.size();
  switch (command.step) {
  case Step::Prepare:
    return count >= 4 && count <= 6;
  case Step::Gather:
    return count == 4;
  case Step::Run:
    break;
  }
  return count >= 4 && count <= 6;
}

// A number argument: digits only, from `lowest` to `highest`. Empty when
// it is one, else why not.
std::string NumberProblem(const std::string& name, const std::string& text, int32_t lowest, int32_t highest,
                          int32_t& value) {
  if (zelkor::IsDigitsOnly(text) && zelkor::ReadWholeLong(text, value) && value >= lowest && value <= highest)
    return {};
  return name + " must be a number from " + std::to_string(lowest) + " to " + std::to_string(highest) + ", not '" +
         text + "'.";
}

// The request of a command: the run takes JOBS and WORKER, the others a
// FOLDER and JOBS in the third and fourth places. Empty when every number
// reads, else why one does not.
std::string MakeRequest(const PoolerCommand& command, zelkor::GridPoolerRequest& request) {
  const std::vector<std::string>& arguments = command.arguments;
  const bool run = command.step == Step::Run;
  request.folder = run ? "." : arguments[2];
  const std::string& jobs = arguments[run ? 2 : 3];
  if (run)
    request.workerProgram = arguments[3];
  std::string problem = NumberProblem("JOBS", jobs, 1, kMaxJobs, request.jobCount);
  if (command.step != Step::Gather && problem.empty() && arguments.size() > 4)
    problem = NumberProblem("TaskSubMode", arguments[4], 0, 3, request.taskSubMode);
  if (command.step != Step::Gather && problem.empty() && arguments.size() > 5)
    problem = NumberProblem("TaskSubArraySize", arguments[5], 1, std::numeric_limits<int32_t>::max(),
                            request.taskSubArraySize);
  return problem;
}

// A run or gather that stored its results: how many hypotheses the task
// now has, and a generation that ended in an error said as one with the
// task's message.
int ReportStored(const zelkor::CQZTask& task, const zelkor::GridRunOutcome& outcome) {
  const zelkor::CDBTask& row = *task.GetTaskRecord();
  std::printf("Task %d: %lld %s stored\n", row.GetID(), static_cast<long long>(outcome.hypotheses),
              outcome.hypotheses == 1 ? "hypothesis" : "hypotheses");
  std::fflush(stdout);
  if (outcome.generationError.empty())
    return 0;
  std::fprintf(stderr,
               "zelkor-grid-pooler: error: the generation of the task %d ended in an error: %s (what it found is "
               "stored, the task marked interrupted)\n",
               row.GetID(), row.GetGenerationMsg().c_str());
  return kGenerationErrorStatus;
}

// A run or gather that stored nothing: each failed job named on stderr.
int FailJobs(const std::vector<zelkor::GridPoolerJob>& jobs) {
  for (const zelkor::GridPoolerJob& job : jobs)
    if (!job.failure.empty())
      std::fprintf(stderr, "zelkor-grid-pooler: job %d failed: %s\n", job.jobID, job.failure.c_str());
  return Fail("the results were not stored; the metabase keeps the task's earlier results.");
}

int RunStep(const PoolerCommand& command, zelkor::CDBMetabase& metabase, zelkor::CQZTask& task,
            const zelkor::GridPoolerRequest& request) {
  std::vector<zelkor::GridPoolerJob> jobs;
  zelkor::GridRunOutcome outcome;
  switch (command.step) {
  case Step::Prepare: {
    zelkor::GridRunRecord run;
    if (!zelkor::PrepareGridFolder(request, metabase, task, run))
      return Fail("the folder '" + request.folder + "' cannot be prepared.");
    std::printf("%d\n%d\n%s\n%s\n", run.taskSubCount, run.taskID,
                std::string(zelkor::LoadResourceString(kProgramVersionText)).c_str(), run.mark.c_str());
    return 0;
  }
  case Step::Gather:
    return zelkor::GatherGridResults(request, metabase, task, jobs, &outcome) ? ReportStored(task, outcome)
                                                                              : FailJobs(jobs);
  case Step::Run:
    break;
  }
  return zelkor::RunGridPooler(request, metabase, task, jobs, &outcome) ? ReportStored(task, outcome) : FailJobs(jobs);
}

int Run(const PoolerCommand& command) {
  zelkor::GridPoolerRequest request;
  if (const std::string problem = MakeRequest(command, request); !problem.empty())
    return Fail(problem);
  zelkor::DatabaseObjectMaker maker;
  if (!maker.IsCatalogInstalled())
    return Fail("the table catalog of this program is not sound.");
  zelkor::ProcessContext context(maker);
  if (const std::string problem = zelkor::ConnectToolMetabase(context, command.arguments[0]); !problem.empty())
    return Fail(problem);
  zelkor::CDBMetabase& metabase = *context.Metabase();
  zelkor::CQZMetabase* root = context.ObjectModel();
  if (root == nullptr || !root->LoadData())
    return Fail("the metabase cannot be loaded.");
  std::string problem;
  zelkor::CQZTask* task = FindTask(*root, command.arguments[1], problem);
  if (task == nullptr)
    return Fail(problem);
  return RunStep(command, metabase, *task, request);
}

} // namespace

int main(int argc, char** argv) {
  const std::span<const char* const> given(argv + 1, static_cast<size_t>(argc - 1));
  if (zelkor::IsHelpRequest(given)) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return 0;
  }
  const PoolerCommand command = ReadCommand(argc, argv);
  if (!HasArgumentCount(command)) {
    std::fputs(kUsage, stderr);
    return kUsageStatus;
  }
  if (const std::string_view option = zelkor::FindSwitchLikeArgument(given); !option.empty()) {
    std::fprintf(stderr, "zelkor-grid-pooler: error: '%.*s' looks like a switch and this tool takes none\n",
                 static_cast<int>(option.size()), option.data());
    std::fputs(kUsage, stderr);
    return kUsageStatus;
  }
  try {
    return Run(command);
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
}
