// SIGINT and SIGTERM as the Cancel button of a headless progress window.
//
// While at least one guard lives, both signals only raise a request that the
// windows take when they pump their messages. A second signal arriving before
// the first was taken, or a request still untaken when the last guard ends,
// falls back to the signal's previous action, so a program that stops
// polling can still be stopped.
#pragma once

namespace zelkor {

class InterruptSignals {
public:
  // The first live guard installs the handlers; the last one restores the
  // actions found before. Main thread only.
  InterruptSignals();
  ~InterruptSignals();
  InterruptSignals(const InterruptSignals&) = delete;
  InterruptSignals& operator=(const InterruptSignals&) = delete;

  // True once for each request raised by a signal since the last take.
  [[nodiscard]] static bool TakeRequest();
};

} // namespace zelkor
