#include "tools/GridPooler.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <string_view>

#include "core/files/AppLog.h"
#include "core/files/CExtStdioFile.h"
#include "core/texts/StringTable.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/TextDump.h"
#include "model/cards/CBitStringCache.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CardsOfAttributes.h"
#include "platform/PeerNotification.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTask.h"
#include "tools/GridRunOrigin.h"
#include "tools/GridRunRecord.h"
#include "tools/GridTaskLock.h"
#include "workers/common/CAppDatabase.h"
#include "workers/common/CSubTaskTools.h"
#include "workers/common/GridJobLoop.h"

extern char** environ;

namespace zelkor {

namespace {

constexpr uint32_t kProgramVersionText = 29955;
// How long a connection may take to deliver its frame; also the slice of a
// wait where the kernel gives no handle on a job's exit.
constexpr int kReceiveSliceMs = 100;
// The padding bytes of the message, whose contents are not defined.
constexpr size_t kPaddingFirst = 17;
constexpr size_t kPaddingEnd = 20;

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

// Handles that become readable when a job's process ends, so that the
// pooler waits on the jobs' exits and their messages together instead of
// looking at the exits once per slice. Where the kernel has no such handle
// the wait falls back to slices.
class JobExitHandles {
public:
  explicit JobExitHandles(const std::vector<GridPoolerJob>& jobs) {
    for (const GridPoolerJob& job : jobs) {
      m_handles.push_back(OpenFor(job.pid));
      m_complete = m_complete && m_handles.back() >= 0;
    }
  }
  ~JobExitHandles() {
    for (const int handle : m_handles)
      if (handle >= 0)
        ::close(handle);
  }
  JobExitHandles(const JobExitHandles&) = delete;
  JobExitHandles& operator=(const JobExitHandles&) = delete;

  bool Complete() const { return m_complete; }
  int At(size_t job) const { return m_handles[job]; }

private:
  static int OpenFor([[maybe_unused]] pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    return -1;
#endif
  }

  std::vector<int> m_handles;
  bool m_complete = true;
};

// Waits until a frame is waiting on the listener, a running job ends or
// `waitMs` passes; true when a frame is waiting.
bool WaitForFrameOrExit(int listener, const std::vector<GridPoolerJob>& jobs, const JobExitHandles& exits,
                        int waitMs) {
  std::vector<pollfd> handles{{listener, POLLIN, 0}};
  for (size_t job = 0; job < jobs.size(); ++job)
    if (!jobs[job].exited && exits.At(job) >= 0)
      handles.push_back({exits.At(job), POLLIN, 0});
  if (::poll(handles.data(), handles.size(), waitMs) <= 0)
    return false;
  return (handles[0].revents & POLLIN) != 0;
}

// The longest wait between two refreshes of the run's lock, well inside
// the lock's live span.
constexpr int kLockRefreshSliceMs = 3000;

int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<int64_t>(left.count(), 0, std::numeric_limits<int>::max()));
}

// Takes the jobs' messages until every job has ended or the wait is over;
// the jobs still running then are ended. Frames of processes this pooler
// did not start, or not of their own job, are refused. The run's lock is
// kept alive meanwhile.
void WaitForJobs(PeerListener& listener, int32_t taskID, int waitMs, GridTaskLock& lock,
                 std::vector<GridPoolerJob>& jobs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  const auto answer = [&](const PeerFrame& frame) -> int32_t {
    for (GridPoolerJob& job : jobs)
      if (!job.exited && job.pid == frame.senderPid && IsMessageOf(frame, taskID, job.jobID)) {
        job.messaged = true;
        return 1;
      }
    return 0;
  };
  const JobExitHandles exits(jobs);
  while (!AllExited(jobs) && std::chrono::steady_clock::now() < deadline) {
    const int waitMs =
        exits.Complete() ? std::min(MillisecondsUntil(deadline), kLockRefreshSliceMs) : kReceiveSliceMs;
    if (WaitForFrameOrExit(listener.Handle(), jobs, exits, waitMs)) {
      PeerFrame frame;
      (void)listener.ReceiveOne(kReceiveSliceMs, answer, frame); // none in time or a broken frame: wait on
    }
    ReapExited(jobs);
    (void)lock.Refresh(); // a lost lock is logged; the store then refuses
  }
  for (GridPoolerJob& job : jobs) {
    if (job.exited)
      continue;
    ::kill(job.pid, SIGKILL);
    int status = 0;
    (void)::waitpid(job.pid, &status, 0); // a killed job counts as timed out whatever its status
    NoteExit(job, status);
    job.timedOut = true;
  }
}

