// A small program on the shared frame: it runs the whole start-up with the
// common switches against the user's settings file and the metabase the
// switches name, reports what the start-up left behind on stdout, writes
// one error-log line and ends.
#include <cstdio>
#include <span>
#include <string>

#include "app/Application.h"
#include "app/CommandQueue.h"
#include "app/DatabaseObjectMaker.h"
#include "app/ProgramFrame.h"
#include "core/files/AppLog.h"
#include "core/process/CQZBaseCommandLineInfo.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/ProcessContext.h"
#include "db/CDBMetabase.h"
#include "schema/system/CDBUser.h"

namespace zelkor {
namespace {

constexpr uint32_t kProbeCommand = 32771;

class ProbeApplication : public Application {
public:
  ProbeApplication() : Application("StartupProbe") {}

  int32_t ModuleNumber() const override { return kImporterModule; }
  void SetLoadOptions() override {
    LoadOptions::Current().SourceData = LoadOptions::Current().MainData = LoadOptions::Current().TaskDescription = true;
  }
  // Copies what the job needs, because OnCommand is not handed the command-line information.
  bool ApplySwitches(const CQZBaseCommandLineInfo& info) override {
    m_dsn = info.m_dsn;
    m_taskId = info.m_taskId;
    return true;
  }
  uint32_t StartCommand() const override { return kProbeCommand; }

  // StartupProbeTest compares this output as exact text, so a changed format or order of lines has
  // to be changed there too.
  bool OnCommand(uint32_t, CommandQueue& queue) override {
    ProcessContext& context = *ProcessContext::Current();
    CQZDataParams& settings = context.DataParams();
    // Moves the name to the front of the recent list: with "old|mine" stored, "Mine" gives
    // "Mine|old".
    settings.AddRecentDSN(m_dsn, "RecentDSN");
    std::printf("module=%d quiet=%d noprogress=%d sourcedata=%d main=%d dsn=%s task=%d\n",
                ModuleEnvironment::Current().ModuleNumber, LoadOptions::Current().Quiet, LoadOptions::Current().NoProgress, LoadOptions::Current().SourceData,
                IsMainThread(), m_dsn.c_str(), m_taskId);
    std::printf("root=%s language=%d font=%s zoom=%.2f\n", ModuleEnvironment::Current().InstallRoot.c_str(),
                settings.LanguageType(), context.FontSettings().m_fontName.c_str(),
                context.FontSettings().m_zoomFactor);
    // The day names are one string separated by newlines; the text up to the first newline is the
    // first day. Without a newline, find gives npos and the whole string is printed.
    std::string days = context.SharedDateNames().dayNames;
    std::printf("yes=%s no=%s first day=%s\n", context.SharedTexts().YesNoText(true).c_str(),
                context.SharedTexts().YesNoText(false).c_str(), days.substr(0, days.find('\n')).c_str());
    CDBMetabase* metabase = context.Metabase();
    // Can be null, in which case "-" is printed as the user.
    const CDBUser* user = GetCurrentUser();
    std::printf("metabase open=%d global=%d main data=%d user=%s\n", metabase->IsOpen(),
                GetGlobalMetabase() == metabase, metabase->IsGroupLoaded(MetabaseGroup::Main),
                user == nullptr ? "-" : user->GetName().c_str());
    LogError("StartupProbe - job done for '" + m_dsn + "'");
    // Ends the command loop once this handler returns.
    queue.Post(kAppExitCommand);
    return true;
  }

private:
  std::string m_dsn;
  int32_t m_taskId = -1;
};

// Replaces only the application; the other objects come from DatabaseObjectMaker as in a database
// program.
class ProbeMaker : public DatabaseObjectMaker {
public:
  ProcessSlot<Application> MakeApplication() const override {
    return MakeProcessObject<Application, ProbeApplication>();
  }
};

} // namespace
} // namespace zelkor

int main(int argc, char** argv) {
  zelkor::ProbeMaker maker;
  // Lives until main returns, so the metabase can still be asked for its state after the run.
  zelkor::ProcessContext context(maker);
  int status = zelkor::RunProgram(context, std::span<const char* const>(argv, argc));
  // Printed after failed runs as well. As the context still exists, "open=0" shows that the run
  // itself closed the metabase, or never opened it.
  std::printf("after exit open=%d\n", context.Metabase()->IsOpen());
  return status;
}
