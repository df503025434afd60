#include "app/ProgramFrame.h"

#include <cassert>
#include <cstdio>
#include <exception>
#include <string>

#include "app/Application.h"
#include "app/CommandQueue.h"
#include "core/files/AppLog.h"
#include "core/process/CQZBaseCommandLineInfo.h"
#include "core/files/CTraceScope.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/ProcessContext.h"
#include "core/process/UtilityStartup.h"
#include "db/CDBMetabase.h"

namespace zelkor {
namespace {

// The importer and the exporter read the shared settings with help topics
// off; a worker reads none and also works without any database.
void ReadSharedSettings(ProcessContext& context, const Application& app) {
  ModuleEnvironment::Current().HelpTopicsEnabled = false;
  if (app.ReadsSettings()) {
    (void)context.DataParams().LoadFromRegistry(); // always true: a value that does not parse takes its default
    return;
  }
  ModuleEnvironment::Current().RegistryEnabled = false;
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
}

void StartModule(ProcessContext& context, Application& app) {
  InitUtilities(context.SharedTexts(), context.SharedDateNames());
  InitUIResources(context);
  InitModuleEnvironment();
  app.SetLoadOptions();
  InitModule(context, app.ModuleNumber());
}

// Lines logged before this go to the default log files.
void ApplyLogSwitches(const CQZBaseCommandLineInfo& info) {
  LogSettings& log = AppLog::Process().Settings();
  if (!info.m_appLogFileName.empty())
    log.errorLogFileName = info.m_appLogFileName;
  if (!info.m_timeLogFileName.empty())
    log.traceLogFileName = info.m_timeLogFileName;
  if (info.m_timeLogRequested)
    log.traceOn = true;
}

void CopyRunOptions(ProcessContext& context, const CQZBaseCommandLineInfo& info) {
  LoadOptions::Current().Quiet = info.m_quiet;
  LoadOptions::Current().NoProgress = info.m_noProgress;
  LoadOptions::Current().ActivityLog = info.m_activityLog;
  context.Progress().SetProgressOff(info.m_noProgress);
}

// The data source of the switches becomes the metabase's connection; a
// connection string wins over a DSN.
void ApplyDataSourceSwitches(ProcessContext& context, const CQZBaseCommandLineInfo& info) {
  CDBMetabase* metabase = context.Metabase();
  if (metabase == nullptr)
    return;
  if (info.m_dsnGiven)
    metabase->SetDSN(info.m_dsn);
  if (info.m_connectionStringGiven)
    metabase->SetConnectString(info.m_connectionString);
  metabase->RefuseMissingFile("metabase", kNewMetabaseHint);
}

bool RunJob(Application& app) {
  CommandQueue queue;
  queue.Post(app.StartCommand());
  return queue.Run([&](uint32_t command) { return app.OnCommand(command, queue); });
}

// The part of the run inside its trace scope, which opens once the log
// switches hold and closes before the exit clean-up.
bool RunTraced(ProcessContext& context, Application& app, const CQZBaseCommandLineInfo& info) {
  CTraceScope runScope(app.ProgramName(), IsThreadGateOpen());
  context.RunTimer().Start();
  CopyRunOptions(context, info);
  ApplyDataSourceSwitches(context, info);
  return app.ApplySwitches(info) && app.OpenDocument() && RunJob(app);
}

// The usage text on standard output; nothing else of the run happens.
void PrintUsage(const Application& app) {
  const std::string usage = app.UsageText();
  std::fwrite(usage.data(), 1, usage.size(), stdout);
  std::fflush(stdout);
}

void PrintErrorLine(const std::string& text) {
  const std::string line = text + "\n";
  std::fputs(line.c_str(), stderr);
}

bool RunInstance(ProcessContext& context, Application& app, std::span<const char* const> arguments) {
  std::unique_ptr<CQZBaseCommandLineInfo> info = app.MakeCommandLineInfo();
  info->ParseCommandLine(arguments);
  if (app.HelpRequested(*info)) {
    PrintUsage(app);
    return true;
  }
  ReadSharedSettings(context, app);
  StartModule(context, app);
  ApplyLogSwitches(*info);
  bool succeeded = RunTraced(context, app, *info);
  succeeded = app.ExitInstance(succeeded);
  AppExitCleanup(context);
  return succeeded;
}

} // namespace

int RunProgram(ProcessContext& context, std::span<const char* const> arguments) {
  Application* app = context.App();
  assert(app != nullptr && "the process context holds no application object");
  AppLog::Process().ClearFirstReason();
  bool succeeded = false;
  try {
    succeeded = RunInstance(context, *app, arguments);
  } catch (const std::exception& error) {
    LogError(std::string("Unexpected failure: ") + error.what());
  }
  if (!succeeded) {
    PrintErrorLine(app->FailureText());
    return 1;
  }
  if (app->PartialRunText().empty())
    return 0;
  PrintErrorLine(app->PartialRunLine());
  return kPartialRunExitStatus;
}

} // namespace zelkor
