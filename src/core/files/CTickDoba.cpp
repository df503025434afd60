/*
 * Measures milliseconds as differences between reads of a replaceable tick source, and splits or
 * formats such durations.
 */
#include "core/files/CTickDoba.h"

#include <cstdio>

namespace zelkor {

CTickDoba::CTickDoba(bool start, TickSource ticks) : m_ticks(ticks) {
  if (start)
    Start();
}

void CTickDoba::Start() {
  m_accumulated = 0;
  m_elapsed = 0;
  m_startTick = m_ticks();
  m_running = true;
}

void CTickDoba::UpdateElapsed() {
  // A start at 4294967290 and a reading of 10 give 16.
  if (m_running)
    m_elapsed = m_ticks() - m_startTick; // unsigned: modulo 2^32
}

uint32_t CTickDoba::GetElapsed() {
  UpdateElapsed();
  return m_elapsed;
}

void CTickDoba::Stop() {
  UpdateElapsed();
  m_running = false;
}

void CTickDoba::Accumulate() {
  UpdateElapsed();
  m_accumulated += m_elapsed;
  // Clearing this keeps a second call on a stopped watch from adding the same time again.
  m_elapsed = 0;
  m_startTick = m_ticks();
}

SplitTime SplitMilliseconds(uint32_t ms) {
  // 3725004 ms gives 1 hour, 2 minutes, 5 seconds and 4 ms.
  uint32_t secondsOfHour = (ms / 1000) % 3600;
  return SplitTime{ms / 3600000, secondsOfHour / 60, secondsOfHour % 60, ms % 1000};
}

std::string FormatDurationMs(uint32_t ms) {
  char text[64];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u (%u ms)", ms / 3600000, ms / 1000 % 3600 / 60,
                ms / 1000 % 3600 % 60, ms % 1000, ms);
  return text;
}

} // namespace zelkor
