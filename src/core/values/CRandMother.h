// The system's own pseudo-random generator, a multiply-with-carry generator
// of four lags: the same seed always gives the same sequence, which the
// clustering, the result shuffling and the reverse cases rely on.
#pragma once

#include <cstdint>

namespace zelkor {

class CRandMother {
public:
  // Not seeded: the owner calls RandomInit before the first draw.
  CRandMother() = default;
  explicit CRandMother(int32_t seed) { RandomInit(seed); }

  // Seeds the state and sets the draw counter to 0.
  void RandomInit(int32_t seed);
  // An integer in [min, max]; the caller guarantees min <= max. Every call
  // counts as a draw; min == max returns min without a step.
  int32_t IRandom(int32_t min, int32_t max);
  // 0 for n == 0 (no draw), else IRandom(0, n - 1).
  int32_t Random(int32_t n);

  int32_t GetDrawCount() const { return m_drawCount; }

private:
  // One generator step; returns the new x0.
  uint32_t Step();

  int32_t m_drawCount = 0;
  uint32_t m_x0 = 0; // the newest output
  uint32_t m_x1 = 0;
  uint32_t m_x2 = 0;
  uint32_t m_x3 = 0;
  uint32_t m_carry = 0;
};

} // namespace zelkor
