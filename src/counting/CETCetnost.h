// A pair of counts of an exploration-tree result: all rows and the rows
// classified correctly, with their ratio.
#pragma once

#include <cstdint>
#include <string>

namespace zelkor {

class CETCetnost {
public:
  CETCetnost() = default;
  CETCetnost(int32_t all, int32_t correct) : m_all(all), m_correct(correct) {}

  int32_t GetAll() const { return m_all; }
  int32_t GetCorrect() const { return m_correct; }
  void Set(int32_t all, int32_t correct) {
    m_all = all;
    m_correct = correct;
  }
  // correct / all; undefined when there are no rows.
  double GetRatio() const;
  // 0 all, 1 correct, 2 ratio; any other id 0.
  double GetValue(int32_t id) const;
  static std::string GetValueName(int32_t id);
  static std::string GetValueDescription(int32_t id);

private:
  int32_t m_all = 0;
  int32_t m_correct = 0;
};

// A ratio with three decimals, "-" when it is undefined.
std::string FormatETRatio(double ratio);
// numerator / denominator, undefined for a zero denominator.
double ETRatio(int32_t numerator, int32_t denominator);

} // namespace zelkor
