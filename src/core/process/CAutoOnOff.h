// Holds a flag on for the life of a scope. Nested guards on one flag leave it
// on until the outermost one ends; a flag that was on before the first guard
// stays on. CAutoOffOn (core/CAutoOffOn.h) is its mirror.
#pragma once

namespace zelkor {

// Holds the flag at `kHeld` and, when the scope ends, gives back the value
// it had before only where that differs from `kHeld`: what the scope itself
// set the flag to otherwise stays.
template <bool kHeld>
class HeldFlag {
public:
  explicit HeldFlag(bool& flag) : m_flag(flag), m_before(flag) { m_flag = kHeld; }
  ~HeldFlag() {
    if (m_before != kHeld)
      m_flag = m_before;
  }
  HeldFlag(const HeldFlag&) = delete;
  HeldFlag& operator=(const HeldFlag&) = delete;

private:
  bool& m_flag;
  bool m_before;
};

using CAutoOnOff = HeldFlag<true>;

} // namespace zelkor
