/*
 * Starts a stopwatch at construction and stops it in the destructor before logging, so writing the
 * exit line is not timed.
 */
#include "core/files/CTraceScope.h"

namespace zelkor {

CTraceScope::CTraceScope(std::string_view name, bool enabled, AppLog& log)
    : m_name(name), m_watch(true, log.Clock().ticks), m_enabled(enabled), m_log(log) {
  if (m_enabled)
    m_log.TimeLogEnter(m_name);
}

CTraceScope::~CTraceScope() {
  m_watch.Stop();
  if (m_enabled)
    m_log.TimeLogLeave(m_name, m_watch);
}

} // namespace zelkor
