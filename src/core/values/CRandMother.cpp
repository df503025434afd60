#include "core/values/CRandMother.h"

namespace zelkor {
namespace {

constexpr uint64_t kFactorX3 = 2111111111;
constexpr uint64_t kFactorX2 = 1492;
constexpr uint64_t kFactorX1 = 1776;
constexpr uint64_t kFactorX0 = 5115;
constexpr uint32_t kSeedFactor = 29943829;
constexpr int kWarmUpSteps = 19;

} // namespace

uint32_t CRandMother::Step() {
  uint64_t sum = kFactorX3 * m_x3 + kFactorX2 * m_x2 + kFactorX1 * m_x1 + kFactorX0 * m_x0 + m_carry;
  m_x3 = m_x2;
  m_x2 = m_x1;
  m_x1 = m_x0;
  m_carry = static_cast<uint32_t>(sum >> 32);
  m_x0 = static_cast<uint32_t>(sum);
  return m_x0;
}

void CRandMother::RandomInit(int32_t seed) {
  uint32_t s = static_cast<uint32_t>(seed);
  uint32_t* const fields[] = {&m_x0, &m_x1, &m_x2, &m_x3, &m_carry};
  for (uint32_t* field : fields) {
    s = s * kSeedFactor - 1;
    *field = s;
  }
  for (int i = 0; i < kWarmUpSteps; ++i)
    Step();
  m_drawCount = 0;
}

int32_t CRandMother::IRandom(int32_t min, int32_t max) {
  ++m_drawCount;
  if (min == max)
    return min;
  uint32_t length = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1;
  uint32_t output = Step();
  // The whole 32-bit range has a length of 2^32, which wraps to 0 here: the
  // output itself is then the offset, rather than every draw giving min.
  uint32_t offset = length == 0 ? output : static_cast<uint32_t>((uint64_t{length} * output) >> 32);
  return static_cast<int32_t>(static_cast<uint32_t>(min) + offset);
}

int32_t CRandMother::Random(int32_t n) {
  if (n == 0)
    return 0;
  return IRandom(0, n - 1);
}

} // namespace zelkor
