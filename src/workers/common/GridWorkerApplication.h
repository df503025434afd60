// The grid workers' application: one runtime for the three worker
// programs, each adding a small descriptor. It takes the positional
// command line, checks the version, loads the task description without a
// database, runs the job loop on the one posted job command, and on every
// path writes the result file and tells the pooler.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/Application.h"
#include "workers/common/CAppDatabase.h"
#include "workers/common/CBaseGridRunCommandLineInfo.h"
#include "workers/common/GridJobLoop.h"
#include "workers/common/SGridJobResult.h"

namespace zelkor {

class CQZTask;
class GridJobTask;

// What one worker program adds to the runtime.
struct GridWorkerDescriptor {
  // The program's name, which also names its log files and settings
  // ("SD4ftGridRun").
  std::string_view programName;
  // The prefix of its document's log texts, the procedure's own code for
  // the set-difference workers ("DFGridRun" for SD4ftGridRun).
  std::string_view logTextPrefix;
  int32_t moduleNumber;
  // The TaskSubType of the tasks the worker runs.
  int32_t taskSubType;
  SubTaskDividerMaker makeDivider;
  // The procedure object over the job's task.
  std::unique_ptr<GridJobTask> (*makeProcedure)(CQZTask& task);
  // The table sections of the full result file; null writes none.
  bool (*writeTables)(CQZTask& task, CExtStdioFile& file);
  // The core's grid-worker switch: every accepted hypothesis stored and
  // any HypothesesCountMax taken, the task's output keywords not read.
  bool setsGridWorkerSwitch = false;
};

class GridWorkerApplication : public Application {
public:
  static constexpr uint32_t kRunGridJobCommand = 32771;

  explicit GridWorkerApplication(const GridWorkerDescriptor& descriptor);
  ~GridWorkerApplication() override;

  int32_t ModuleNumber() const override { return m_descriptor.moduleNumber; }
  bool ReadsSettings() const override { return false; }
  // The eleven positional arguments and the two keywords.
  std::string UsageText() const override;
  // "--help" among arguments whose first is not the program's version: the
  // version check would refuse the line anyway. No result file is written.
  bool HelpRequested(const CQZBaseCommandLineInfo& info) const override;
  // The first reason (the error log's, else the job log's) and where the
  // result file is.
  std::string FailureText() const override;
  void SetLoadOptions() override;
  // Parses the positional command line, checks the version (status -1 on a
  // mismatch, with the usage line on standard error) and takes the job
  // parameters over.
  [[nodiscard]] bool ApplySwitches(const CQZBaseCommandLineInfo& info) override;
  // Reads the task description file and picks the job's task.
  [[nodiscard]] bool OpenDocument() override;
  uint32_t StartCommand() const override { return kRunGridJobCommand; }
  [[nodiscard]] bool OnCommand(uint32_t command, CommandQueue& queue) override;
  // The status-only file when the job wrote none, then the completion
  // message. True only when a full file with status 0 was written.
  [[nodiscard]] bool ExitInstance(bool succeeded) override;

  // Tests take the parsed line without the frame, and wait without sleeping.
  void TakeArguments(const CBaseGridRunCommandLineInfo& line);
  CAppDatabase& AppDatabase() { return m_appDatabase; }
  const SGridJobResult& Result() const { return m_result; }
  const CBaseGridRunCommandLineInfo& CommandLine() const { return m_line; }

private:
  // The result file's path; kDefaultTaskResultFile when none was given.
  std::string ResultPath() const;
  void RunJob();
  bool FailDocument(std::string_view what);

  GridWorkerDescriptor m_descriptor;
  CBaseGridRunCommandLineInfo m_line;
  GridJobParameters m_parameters;
  SGridJobResult m_result;
  CAppDatabase m_appDatabase;
  CQZTask* m_task = nullptr;
  std::unique_ptr<GridJobTask> m_procedure;
  bool m_resultFileDone = false;
  bool m_resultFileWritten = false;
};

} // namespace zelkor
