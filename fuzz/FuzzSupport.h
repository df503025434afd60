// What every fuzz target shares: logs and message boxes silenced (a target
// runs millions of inputs and must not fill a log file), a count of logged
// errors to check that each failure is reported, and a check that aborts
// with a message, so libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/AppLog.h"
#include "core/LoadOptions.h"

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

// Stops the run on a broken property, naming it.
inline void Check(bool holds, const char* property) {
  if (holds)
    return;
  std::fprintf(stderr, "fuzz check failed: %s\n", property);
  std::abort();
}

} // namespace zelkor::fuzz
