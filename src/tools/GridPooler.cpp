#include "tools/GridPooler.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <map>

#include "core/AppLog.h"
#include "core/CExtStdioFile.h"
#include "core/StringTable.h"
#include "db/CDBMetabase.h"
#include "model/cards/CBitStringCache.h"
#include "model/description/CQZAttribute.h"
#include "platform/PeerNotification.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTask.h"
#include "tasks/CQZTaskTop.h"
#include "workers/common/CAppDatabase.h"
#include "workers/common/CSubTaskTools.h"
#include "workers/common/GridJobLoop.h"

extern char** environ;

namespace zelkor {

namespace {

constexpr uint32_t kProgramVersionText = 29955;
// How long one wait for a message lasts before the jobs' exits are looked at.
constexpr int kReceiveSliceMs = 100;
// The padding bytes of the message, whose contents are not defined.
constexpr size_t kPaddingFirst = 17;
constexpr size_t kPaddingEnd = 20;

// The divider's count of sub-tasks; -1 (the task as loaded) without a mode.
// A mode without a divider is left for the worker to refuse.
int32_t CountTaskSubTasks(CQZTask& task, int32_t mode, int32_t arraySize) {
  if (mode < 0)
    return -1;
  std::unique_ptr<CSubTaskTools> divider = MakeSubTaskDivider(&task, mode);
  if (divider == nullptr)
    return -1;
  divider->SetArraySize(arraySize);
  if (!divider->Init())
    return -1;
  return divider->CountSubTasks();
}

bool IsMessageOf(const PeerFrame& frame, int32_t taskID, int32_t jobID) {
  const auto expected = BuildTaskFinishedMessage(taskID, jobID);
  if (frame.payload.size() != expected.size())
    return false;
  for (size_t at = 0; at < expected.size(); ++at)
    if ((at < kPaddingFirst || at >= kPaddingEnd) && frame.payload[at] != expected[at])
      return false;
  return true;
}

bool StartJob(const std::vector<std::string>& arguments, pid_t& pid) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error == 0)
    return true;
  LogError("The worker '" + arguments[0] + "' cannot be started: " + std::strerror(error));
  return false;
}

