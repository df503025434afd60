/*
 * Supplies the defaults a program inherits from the frame and the lines it prints on standard
 * error. The frame parses with the object from MakeCommandLineInfo and asks HelpRequested first,
 * so a help run ends before settings or a database are touched. Otherwise ApplySwitches must
 * succeed before OpenDocument is called. FailureText is asked for after a failed run,
 * PartialRunLine only when PartialRunText is not empty.
 */
#include "app/Application.h"

#include <algorithm>
#include <cstdio>

#include "core/files/AppLog.h"
#include "core/process/CQZBaseCommandLineInfo.h"
#include "core/process/ProcessContext.h"
#include "db/CDBMetabase.h"

namespace zelkor {

// m_appId is built from the member m_programName, so m_programName has to stay declared before it
// in the class.
Application::Application(std::string_view programName)
    : m_programName(programName), m_appId("Zelkor." + m_programName) {}

Application::~Application() = default;

std::unique_ptr<CQZBaseCommandLineInfo> Application::MakeCommandLineInfo() const {
  return std::make_unique<CQZBaseCommandLineInfo>();
}

bool Application::ApplySwitches(const CQZBaseCommandLineInfo&) { return true; }

bool HasHelpArgument(const CExtCommandLineInfo& info) {
  return std::find(info.m_rawArguments.begin(), info.m_rawArguments.end(), kHelpArgument) != info.m_rawArguments.end();
}

std::string CommonSwitchesUsage() {
  return "Common switches (a switch begins with '-' or '/'; its name is compared without regard to case):\n"
         "  -DSN:NAME or -DSN=NAME      the metabase's ODBC data source\n"
         "  -ODBCConnectionString=TEXT  the metabase's ODBC connection string (wins over -DSN), e.g.\n"
         "                              -ODBCConnectionString=DRIVER=SQLite3;Database=/data/Metabase.db\n"
         "  -Quiet                      no message boxes; a failed run still prints one line saying why\n"
         "  -NoProgress                 no progress lines\n"
         "  -ActivityLog                writes activity-log rows into the metabase\n"
         "  -TaskID:N, -TaskName:NAME   the task to work on (the exporter's task export)\n"
         "  -AppLog:FILE                the error log: a path from '/', or a name in the program's folder\n"
         "                              (default: _AppLog.dat in the program's folder)\n"
         "  -TimeLog:[FILE]             writes the trace log, by the same rule (default: _TimeLog.dat)\n"
         "  -HypoID:N, -QZAdminAdvancedMode  accepted; no program here acts on them\n"
         "  --help                      this text (only without a data source: with one it is ignored)\n";
}

// An empty UsageText, the default, turns help off, so the frame is not asked to print an empty
// text.
bool Application::HelpRequested(const CQZBaseCommandLineInfo& info) const {
  return !UsageText().empty() && HasHelpArgument(info) && !info.m_dsnGiven && !info.m_connectionStringGiven;
}

// Only the text before the first line break is kept, so the hint stays on one line; without a
// break, find gives npos and the whole text is taken.
void Application::PrintUsageHint() const {
  const std::string usage = UsageText();
  const std::string line =
      std::string(usage.substr(0, usage.find('\n'))) + "  (" + m_programName + " --help explains each)\n";
  std::fputs(line.c_str(), stderr);
}

// RunProgram clears the first reason before the run, so a reason found here belongs to this run.
// If nothing was logged, the line reads "NAME: failed: the run failed (error log: PATH)".
std::string Application::FailureText() const {
  const std::string& reason = AppLog::Process().FirstReason();
  return m_programName + ": failed: " + (reason.empty() ? std::string("the run failed") : reason) +
         " (error log: " + GetAbsoluteErrorLogPathName() + ")";
}

std::string Application::PartialRunLine() const {
  return m_programName + ": " + PartialRunText() + " (error log: " + GetAbsoluteErrorLogPathName() + ")";
}

// Having no context or no metabase counts as success, so a program without a database goes on to
// its command. DBLoadData is not tried when DBInit fails.
bool Application::OpenDocument() {
  const ProcessContext* context = ProcessContext::Current();
  CDBMetabase* metabase = context == nullptr ? nullptr : context->Metabase();
  if (metabase == nullptr)
    return true;
  // Both report their own failure.
  return metabase->DBInit() && metabase->DBLoadData();
}

} // namespace zelkor
