/*
 * Reads one number from each hypothesis, sorts pairs of number and pointer by it and refills the
 * output array with the pointers. Each number is fetched once, before the sort, so the comparisons
 * do not go back to the hypotheses.
 */
#include "exporter/HypothesesByValue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/values/Numbers.h"
#include "model/CQZObject.h"
#include "model/CQZObjectArray.h"
#include "model/TagArray.h"

namespace zelkor {
namespace {

constexpr std::string_view kFirstQuantifierValue = "InterestMeasure.Value#0";

// NaN when the object answers no number.
double FirstQuantifierValue(CQZObject& hypothesis) {
  std::string text;
  double value = 0;
  if (!hypothesis.GetTagValue(text, kFirstQuantifierValue) || !StringToDouble(text, value))
    return std::numeric_limits<double>::quiet_NaN();
  return value;
}

} // namespace

void SortByFirstQuantifierValue(const TagArray& hypotheses, CQZObjectArray& sorted) {
  std::vector<std::pair<double, CQZObject*>> keyed;
  for (int32_t index = 0; index < hypotheses.GetTagSize(); ++index)
    if (CQZObject* hypothesis = hypotheses.GetTagElement(index))
      keyed.emplace_back(FirstQuantifierValue(*hypothesis), hypothesis);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    // NaN compares false with everything, which would break the strict weak ordering the sort
    // needs. Here a number goes before NaN and two NaNs tie, so 3, NaN, 7 becomes 7, 3, NaN.
    if (std::isnan(a.first) || std::isnan(b.first))
      return !std::isnan(a.first) && std::isnan(b.first);
    return a.first > b.first;
  });
  sorted.RemoveAll();
  for (const auto& [value, hypothesis] : keyed)
    (void)sorted.Append(hypothesis); // always appended
}

} // namespace zelkor
