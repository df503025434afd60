// Histogram of one categorical attribute: one double per category (counts,
// percentages, stored patterns or differences) and its measures. Ranges are
// (first, last), inclusive and 0-based; a negative bound is a percentage of K.
#pragma once

#include "counting/AttributeReads.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelkor {

class CCFCetnost {
public:
  static constexpr int32_t kValueCount = 12;
  static constexpr int32_t kCardinalValueCount = 6;

  // Unsized: K = -1.
  CCFCetnost() = default;
  explicit CCFCetnost(int32_t k);
  // K and the values of a stored histogram.
  explicit CCFCetnost(const std::vector<double>& values);

  int32_t GetK() const { return m_k; }
  // Keeps the values when K is unchanged and values exist; otherwise K zeros.
  void SetSize(int32_t k);
  bool IsEqual(const CCFCetnost& other) const;

  // Value access; an index outside the histogram reads 0 and is not written.
  double GetValueAt(int32_t index) const;
  void SetValueAt(int32_t index, double value);

  int32_t NormalizeIndex(int32_t v) const;
  // Converts both bounds only when last is negative.
  void NormalizeRange(int32_t& first, int32_t& last) const;
  // How many categories the range operations read for these bounds; 0 for an empty range.
  int32_t RangeSize(int32_t first, int32_t last) const;

  // Range operations. A range that keeps a negative first bound after
  // normalisation, or starts past the histogram, is empty; a last bound past
  // the histogram is cut to K - 1.
  double SumInRange(int32_t first, int32_t last) const;
  // Starts from the value at first; 0 for an empty range.
  double MinInRange(int32_t first, int32_t last) const;
  double MaxInRange(int32_t first, int32_t last) const;
  // 1-based index of the category where the running sum reaches half the range's sum.
  int32_t MedianIndex(int32_t first, int32_t last) const;
  double MedianRelative(int32_t first, int32_t last) const;
  // Counts of neighbours that step up or down (the longest run of them with longestRun).
  int32_t StepsUp(int32_t first, int32_t last, double step, bool longestRun) const;
  int32_t StepsDown(int32_t first, int32_t last, double step, bool longestRun) const;
  // Relative steps: up by step percent; down by step as a fraction.
  int32_t StepsUpRelative(int32_t first, int32_t last, double step, bool longestRun) const;
  int32_t StepsDownRelative(int32_t first, int32_t last, double step, bool longestRun) const;
  // Against a pattern of the same K; the undefined value for another K.
  double PatternDiffSumInRange(int32_t first, int32_t last, const CCFCetnost& pattern) const;
  double PatternDiffMinInRange(int32_t first, int32_t last, const CCFCetnost& pattern) const;
  double PatternDiffMaxInRange(int32_t first, int32_t last, const CCFCetnost& pattern) const;

  double GetSum() const;
  // From the first value; 0 for an empty histogram.
  double GetMin() const;
  double GetMax() const;
  double GetMedianRelative() const;
  double VariationRatio() const;
  double NominalVariation() const;
  double OrdinalVariation() const;

  // Cardinal measures over the categories' numeric values; the undefined value
  // without an attribute, with non-numeric categories or another category count.
  double CardinalAverage(const CategoryNumericValues* attribute) const;
  double GeometricAverage(const CategoryNumericValues* attribute) const;
  double CardinalVariance(const CategoryNumericValues* attribute) const;
  double CardinalStdDev(const CategoryNumericValues* attribute) const;
  double CardinalSkewness(const CategoryNumericValues* attribute) const;
  double CardinalAsymmetry(const CategoryNumericValues* attribute) const;

  // Frequency measure 0..11 and cardinal measure 0..5 by number; 0 for other ids.
  double GetValue(int32_t id) const;
  double GetCardinalValue(int32_t id, const CategoryNumericValues* attribute) const;
  static std::string GetValueName(int32_t id);
  static std::string GetValueDescription(int32_t id);
  static std::string GetCardinalValueName(int32_t id);
  static std::string GetCardinalValueDescription(int32_t id);

  // value * 100 / total; all zero for a zero total.
  CCFCetnost MakeRelative(int32_t total) const;
  // value * 100 / the rows of the category's card; 0 where there is no card or it is empty.
  template <CategoryCardSource A>
  CCFCetnost MakeRelativeToCategories(const A& attribute) const;

private:
  struct Range {
    int32_t first = 0;
    int32_t last = -1;
    bool IsEmpty() const { return first > last; }
  };
  enum class StepKind { Up, Down, UpRelative, DownRelative };

  Range ResolveRange(int32_t first, int32_t last) const;
  int32_t CountSteps(int32_t first, int32_t last, double step, bool longestRun, StepKind kind) const;
  bool HasCardinalValues(const CategoryNumericValues* attribute) const;

  int32_t m_k = -1;
  std::vector<double> m_values;
  mutable bool m_sumValid = false;
  mutable double m_sum = 0.0;
};

// The histogram of an attribute's categories, counted from their cards within
// the condition card (all rows when none); zeros when the cards do not exist.
template <CategoryCardSource A>
CCFCetnost BuildCCFCetnost(const A& attribute, const CategoryCardOf<A>* condition) {
  const int32_t k = attribute.GetCategoryCount();
  CCFCetnost histogram(k);
  if (!attribute.HasCategoryCards()) {
    return histogram;
  }
  for (int32_t i = 0; i < k; ++i) {
    const CategoryCardOf<A>* card = attribute.GetCategoryCard(i);
    if (card) {
      const int64_t count = condition ? CountAnd(*card, *condition) : card->Count();
      histogram.SetValueAt(i, static_cast<double>(count));
    }
  }
  return histogram;
}

template <CategoryCardSource A>
CCFCetnost CCFCetnost::MakeRelativeToCategories(const A& attribute) const {
  CCFCetnost result(m_k);
  for (int32_t i = 0; i < m_k && i < attribute.GetCategoryCount(); ++i) {
    const CategoryCardOf<A>* card = attribute.GetCategoryCard(i);
    const int64_t rows = card ? card->Count() : 0;
    if (rows > 0) {
      result.m_values[i] = m_values[i] * 100.0 / static_cast<double>(rows);
    }
  }
  return result;
}

} // namespace zelkor
