/*
 * Puts a recording hook into the process-wide log settings and passes each text on to the earlier
 * hook, which the destructor restores.
 */
#include "support/ErrorLogWatch.h"

namespace zelkor::test {

ErrorLogWatch::ErrorLogWatch() : m_previous(AppLog::Process().Settings().errorLogHook) {
  AppLog::Process().Settings().errorLogHook = [this](std::string_view text) {
    m_text.append(text).append("\n");
    ++m_entries;
    if (m_previous)
      m_previous(text);
  };
}

ErrorLogWatch::~ErrorLogWatch() { AppLog::Process().Settings().errorLogHook = m_previous; }

} // namespace zelkor::test
