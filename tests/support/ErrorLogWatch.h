// Collects the lines the process-wide error log gets while the watch lives
// (through the log's hook; the file is written as usual).
#pragma once

#include <string>

#include "core/files/AppLog.h"

namespace zelkor::test {

class ErrorLogWatch {
public:
  ErrorLogWatch();
  ~ErrorLogWatch();
  ErrorLogWatch(const ErrorLogWatch&) = delete;
  ErrorLogWatch& operator=(const ErrorLogWatch&) = delete;

  // The logged texts so far, each followed by "\n".
  const std::string& NewText() const { return m_text; }
  // How many texts were logged; a text may hold line breaks of its own.
  int Entries() const { return m_entries; }

private:
  LogHook m_previous;
  std::string m_text;
  int m_entries = 0;
};

} // namespace zelkor::test
