// Minimal forms of core helpers that the database layer needs and that are
// being written elsewhere in the core (dates, files, run options, trace
// scopes, start-up folders). Each is removed here as soon as the real
// one is in the core library; the names are the final ones, so callers do not
// change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelkor {

struct SDate {
  int16_t year = 1;
  uint8_t month = 1;
  uint8_t day = 1;
};

struct SDateTime {
  int16_t year = 1;
  uint8_t month = 1;
  uint8_t day = 1;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
};

SDate GetCurrentDate();
SDateTime GetCurrentDateTime();

// Replaces the characters a file name cannot hold.
bool MakeValidFileName(std::string& name);

// Run option "Quiet": message boxes are not shown.
bool IsQuiet();
void SetQuiet(bool quiet);
// Database statements run only where the thread gate is open.
bool ThreadGateOpen();

// The install root with a trailing '/', and the shared "ImEx" folder.
std::string GetInstallRoot();
std::string GetImExFolder();

// A timed scope of the trace log.
class CTraceScope {
public:
  CTraceScope(std::string_view name, bool enabled);
  ~CTraceScope();
  CTraceScope(const CTraceScope&) = delete;
  CTraceScope& operator=(const CTraceScope&) = delete;
};

} // namespace zelkor