void PrintJob(const GridPoolerJob& job) {
  // A job that ran elsewhere has only its file to show: nothing when the
  // store never looked at it (the lock was not taken).
  if (job.pid < 0 && !job.checked)
    return;
  const char* state = job.stored ? "stored" : (job.timedOut ? "timed out" : "not stored");
  const int32_t status = job.resultRead ? job.result.m_status : -1;
  if (job.pid < 0)
    std::printf("Job %d: %s, status %d%s\n", job.jobID, state, status, job.resultRead ? "" : ", no result file");
  else if (!job.checked)
    std::printf("Job %d: %s, exit code %d%s\n", job.jobID, state, job.exitCode, job.messaged ? "" : ", no message");
  else
    std::printf("Job %d: %s, status %d, exit code %d%s\n", job.jobID, state, status, job.exitCode,
                job.messaged ? "" : ", no message");
  if (!job.failure.empty())
    std::printf("  failed: %s\n", job.failure.c_str());
  for (const std::string& line : job.result.m_log)
    std::printf("  #%s\n", line.c_str());
}

// The division's sub-task count for the jobs; false, logged, when several
// jobs are asked for without a division, the division's size does not fit
// the settings it steps (a TaskSubMode without its size, say: the jobs
// would fail at their first sub-task) or it makes no sub-task.
bool CountJobSubTasks(CQZTask& task, const GridPoolerRequest& request, int32_t& subCount) {
  subCount = -1;
  if (request.taskSubMode < 0) {
    if (request.jobCount == 1)
      return true;
    LogError("Several jobs need a TaskSubMode (0, 1 or 3) that divides the task among them: without one each job "
             "would run the whole task!");
    return false;
  }
  std::unique_ptr<CSubTaskTools> divider = MakeSubTaskDivider(&task, request.taskSubMode);
  if (divider == nullptr) {
    LogError("The TaskSubMode " + std::to_string(request.taskSubMode) + " divides no task: 0, 1 or 3 would.");
    return false;
  }
  divider->SetArraySize(request.taskSubArraySize);
  if (divider->Init()) {
    if (const std::string problem =
            DivisionSizeProblem(request.taskSubMode, request.taskSubArraySize, divider->GetParamCount());
        !problem.empty()) {
      LogError("The task cannot be divided: " + problem + ".");
      return false;
    }
    subCount = divider->CountSubTasks();
  }
  if (subCount > 0)
    return true;
  LogError("The TaskSubMode " + std::to_string(request.taskSubMode) + " with the TaskSubArraySize " +
           std::to_string(request.taskSubArraySize) + " divides the task into no sub-task!");
  return false;
}

// True when the description's task section holds one row, the task's: the
// workers run the first task of their procedure in the file, whatever
// task the command line names. False, logged, otherwise.
bool DescriptionHoldsTask(const std::string& path, int32_t taskID) {
  CExtStdioFile file;
  if (file.Open(path, CExtStdioFile::Mode::Read, CExtStdioFile::Sharing::Shared)) {
    std::string line;
    std::string table;
    int32_t count = 0;
    while (file.ReadString(line)) {
      if (!ParseSectionHeader(line, table, count) || table != kTaTask.tableName)
        continue;
      if (count == 1 && file.ReadString(line) && line.starts_with(std::to_string(taskID) + ","))
        return true;
      break;
    }
  }
  LogError("The task description '" + path + "' does not hold the task " + std::to_string(taskID) + " alone!");
  return false;
}

