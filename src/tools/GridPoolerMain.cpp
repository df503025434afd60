// zelkor-grid-pooler METABASE TASK JOBS WORKER [TaskSubMode [TaskSubArraySize]]:
// runs one task of a metabase as JOBS worker jobs and stores their results.
// METABASE is a metabase file (SQLite) or an ODBC connection string, TASK
// the task's ID or name, WORKER the worker program. The task description
// and the jobs' result files are written in the working directory.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "app/DatabaseObjectMaker.h"
#include "core/CQZDataParams.h"
#include "core/ProcessContext.h"
#include "db/CDBMetabase.h"
#include "model/CQZMetabase.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTask.h"
#include "tools/GridPooler.h"
#include "tools/ToolCommandLine.h"
#include "tools/ToolMetabase.h"

namespace {

constexpr const char* kUsage = "usage: zelkor-grid-pooler METABASE TASK JOBS WORKER [TaskSubMode [TaskSubArraySize]]\n";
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
    "results are stored all or none: when any job fails, the metabase keeps what it had.\n";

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

int Run(const std::vector<std::string>& arguments) {
  zelkor::GridPoolerRequest request;
  request.jobCount = std::atoi(arguments[2].c_str());
  request.workerProgram = arguments[3];
  request.folder = ".";
  if (arguments.size() > 4)
    request.taskSubMode = std::atoi(arguments[4].c_str());
  if (arguments.size() > 5)
    request.taskSubArraySize = std::atoi(arguments[5].c_str());
  if (request.jobCount < 1)
    return Fail("JOBS must be 1 or more.");
  zelkor::DatabaseObjectMaker maker;
  if (!maker.IsCatalogInstalled())
    return Fail("the table catalog of this program is not sound.");
  zelkor::ProcessContext context(maker);
  if (const std::string problem = zelkor::ConnectToolMetabase(context, arguments[0]); !problem.empty())
    return Fail(problem);
  zelkor::CDBMetabase& metabase = *context.Metabase();
  zelkor::CQZMetabase* root = context.ObjectModel();
  if (root == nullptr || !root->LoadData())
    return Fail("the metabase cannot be loaded.");
  zelkor::CQZTask* task = FindTask(*root, arguments[1]);
  if (task == nullptr)
    return Fail("there is no task '" + arguments[1] + "'.");
  std::vector<zelkor::GridPoolerJob> jobs;
  if (zelkor::RunGridPooler(request, metabase, *task, jobs))
    return 0;
  for (const zelkor::GridPoolerJob& job : jobs)
    if (!job.failure.empty())
      std::fprintf(stderr, "zelkor-grid-pooler: job %d failed: %s\n", job.jobID, job.failure.c_str());
  return Fail("the results were not stored; the metabase keeps the task's earlier results.");
}

} // namespace

int main(int argc, char** argv) {
  const std::span<const char* const> given(argv + 1, static_cast<size_t>(argc - 1));
  if (zelkor::IsHelpRequest(given)) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc < 5 || argc > 7) {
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
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
}
