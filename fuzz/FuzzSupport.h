// What every fuzz target shares: logs and message boxes silenced (a target
// runs millions of inputs and must not fill a log file), a count of logged
// errors to check that each failure is reported, and a check that aborts
// with a message, so libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"

namespace zelkor::fuzz {

// Errors logged since the last ResetLoggedErrors.
inline int g_loggedErrors = 0;

inline void ResetLoggedErrors() { g_loggedErrors = 0; }

// Once per process: the error log goes nowhere (a folder that does not
// exist drops each line at once), messages to /dev/null, no trace.
inline void SilenceLogs() {
  static const bool silenced = [] {
    LoadOptions::Current().Quiet = true;
    AppLog& log = AppLog::Process();
    log.Settings().errorLogFolder = "/nonexistent/zelkor-fuzz/";
    log.Settings().errorLogHook = [](std::string_view) { ++g_loggedErrors; };
    log.Settings().traceOn = false;
    if (std::FILE* null = std::fopen("/dev/null", "w"))
      log.SetMessageStream(null);
    return true;
  }();
  (void)silenced;
}

// The process-wide objects the engines ask for (progress, root), made once
// with the progress display off.
inline ProcessContext& Context() {
  static ProcessObjectMaker maker;
  static ProcessContext context(maker);
  context.Progress().SetProgressOff(true);
  return context;
}

// A folder of this process for the files a reader must open by path,
// removed at exit: fuzz runs of other worktrees may run beside it.
inline std::filesystem::path ProcessTempFolder(const std::string& prefix) {
  static std::filesystem::path folder;
  std::filesystem::path made = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(made);
  folder = made;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
  return made;
}

// Stops the run on a broken property, naming it.
inline void Check(bool holds, const char* property) {
  if (holds)
    return;
  std::fprintf(stderr, "fuzz check failed: %s\n", property);
  std::abort();
}

} // namespace zelkor::fuzz