void NoteExit(GridPoolerJob& job, int status) {
  job.exited = true;
  job.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ReapExited(std::vector<GridPoolerJob>& jobs) {
  for (GridPoolerJob& job : jobs) {
    int status = 0;
    if (!job.exited && ::waitpid(job.pid, &status, WNOHANG) == job.pid)
      NoteExit(job, status);
  }
}

bool AllExited(const std::vector<GridPoolerJob>& jobs) {
  return std::all_of(jobs.begin(), jobs.end(), [](const GridPoolerJob& job) { return job.exited; });
}

// Takes the jobs' messages until every job has ended or the wait is over;
// the jobs still running then are ended. Frames of processes this pooler
// did not start, or not of their own job, are refused.
void WaitForJobs(PeerListener& listener, int32_t taskID, int waitMs, std::vector<GridPoolerJob>& jobs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  const auto answer = [&](const PeerFrame& frame) -> int32_t {
    for (GridPoolerJob& job : jobs)
      if (!job.exited && job.pid == frame.senderPid && IsMessageOf(frame, taskID, job.jobID)) {
        job.messaged = true;
        return 1;
      }
    return 0;
  };
  while (!AllExited(jobs) && std::chrono::steady_clock::now() < deadline) {
    PeerFrame frame;
    (void)listener.ReceiveOne(kReceiveSliceMs, answer, frame);
    ReapExited(jobs);
  }
  for (GridPoolerJob& job : jobs) {
    if (job.exited)
      continue;
    ::kill(job.pid, SIGKILL);
    int status = 0;
    (void)::waitpid(job.pid, &status, 0);
    NoteExit(job, status);
    job.timedOut = true;
  }
}

void PrintJob(const GridPoolerJob& job) {
  const char* state = job.stored ? "stored" : (job.timedOut ? "timed out" : "not stored");
  const int32_t status = job.resultRead ? job.result.m_status : -1;
  // A job that ran elsewhere has only its file to show.
  if (job.pid < 0)
    std::printf("Job %d: %s, status %d%s\n", job.jobID, state, status, job.resultRead ? "" : ", no result file");
  else
    std::printf("Job %d: %s, status %d, exit code %d%s\n", job.jobID, state, status, job.exitCode,
                job.messaged ? "" : ", no message");
  for (const std::string& line : job.result.m_log)
    std::printf("  #%s\n", line.c_str());
}

// Stores one job's file when it is complete; the job's status is read in
// any case, for the report.
bool StoreJob(CDBMetabase& metabase, GridPoolerJob& job) {
  CExtStdioFile file;
  if (!file.Open(job.resultPath, CExtStdioFile::Mode::Read, CExtStdioFile::Sharing::Shared))
    return false;
  job.resultRead = job.result.ReadSections(file);
  if (!job.resultRead || job.result.m_status != 0 || job.exitCode != 0 || !job.messaged || job.timedOut)
    return false;
  job.stored = metabase.ImportTaskResults(file);
  return job.stored;
}

// A job that ran elsewhere: its file is there, reads and holds status 0.
bool ReadFinishedJob(GridPoolerJob& job) {
  CExtStdioFile file;
  if (!file.Open(job.resultPath, CExtStdioFile::Mode::Read, CExtStdioFile::Sharing::Shared))
    return false;
  job.resultRead = job.result.ReadSections(file);
  return job.resultRead && job.result.m_status == 0;
}

// Stores the file of a job ReadFinishedJob accepted, read anew from its start.
bool StoreFinishedJob(CDBMetabase& metabase, GridPoolerJob& job) {
  CExtStdioFile file;
  SGridJobResult again;
  if (!file.Open(job.resultPath, CExtStdioFile::Mode::Read, CExtStdioFile::Sharing::Shared) ||
      !again.ReadSections(file))
    return false;
  job.stored = metabase.ImportTaskResults(file);
  return job.stored;
}

// The task row after its jobs were stored: generated, solved (interrupted
// when a job was), the jobs' verifications summed.
bool RecordJobTotals(CQZTaskTop& task, const std::vector<GridPoolerJob>& jobs) {
  uint64_t verifications = 0;
  bool interrupted = false;
  for (const GridPoolerJob& job : jobs) {
    verifications += job.result.m_verifications;
    interrupted = interrupted || job.result.m_interrupted != 0;
  }
  CDBTask* row = task.GetTaskRecord();
  row->SetGenerationNrOfTests(static_cast<int64_t>(verifications));
  row->SetGenerationInterrupted(interrupted);
  row->SetHypothesisGenerated(true);
  row->SetGenerationStatus(interrupted ? kTaskInterrupted : kTaskSolved);
  return task.Save(); // reported by the database layer
}

// Removes the files "TaskResult-<n>.txt" of `folder`.
bool RemoveEarlierResultFiles(const std::string& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    constexpr std::string_view prefix = "TaskResult-", suffix = ".txt";
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
      continue;
    const std::string number = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (number.find_first_not_of("0123456789") != std::string::npos)
      continue;
    if (!std::filesystem::remove(entry.path(), error) && error) {
      LogError("The earlier result file '" + entry.path().string() + "' cannot be removed: " + error.message());
      return false;
    }
  }
  if (error) {
    LogError("The folder '" + folder + "' cannot be read: " + error.message());
    return false;
  }
  return true;
}

} // namespace

GridPoolerFiles GridPoolerInputFiles(const GridPoolerRequest& request) {
  return {request.folder + "/TaskDescription.txt", request.folder + "/BitStringCache.bin"};
}

std::vector<std::string> GridWorkerArguments(const GridPoolerRequest& request, int32_t taskID, int32_t taskSubCount,
                                             int32_t jobIndex, const GridPoolerFiles& files,
                                             const std::string& resultPath, pid_t poolerPid) {
  return {request.workerProgram,
          std::string(LoadResourceString(kProgramVersionText)),
          "0",
          resultPath,
          std::to_string(taskID),
          std::to_string(taskSubCount),
          std::to_string(request.taskSubMode),
          std::to_string(request.taskSubArraySize),
          std::to_string(request.jobCount),
          std::to_string(jobIndex),
          files.bitStringCache,
          files.description,
          "DAZodiRizaduPID:" + std::to_string(poolerPid),
          "JobID:" + std::to_string(jobIndex)};
}

std::vector<CQZAttribute*> TaskAttributes(const CQZTask& task) {
  std::map<int32_t, CQZAttribute*> byID;
  const CSortQZAttributeNameArray& used = task.GetUsedAttributes();
  for (int32_t i = 0; i < used.GetSize(); ++i)
    byID.emplace(used.GetAttribute(i)->GetRecord()->GetID(), used.GetAttribute(i));
  std::vector<CQZAttribute*> attributes;
  for (const auto& [id, attribute] : byID)
    attributes.push_back(attribute);
  return attributes;
}

bool WriteTaskBitStringCache(CQZTask& task, const std::string& path) {
  const int32_t taskID = task.GetTaskRecord()->GetID();
  // The cache refers to the categories' cards, which stay built until the
  // file is written.
  CBitStringCache cache;
  for (CQZAttribute* attribute : TaskAttributes(task)) {
    if (!attribute->BuildCategoryCards(taskID) || !attribute->AddToBitStringCache(cache)) {
      LogError("The bit strings of the attribute '" + attribute->GetName() + "' cannot be built!");
      return false;
    }
  }
  // A file that cannot be written is logged with its path by the cache.
  return cache.SaveDataBin(path);
}

