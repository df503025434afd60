/*
 * Runs a single grid job from command line to result file, with what differs between procedures
 * supplied by a descriptor of values and function pointers. ApplySwitches and TakeArguments turn
 * the arguments into job parameters, OpenDocument finds the task and builds the procedure object,
 * OnCommand runs the job and posts the exit, and ExitInstance reports the outcome. The order
 * matters, since RunJob dereferences the m_procedure that OpenDocument sets. m_result gathers log
 * lines and status along the way, and the two m_resultFile flags tell ExitInstance what is left to
 * write and whether the job succeeded.
 */
#include "workers/common/GridWorkerApplication.h"

#include <filesystem>
#include <system_error>

#include "app/CommandQueue.h"
#include "core/files/AppLog.h"
#include "core/process/CQZBaseCommandLineInfo.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "core/texts/StringTable.h"
#include "core/texts/Texts.h"
#include "db/CDBMetabase.h"
#include "model/CQZMetabase.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTask.h"
#include "workers/common/GridJobTask.h"

namespace zelkor {

namespace {

// A string table ID, not the version itself: the usage text, the help test and the version check
// all load the text through it, so they agree.
constexpr uint32_t kProgramVersionText = 29955;

std::string Num(int64_t value) { return std::to_string(value); }

} // namespace

// The descriptor is copied, but its string_views still point at the caller's characters, which
// must outlive the application. The base is initialised before m_descriptor, so the name comes
// from the parameter.
GridWorkerApplication::GridWorkerApplication(const GridWorkerDescriptor& descriptor)
    : Application(descriptor.programName), m_descriptor(descriptor) {}

// Defaulted here because the header only forward-declares GridJobTask, and the unique_ptr needs
// the complete type to delete it.
GridWorkerApplication::~GridWorkerApplication() = default;

void GridWorkerApplication::SetLoadOptions() {
  LoadOptions& options = LoadOptions::Current();
  options.SourceData = options.MainData = options.TaskDescription = true;
  options.Interpretation = false;
}

bool GridWorkerApplication::ApplySwitches(const CQZBaseCommandLineInfo& info) {
  CBaseGridRunCommandLineInfo line;
  // The pointers borrow from info's strings, so the loop takes each argument by reference; a copy
  // would leave them dangling before ParseArguments reads them.
  std::vector<const char*> arguments;
  for (const std::string& argument : info.m_rawArguments)
    arguments.push_back(argument.c_str());
  line.ParseArguments(arguments);
  TakeArguments(line);
  if (m_result.m_status == static_cast<int32_t>(GridJobStatus::VersionMismatch))
    PrintUsageHint();
  // The frame took Quiet and NoProgress from the common switches, which a
  // worker does not have: it always runs without either.
  if (ProcessContext* context = ProcessContext::Current())
    context->Progress().SetProgressOff(true);
  return m_result.m_status == 0;
}

std::string GridWorkerApplication::UsageText() const {
  const std::string program(m_descriptor.programName);
  return "usage: " + program +
         " VERSION DEBUG RESULTFILE TASKID SUBCOUNT SUBMODE SUBSIZE JOBCOUNT JOBINDEX CACHEFILE DESCRIPTIONFILE"
         " [DAZodiRizaduPID:PID] [JobID:N] [GridRun:MARK]\n"
         "Runs one grid job: reads a task description and a bit-string cache (as zelkor-grid-pooler\n"
         "writes them), computes its share of the first task of its procedure in the description\n"
         "and writes the results into RESULTFILE. A pooler starts it; see zelkor-grid-pooler.\n"
         "The arguments are positional, each in its place:\n"
         "  VERSION            the version the caller expects; the program's is " +
         std::string(LoadResourceString(kProgramVersionText)) +
         "\n"
         "  DEBUG              not 0: the job's parameters go into the result file's log\n"
         "  RESULTFILE         the result file (empty: TaskResult.txt in the working folder)\n"
         "  TASKID             the task's ID (the description's first task of this procedure runs)\n"
         "  SUBCOUNT           the number of sub-tasks the jobs share (-1: no division)\n"
         "  SUBMODE            how the task is divided into sub-tasks (TaskSubMode)\n"
         "  SUBSIZE            how many of the division's settings are fixed (TaskSubArraySize)\n"
         "  JOBCOUNT, JOBINDEX the number of jobs and this job's index, 1 to JOBCOUNT\n"
         "  CACHEFILE          the bit-string cache file\n"
         "  DESCRIPTIONFILE    the task description file (a text dump)\n"
         "  DAZodiRizaduPID:PID  the pooler process to tell when the job has ended\n"
         "  JobID:N            the job's number in that message\n"
         "  GridRun:MARK       the run the pooler's prepare step made, echoed in RESULTFILE's log\n"
         "Whatever happens, the job leaves its status in RESULTFILE; it exits 0 only when it wrote\n"
         "its results with status 0.\n";
}

bool GridWorkerApplication::HelpRequested(const CQZBaseCommandLineInfo& info) const {
  const std::vector<std::string>& arguments = info.m_rawArguments;
  // The emptiness test comes first because front() needs an element. With the right version in
  // first place the line counts as a job even if a later argument looks like a help request; a
  // lone "--help" is not the version, so it gets the help.
  const bool versionFirst =
      !arguments.empty() && CompareNoCase(LoadResourceString(kProgramVersionText), arguments.front()) == 0;
  return HasHelpArgument(info) && !versionFirst;
}

// Takes the reason from the process error log, then from the job's result, then falls back to "no
// results". The error log's path is named only when the reason came from there.
std::string GridWorkerApplication::FailureText() const {
  std::error_code error;
  // The error_code overload reports failure without throwing, so a bad path cannot hide the
  // failure being described.
  const std::filesystem::path resultFile = std::filesystem::absolute(ResultPath(), error);
  std::string reason = AppLog::Process().FirstReason();
  std::string where = "result file: " + resultFile.lexically_normal().string();
  if (!reason.empty())
    where += "; error log: " + GetAbsoluteErrorLogPathName();
  else
    reason = m_result.FailureReason();
  return ProgramName() + ": failed with status " + Num(m_result.m_status) + ": " +
         (reason.empty() ? std::string("no results") : reason) + " (" + where + ")";
}

void GridWorkerApplication::TakeArguments(const CBaseGridRunCommandLineInfo& line) {
  // Stored before anything can return, because ResultPath and ExitInstance read m_line even for a
  // refused job.
  m_line = line;
  LoadOptions& options = LoadOptions::Current();
  options.Quiet = options.NoProgress = true;
  // The result path and the pooler are taken before the version check, so
  // a refused job still leaves its status where the pooler looks and the
  // pooler still hears of it.
  const std::string_view version = LoadResourceString(kProgramVersionText);
  if (CompareNoCase(version, line.m_version) != 0) {
    m_result.AddLog("QZVersion mismatch! (client= " + std::string(version) + ", caller= " + line.m_version + ")");
    // The early return leaves m_parameters and the cache file option untouched. ApplySwitches sees
    // the nonzero status and returns false.
    m_result.m_status = static_cast<int32_t>(GridJobStatus::VersionMismatch);
    return;
  }
  // The values are matched by position, so their order must follow that of GridJobParameters.
  m_parameters = {line.m_taskSubCount, line.m_taskSubMode,  line.m_taskSubArraySize,
                  line.m_gridJobCount, line.m_gridJobIndex, line.m_debugFlag};
  // The run's mark goes back with the parameters the job was given, so
  // that the pooler's gather knows the file for one of its run's.
  if (!line.m_gridRun.empty())
    m_result.AddLog(GridRunEcho{line.m_gridRun, line.m_taskSubCount, line.m_taskSubMode, line.m_taskSubArraySize,
                                line.m_gridJobCount, line.m_gridJobIndex}
                        .LogLine());
  if (line.m_poolerNotification)
    options.SharedOpen = true;
  options.BitStringCacheFile = line.m_bitStringCache;
  if (line.m_debugFlag != 0) {
    m_result.AddLog(" paramInfo: TaskID:" + Num(line.m_taskID) + " TaskSubCount:" + Num(line.m_taskSubCount) +
                    ", TaskSubMode:" + Num(line.m_taskSubMode) + " TaskSubArraySize:" + Num(line.m_taskSubArraySize) +
                    " GridJobCount:" + Num(line.m_gridJobCount) + " GridJobIndex:" + Num(line.m_gridJobIndex) +
                    " BitStringCache:" + line.m_bitStringCache + ", TaskDescription:" + line.m_taskDescription +
                    ", TaskResult:" + line.m_taskResult);
  }
}

std::string GridWorkerApplication::ResultPath() const {
  return m_line.m_taskResult.empty() ? std::string(kDefaultTaskResultFile) : m_line.m_taskResult;
}

// Returns false in every case, so OpenDocument can log and fail in one statement. With the prefix
// "DFGridRun" a line reads "DFGridRun::OnNewDocument() - No task to run (...)!".
bool GridWorkerApplication::FailDocument(std::string_view what) {
  m_result.AddLog(std::string(m_descriptor.logTextPrefix) + "::OnNewDocument() - " + std::string(what));
  return false;
}

bool GridWorkerApplication::OpenDocument() {
  ProcessContext* context = ProcessContext::Current();
  CDBMetabase* metabase = context == nullptr ? nullptr : context->Metabase();
  const std::string& path = m_line.m_taskDescription;
  if (metabase == nullptr) {
    LogError(std::string(m_descriptor.logTextPrefix) + "::OnNewDocument() - DBInit error (" + path + ")!");
    return FailDocument("DBInit error (" + path + ")!");
  }
  // Without database access the metabase's source is the description file.
  metabase->SetDSN(path);
  // LoadData must come after SetDSN, which tells the metabase where to read.
  CQZMetabase* root = CQZMetabase::Current();
  if (root == nullptr || !root->LoadData())
    return FailDocument("DBLoadData error (" + path + ")!");
  // The tasks are in name order (letter case aside, then ID): the first of
  // the worker's subtype is the job's, whatever argument 4 says.
  for (CDBWrap* wrap : root->Tasks()) {
    // The cast is unchecked and relies on Tasks() holding nothing but CQZTask objects.
    auto* task = static_cast<CQZTask*>(wrap);
    const CDBTask* row = task->GetTaskRecord();
    if (row != nullptr && row->GetTaskSubType() != nullptr &&
        row->GetTaskSubType()->GetID() == m_descriptor.taskSubType) {
      m_task = task;
      break;
    }
  }
  if (m_task == nullptr)
    return FailDocument("No task to run (" + path + ")!");
  // The procedure works on the task by reference, so m_task has to stay alive as long as
  // m_procedure does.
  m_procedure = m_descriptor.makeProcedure(*m_task);
  if (m_procedure == nullptr)
    return FailDocument("GetTask error (" + Num(m_appDatabase.m_taskNumber) + ")!");
  return true;
}

// RunGridJob fills m_result, which must be complete before the file is written from it. A null
// writeTables counts as success with no table sections.
void GridWorkerApplication::RunJob() {
  RunGridJob(m_parameters, *m_procedure, m_descriptor.makeDivider, m_result);
  CQZTask* task = m_task;
  const auto writeTables = m_descriptor.writeTables;
  m_resultFileWritten = WriteJobResultFile(ResultPath(), m_result, [task, writeTables](CExtStdioFile& file) {
    return writeTables == nullptr || writeTables(*task, file);
  });
  // Says that the full write was attempted, while m_resultFileWritten says whether it worked.
  // ExitInstance needs both.
  m_resultFileDone = true;
}

bool GridWorkerApplication::OnCommand(uint32_t command, CommandQueue& queue) {
  // Without a procedure there is nothing to run, and the done flag keeps a repeated command from
  // running the job twice. Other commands are accepted and ignored.
  if (command == kRunGridJobCommand && m_procedure != nullptr && !m_resultFileDone) {
    RunJob();
    queue.Post(kAppExitCommand);
  }
  return true;
}

// The frame's own verdict is ignored; the return value rests on this object's flags and status.
bool GridWorkerApplication::ExitInstance(bool) {
  if (!m_resultFileDone) {
    m_result.m_interrupted = 1;
    m_result.AddLog("Error - no results!");
    m_result.AddLog("cmdLine: " + m_line.m_cmdLine);
    (void)WriteJobResultHeaderOnly(m_result, ResultPath());
  }
  // Comes after the result file is dealt with, so a pooler that reacts at once does not look for
  // it too early.
  if (m_line.m_poolerNotification)
    (void)m_appDatabase.PingDAZodiRizadu(m_line.m_poolerPID, m_line.m_taskID, m_line.m_jobID);
  // A job cut short (a failed generation skips DoneGenerovani) may still
  // hold card pools and objects of the process context, which goes before
  // the application object does.
  m_procedure.reset();
  // A version mismatch fails on the first test, as no full file was attempted; a failed write
  // fails on the second, even with status 0.
  return m_resultFileDone && m_resultFileWritten && m_result.m_status == 0;
}

} // namespace zelkor
