// zelkor-grid-pooler METABASE TASK JOBS WORKER [TaskSubMode [TaskSubArraySize]]:
// runs one task of a metabase as JOBS worker jobs and stores their results.
// zelkor-grid-pooler prepare METABASE TASK FOLDER [TaskSubMode [TaskSubArraySize]]
// and zelkor-grid-pooler gather METABASE TASK FOLDER JOBS: the same run's
// first and last steps, for jobs that a scheduler runs in between.
// METABASE is a metabase file (SQLite) or an ODBC connection string, TASK
// the task's ID or name, WORKER the worker program. The task description
// and the jobs' result files are written in the working directory, or in
// FOLDER.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "app/DatabaseObjectMaker.h"
#include "core/process/CQZDataParams.h"
#include "core/process/ProcessContext.h"
#include "core/texts/StringTable.h"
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
constexpr const char* kUsage =
    "usage: zelkor-grid-pooler METABASE TASK JOBS WORKER [TaskSubMode [TaskSubArraySize]]\n"
    "       zelkor-grid-pooler prepare METABASE TASK FOLDER [TaskSubMode [TaskSubArraySize]]\n"
    "       zelkor-grid-pooler gather METABASE TASK FOLDER JOBS\n";
constexpr const char* kHelp =
    "Runs one task of a metabase as JOBS jobs of the worker program WORKER (SD4ftGridRun,\n"
    "SDKLGridRun or MCGridRun) and stores their results in the metabase.\n"
    "  METABASE          a metabase file (SQLite) or an ODBC connection string\n"
    "  TASK              the task's ID or name\n"
    "  JOBS              the number of jobs, run at the same time\n"
    "  WORKER            the worker program's path\n"
    "  TaskSubMode       how the task is divided among the jobs (needed for more than one job):\n"
    "                    0 by the lengths of the leading cedents, 1 by those and the literals'\n"
    "                    coefficient lengths (SD4ftGridRun, SDKLGridRun), 3 by the lengths of the\n"
    "                    leading clustering cedents (MCGridRun)\n"
    "  TaskSubArraySize  how many of the leading settings are divided (1 or more)\n"
    "The task description, the bit-string cache and one result file per job are written in the\n"
    "working folder. The analysed data are read through the data source the metabase names\n"
    "(\"Zelkor DataMining Data\" in a new metabase). A failure prints its first reason and the\n"
    "error log's path; the exit status is 0 only when every job's results were stored. The\n"
    "results are stored all or none: when any job fails, the metabase keeps what it had.\n"
    "For jobs that run elsewhere (a scheduler's job array, see scripts/grid-slurm):\n"
    "  prepare  writes TaskDescription.txt and BitStringCache.bin into FOLDER, removes the\n"
    "           TaskResult-<n>.txt files an earlier run left there and prints three lines:\n"
    "           the sub-task count (-1: not divided), the task's ID and the workers' version,\n"
    "           the worker's SUBCOUNT, TASKID and VERSION arguments\n"
    "  gather   stores FOLDER/TaskResult-1.txt to TaskResult-JOBS.txt as a run's results when\n"
    "           every one is there with status 0, the task's earlier results replaced and its\n"
    "           row updated; else stores nothing, keeps the earlier results and names the jobs\n"
    "           that failed\n";

int Fail(const std::string& text) {
  std::fprintf(stderr, "%s\n", zelkor::ToolFailureText("zelkor-grid-pooler", text).c_str());
  return 1;
}

// The task by ID when TASK is a number, else by name.
zelkor::CQZTask* FindTask(zelkor::CQZMetabase& root, const std::string& wanted) {
  char* end = nullptr;
  const long id = std::strtol(wanted.c_str(), &end, 10);
  const bool byID = !wanted.empty() && *end == '\0';
  for (zelkor::CDBWrap* wrap : root.Tasks()) {
    auto* task = static_cast<zelkor::CQZTask*>(wrap);
    const zelkor::CDBTask* row = task->GetTaskRecord();
    if (row != nullptr && (byID ? row->GetID() == id : row->GetName() == wanted))
      return task;
  }
  return nullptr;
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
    return count >= 3 && count <= 5;
  case Step::Gather:
    return count == 4;
  case Step::Run:
    break;
  }
  return count >= 4 && count <= 6;
}

// The request of a command: the run takes JOBS and WORKER, the others a
// FOLDER (and gather JOBS) in the third place.
zelkor::GridPoolerRequest MakeRequest(const PoolerCommand& command) {
  const std::vector<std::string>& arguments = command.arguments;
  zelkor::GridPoolerRequest request;
  size_t modeAt = 4;
  if (command.step == Step::Run) {
    request.jobCount = std::atoi(arguments[2].c_str());
    request.workerProgram = arguments[3];
    request.folder = ".";
  } else {
    request.folder = arguments[2];
    modeAt = 3;
    if (command.step == Step::Gather)
      request.jobCount = std::atoi(arguments[3].c_str());
  }
  if (command.step != Step::Gather && arguments.size() > modeAt)
    request.taskSubMode = std::atoi(arguments[modeAt].c_str());
  if (command.step != Step::Gather && arguments.size() > modeAt + 1)
    request.taskSubArraySize = std::atoi(arguments[modeAt + 1].c_str());
  return request;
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
  switch (command.step) {
  case Step::Prepare: {
    int32_t subTaskCount = -1;
    if (!zelkor::PrepareGridFolder(request, metabase, task, subTaskCount))
      return Fail("the folder '" + request.folder + "' cannot be prepared.");
    std::printf("%d\n%d\n%s\n", subTaskCount, task.GetTaskRecord()->GetID(),
                std::string(zelkor::LoadResourceString(kProgramVersionText)).c_str());
    return 0;
  }
  case Step::Gather:
    return zelkor::GatherGridResults(request, metabase, task, jobs) ? 0 : FailJobs(jobs);
  case Step::Run:
    break;
  }
  return zelkor::RunGridPooler(request, metabase, task, jobs) ? 0 : FailJobs(jobs);
}

int Run(const PoolerCommand& command) {
  const zelkor::GridPoolerRequest request = MakeRequest(command);
  if (command.step != Step::Prepare && request.jobCount < 1)
    return Fail("JOBS must be 1 or more.");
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
  zelkor::CQZTask* task = FindTask(*root, command.arguments[1]);
  if (task == nullptr)
    return Fail("there is no task '" + command.arguments[1] + "'.");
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
    return 2;
  }
  if (const std::string_view option = zelkor::FindSwitchLikeArgument(given); !option.empty()) {
    std::fprintf(stderr, "zelkor-grid-pooler: error: '%.*s' looks like a switch and this tool takes none\n",
                 static_cast<int>(option.size()), option.data());
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    return Run(command);
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
}
