// Holds a flag on for the life of a scope. Nested guards on one flag leave it
// on until the outermost one ends; a flag that was on before the first guard
// stays on.
#pragma once

namespace zelkor {

class CAutoOnOff {
public:
  explicit CAutoOnOff(bool& flag) : m_flag(flag), m_wasOn(flag) { m_flag = true; }
  ~CAutoOnOff() {
    if (!m_wasOn)
      m_flag = false;
  }
  CAutoOnOff(const CAutoOnOff&) = delete;
  CAutoOnOff& operator=(const CAutoOnOff&) = delete;

private:
  bool& m_flag;
  bool m_wasOn;
};

} // namespace zelkor
