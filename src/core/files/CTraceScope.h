// A timed scope of the trace log: construct it as a local object named after
// the operation; it writes "> name" on entry and ". name - hh:mm:ss.mmm (n ms)"
// on exit, one nesting level deeper than its caller's lines in between.
#pragma once

#include <string>
#include <string_view>

#include "core/files/AppLog.h"
#include "core/files/CTickDoba.h"

namespace zelkor {

class CTraceScope {
public:
  // A scope with enabled false only keeps its stopwatch. A null name is
  // taken as empty ("Start" and "End" lines).
  CTraceScope(std::string_view name, bool enabled, AppLog& log = AppLog::Process());
  CTraceScope(const char* name, bool enabled, AppLog& log = AppLog::Process())
      : CTraceScope(std::string_view(name != nullptr ? name : ""), enabled, log) {}
  ~CTraceScope();
  CTraceScope(const CTraceScope&) = delete;
  CTraceScope& operator=(const CTraceScope&) = delete;

private:
  std::string m_name;
  CTickDoba m_watch;
  bool m_enabled;
  AppLog& m_log;
};

} // namespace zelkor