// Removes the files "TaskResult-<n>.txt" and the run record of `folder`.
bool RemoveEarlierResultFiles(const std::string& folder) {
  std::error_code error;
  if (!std::filesystem::remove(GridRunRecordPath(folder), error) && error) {
    LogError("The earlier run record '" + GridRunRecordPath(folder) + "' cannot be removed: " + error.message());
    return false;
  }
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

// The inputs of a run, written under names of their own beside those the
// jobs read and put in place only when every step of the preparation has
// passed: a refused run or prepare leaves the folder as it was. Staged
// files not put in place are removed when it goes.
class StagedJobInputs {
public:
  explicit StagedJobInputs(const GridPoolerRequest& request)
      : m_folder(request.folder), m_final(GridPoolerInputFiles(request)) {
    const std::string part = ".part-" + std::to_string(::getpid());
    m_staged = {m_final.description + part, m_final.bitStringCache + part};
  }
  ~StagedJobInputs() {
    std::error_code ignored; // a staged file that cannot go is only a leftover, never read as an input
    for (const std::string* path : {&m_staged.description, &m_staged.bitStringCache})
      std::filesystem::remove(*path, ignored);
  }
  StagedJobInputs(const StagedJobInputs&) = delete;
  StagedJobInputs& operator=(const StagedJobInputs&) = delete;

  const GridPoolerFiles& Staged() const { return m_staged; }
  // The earlier run's result files and record removed, so that none can
  // pass for a job of this one, then the staged files renamed into place.
  // False, logged, when a file cannot be removed or renamed.
  [[nodiscard]] bool PutInPlace() const {
    if (!RemoveEarlierResultFiles(m_folder))
      return false;
    for (const auto& [staged, placed] : {std::pair{&m_staged.description, &m_final.description},
                                         std::pair{&m_staged.bitStringCache, &m_final.bitStringCache}}) {
      std::error_code error;
      std::filesystem::rename(*staged, *placed, error);
      if (error) {
        LogError("The file '" + *placed + "' cannot be written: " + error.message());
        return false;
      }
    }
    return true;
  }

private:
  std::string m_folder;
  GridPoolerFiles m_final;
  GridPoolerFiles m_staged;
};

// The inputs of the run's jobs (the lock held by the caller) under their
// staged names: the description and the cache, the division counted.
bool StageJobInputs(const GridPoolerRequest& request, CDBMetabase& metabase, CQZTask& task,
                    const StagedJobInputs& inputs, int32_t& subTaskCount) {
  CDBTask* row = task.GetTaskRecord();
  const GridPoolerFiles& files = inputs.Staged();
  {
    CExtStdioFile file;
    if (!file.Open(files.description, CExtStdioFile::Mode::CreateWrite) ||
        !metabase.ExportTaskDescription(file, *row) || !file.Close()) {
      LogError("The task description '" + files.description + "' cannot be written!");
      return false;
    }
  }
  if (!DescriptionHoldsTask(files.description, row->GetID()) || !WriteTaskBitStringCache(task, files.bitStringCache))
    return false;
  // Counted after the description is written: the divider walks its
  // sub-tasks over the task's settings.
  return CountJobSubTasks(task, request, subTaskCount);
}

// The run that prepare recorded in the request's folder into `run`; why
// it is not the run of the task with the request's jobs, or empty.
std::string PreparedRunProblem(const GridPoolerRequest& request, int32_t taskID, GridRunRecord& run) {
  std::string problem;
  if (!ReadGridRunRecord(request.folder, run, problem))
    return problem;
  if (run.taskID != taskID)
    return "the folder was prepared for the task " + std::to_string(run.taskID) + ", not " + std::to_string(taskID);
  if (run.jobCount != request.jobCount)
    return "the run was prepared for " + std::to_string(run.jobCount) + " jobs, not " +
           std::to_string(request.jobCount);
  return {};
}

// Why the run recorded in the folder is not one of the task as it stands in
// this metabase, or empty: prepared on another metabase, or the task's
// description (its definition, its data description) is not the one its
// jobs were given. Empty too when that cannot be read (logged), with
// `readable` false.
std::string RunOriginProblem(CDBMetabase& metabase, const CDBTask& row, const GridRunRecord& run, bool& readable) {
  std::string identity;
  std::string digest;
  readable = ReadMetabaseIdentity(metabase, false, identity) && CurrentTaskDescriptionDigest(metabase, row, digest);
  if (!readable)
    return {};
  if (identity != run.metabase)
    return "the folder was prepared on another metabase (" + run.metabase + ", not this one's " +
           (identity.empty() ? std::string("none yet") : identity) + ")";
  if (digest != run.descriptionDigest)
    return "the task's definition or the data description it uses has changed since the folder was prepared "
           "(prepare it and run its jobs again)";
  return {};
}

void ReportTaskBusy(int32_t taskID, const std::string& what) {
  LogError("The task " + std::to_string(taskID) + " is being run or stored by another process: " + what);
}

} // namespace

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
  const std::vector<CQZAttribute*> attributes = TaskAttributes(task);
  // The attributes over one matrix pass over its rows once; what that
  // leaves undone, each attribute's own build does and reports.
  if (!ReadAttributesTogether(attributes, taskID))
    return false;
  for (CQZAttribute* attribute : attributes) {
    if (!attribute->BuildCategoryCards(taskID) || !attribute->AddToBitStringCache(cache)) {
      LogError("The bit strings of the attribute '" + attribute->GetName() + "' cannot be built!");
      return false;
    }
  }
  // A file that cannot be written is logged with its path by the cache.
  return cache.SaveDataBin(path);
}