std::string GridJobResultPath(const std::string& folder, int32_t jobIndex) {
  return folder + "/TaskResult-" + std::to_string(jobIndex) + ".txt";
}

bool PrepareGridFolder(const GridPoolerRequest& request, CDBMetabase& metabase, CQZTask& task,
                       int32_t& subTaskCount) {
  CDBTask* row = task.GetTaskRecord();
  if (row == nullptr)
    return false;
  const GridPoolerFiles files = GridPoolerInputFiles(request);
  {
    CExtStdioFile file;
    if (!file.Open(files.description, CExtStdioFile::Mode::CreateWrite) ||
        !metabase.ExportTaskDescription(file, *row) || !file.Close()) {
      LogError("The task description '" + files.description + "' cannot be written!");
      return false;
    }
  }
  if (!WriteTaskBitStringCache(task, files.bitStringCache) || !RemoveEarlierResultFiles(request.folder))
    return false;
  subTaskCount = CountTaskSubTasks(task, request.taskSubMode, request.taskSubArraySize);
  return true;
}

bool GatherGridResults(const GridPoolerRequest& request, CDBMetabase& metabase, CQZTask& task,
                       std::vector<GridPoolerJob>& jobs) {
  auto* top = dynamic_cast<CQZTaskTop*>(&task);
  if (top == nullptr || task.GetTaskRecord() == nullptr || request.jobCount < 1)
    return false;
  jobs.clear();
  std::string failed;
  for (int32_t index = 1; index <= request.jobCount; ++index) {
    GridPoolerJob job;
    job.jobID = index;
    job.resultPath = GridJobResultPath(request.folder, index);
    if (!ReadFinishedJob(job))
      failed += (failed.empty() ? "" : ", ") + std::to_string(index);
    jobs.push_back(std::move(job));
  }
  const int32_t taskID = task.GetTaskRecord()->GetID();
  if (!failed.empty()) {
    for (const GridPoolerJob& job : jobs)
      PrintJob(job);
    std::fflush(stdout);
    LogError("The results of the task " + std::to_string(taskID) + " were not stored, its earlier results are kept: " +
             "the job(s) " + failed + " failed or left no result file in '" + request.folder + "'!");
    return false;
  }
  if (!top->DeleteResults()) {
    LogError("The earlier results of the task " + std::to_string(taskID) + " cannot be deleted!");
    return false;
  }
  bool allStored = true;
  for (GridPoolerJob& job : jobs) {
    allStored = StoreFinishedJob(metabase, job) && allStored;
    PrintJob(job);
  }
  std::fflush(stdout);
  return allStored && RecordJobTotals(*top, jobs);
}

bool RunGridPooler(const GridPoolerRequest& request, CDBMetabase& metabase, CQZTask& task,
                   std::vector<GridPoolerJob>& jobs) {
  CDBTask* row = task.GetTaskRecord();
  if (row == nullptr || request.jobCount < 1)
    return false;
  const int32_t taskID = row->GetID();
  const GridPoolerFiles files = GridPoolerInputFiles(request);
  int32_t subCount = -1;
  if (!PrepareGridFolder(request, metabase, task, subCount))
    return false;
  const pid_t self = ::getpid();
  PeerListener listener;
  if (!listener.Listen(PoolerWindowName(self))) {
    LogError("The pooler cannot listen under '" + PoolerWindowName(self) + "'!");
    return false;
  }
  jobs.clear();
  bool allStarted = true;
  for (int32_t index = 1; index <= request.jobCount && allStarted; ++index) {
    GridPoolerJob job;
    job.jobID = index;
    job.resultPath = GridJobResultPath(request.folder, index);
    allStarted = StartJob(GridWorkerArguments(request, taskID, subCount, index, files, job.resultPath, self), job.pid);
    if (allStarted)
      jobs.push_back(std::move(job));
  }
  WaitForJobs(listener, taskID, allStarted ? request.waitMs : 0, jobs);
  if (!allStarted)
    return false;
  auto* top = dynamic_cast<CQZTaskTop*>(&task);
  if (top == nullptr || !top->DeleteResults()) {
    LogError("The earlier results of the task " + std::to_string(taskID) + " cannot be deleted!");
    return false;
  }
  bool allStored = true;
  for (GridPoolerJob& job : jobs) {
    allStored = StoreJob(metabase, job) && allStored;
    PrintJob(job);
  }
  std::fflush(stdout);
  return allStored;
}

} // namespace zelkor
