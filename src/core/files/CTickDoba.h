// The millisecond stopwatch on the 32-bit tick count. Differences of tick
// counts are taken modulo 2^32, so a run across the counter's wrap-around is
// measured right (below about 49.7 days).
#pragma once

#include <cstdint>
#include <string>

#include "core/values/DateTime.h"

namespace zelkor {

// "hh:mm:ss.mmm (n ms)"; the hours are not capped at 24.
std::string FormatDurationMs(uint32_t ms);

// Where a stopwatch reads the tick count; tests pass their own.
using TickSource = uint32_t (*)();

class CTickDoba {
public:
  // All zero and stopped; when start is true, records the tick and runs.
  explicit CTickDoba(bool start = false, TickSource ticks = &GetTickCount);

  // Clears everything, records the tick and runs.
  void Start();
  // When running, updates the elapsed time from now; returns it.
  uint32_t GetElapsed();
  // When running, updates the elapsed time; then stops.
  void Stop();
  // Adds the elapsed time to the accumulated one and restarts the current
  // run from now; a running watch keeps running, a stopped one stays
  // stopped.
  void Accumulate();

  uint32_t GetAccumulated() const { return m_accumulated; }
  bool IsRunning() const { return m_running; }

private:
  void UpdateElapsed();

  uint32_t m_accumulated = 0;
  uint32_t m_startTick = 0;
  uint32_t m_elapsed = 0;
  bool m_running = false;
  TickSource m_ticks;
};

struct SplitTime {
  uint32_t hours = 0; // not wrapped at 24
  uint32_t minutes = 0;
  uint32_t seconds = 0;
  uint32_t milliseconds = 0;
};

SplitTime SplitMilliseconds(uint32_t ms);

} // namespace zelkor