bool PrepareGridFolder(const GridPoolerRequest& request, CDBMetabase& metabase, CQZTask& task,
                       GridRunRecord& record) {
  CDBTask* row = task.GetTaskRecord();
  if (row == nullptr || request.jobCount < 1)
    return false;
  // The reads of the task's data for the cards run under the lock, and a
  // lock left behind would make the jobs' store and the next run of any
  // task within the lock's live span report a task already running: it
  // goes with this step.
  GridTaskLock lock(metabase.GetParams(), row->GetID());
  if (!lock.IsHeld()) {
    ReportTaskBusy(row->GetID(), "its folder was not prepared.");
    return false;
  }
  GridRunRecord prepared;
  prepared.mark = NewGridRunMark();
  prepared.taskID = row->GetID();
  prepared.jobCount = request.jobCount;
  prepared.taskSubMode = request.taskSubMode;
  prepared.taskSubArraySize = request.taskSubArraySize;
  const StagedJobInputs inputs(request);
  if (!StageJobInputs(request, metabase, task, inputs, prepared.taskSubCount) ||
      !TaskDescriptionDigest(metabase, inputs.Staged().description, prepared.descriptionDigest) ||
      !ReadMetabaseIdentity(metabase, true, prepared.metabase) || !lock.Refresh() || !inputs.PutInPlace())
    return false;
  prepared.rowCount = TaskRowCount(task);
  if (!WriteGridRunRecord(request.folder, prepared))
    return false;
  record = prepared;
  return true;
}

bool GatherGridResults(const GridPoolerRequest& request, CDBMetabase& metabase, CQZTask& task,
                       std::vector<GridPoolerJob>& jobs, GridRunOutcome* outcome) {
  CDBTask* row = task.GetTaskRecord();
  if (row == nullptr || request.jobCount < 1)
    return false;
  GridRunRecord run;
  std::string problem = PreparedRunProblem(request, row->GetID(), run);
  bool readable = true;
  if (problem.empty())
    problem = RunOriginProblem(metabase, *row, run, readable);
  if (!problem.empty() || !readable) {
    LogError("The results in '" + request.folder + "' were not stored" +
             (problem.empty() ? "." : ": " + problem + "."));
    return false;
  }
  // The files one by one: the first that is missing ends the gather.
  jobs.clear();
  for (int32_t id = 1; id <= request.jobCount; ++id) {
    jobs.push_back(GridJobOfFolder(request.folder, id));
    std::error_code error;
    if (!std::filesystem::is_regular_file(jobs.back().resultPath, error))
      break;
  }
  const bool stored = StoreGridResults(metabase, task, jobs, &run, outcome);
  for (const GridPoolerJob& job : jobs)
    PrintJob(job);
  std::fflush(stdout);
  return stored;
}

bool RunGridPooler(const GridPoolerRequest& request, CDBMetabase& metabase, CQZTask& task,
                   std::vector<GridPoolerJob>& jobs, GridRunOutcome* outcome) {
  CDBTask* row = task.GetTaskRecord();
  if (row == nullptr || request.jobCount < 1)
    return false;
  const int32_t taskID = row->GetID();
  const GridPoolerFiles files = GridPoolerInputFiles(request);
  GridTaskLock lock(metabase.GetParams(), taskID);
  if (!lock.IsHeld()) {
    ReportTaskBusy(taskID, "no job was started.");
    return false;
  }
  int32_t subCount = -1;
  const StagedJobInputs inputs(request);
  if (!StageJobInputs(request, metabase, task, inputs, subCount) || !inputs.PutInPlace())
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
  WaitForJobs(listener, taskID, allStarted ? request.waitMs : 0, lock, jobs);
  if (!allStarted)
    return false;
  const bool stored = StoreGridResults(metabase, task, jobs, nullptr, outcome);
  for (const GridPoolerJob& job : jobs)
    PrintJob(job);
  std::fflush(stdout);
  return stored;
}

} // namespace zelkor
