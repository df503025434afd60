/*
 * Keeps each cluster's size and distances at the same position of parallel arrays and derives the
 * summary values from them on each call, without caching. SetClusterCount sizes the arrays,
 * SetCluster fills one position in all of them, and the row counts and the extra distance arrive
 * through their own setters. The text table and the switch in GetSummaryValue are tied only by
 * their index order, so a change to one needs the same change in the other.
 */
#include "counting/CMCCetnost.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "core/values/Numbers.h"

namespace zelkor {
namespace {

struct MCSummaryValueText {
  const char* name;
  const char* description;
};

// The position of a row is its summary index. One row too many fails to compile, but one too few
// would leave null pointers for the getters to build strings from, so the rows must number exactly
// kSummaryValueCount.
constexpr std::array<MCSummaryValueText, CMCCetnost::kSummaryValueCount> kMCSummaryValueTexts{{
    {"Total", "Number of objects satisfying condition"},
    {"FSum", "Sum of number of objects in all clusters"},
    {"FMin", "Number of objects in the smallest cluster"},
    {"FMax", "Number of object in the biggest cluster"},
    {"IXMin", "The lowest maximal intra-cluster distance of all objects and clusters"},
    {"IXMax", "The highest maximal intra-cluster distance of all objects and clusters"},
    {"IASum", "Sum of average intra-cluster distances of all clusters"},
    {"IAMin", "Minimal average intra-cluster distances of all clusters"},
    {"IAMax", "Maximal average intra-cluster distances of all clusters"},
    {"ESum", "Total inter-cluster distance of all clusters"},
    {"IAvgW", "Weighted average of intra-cluster distance of all clusters"},
    {"ID/ED", "Ratio of IntraD.AvgW to ESum (total inter-cluster distance)"},
    {"ClassM", "Class-match ratio of sum of frequencies of objects with the most frequent class in each cluster to "
               "number of all objects (available only if the class attribute is defined)"},
}};

const MCSummaryValueText* MCSummaryValueTextAt(int32_t index) {
  if (index < 0 || index >= CMCCetnost::kSummaryValueCount)
    return nullptr;
  return &kMCSummaryValueTexts[static_cast<size_t>(index)];
}

} // namespace

std::string CMCCetnost::GetSummaryValueName(int32_t index) {
  const MCSummaryValueText* text = MCSummaryValueTextAt(index);
  return text == nullptr ? std::string() : text->name;
}

std::string CMCCetnost::GetSummaryValueDescription(int32_t index) {
  const MCSummaryValueText* text = MCSummaryValueTextAt(index);
  return text == nullptr ? std::string() : text->description;
}

// Sizing with n > 0 also clears the object count, class-match count and extra distance, so those
// setters must be called afterwards. With n <= 0 these three keep their values and only the arrays
// are dropped, if the count changed.
void CMCCetnost::SetClusterCount(int32_t n) {
  if (n != m_clusterCount) {
    m_sizes.clear();
    m_intraAvg = CDoubleArray();
    m_intraMin = CDoubleArray();
    m_intraMax = CDoubleArray();
  }
  m_clusterCount = n;
  if (n > 0)
    Reset();
}

void CMCCetnost::Reset() {
  // The count is -1 before sizing; without the clamp the cast to size_t would turn it into a huge
  // length.
  const int32_t n = std::max(m_clusterCount, 0);
  m_sizes.assign(static_cast<size_t>(n), 0);
  m_intraAvg.SetSizeZeroed(n);
  m_intraMin.SetSizeZeroed(n);
  m_intraMax.SetSizeZeroed(n);
  m_extraDistanceAvgW = 0;
  m_objectCount = 0;
  m_classMatchCount = -1;
}

bool CMCCetnost::SetCluster(int32_t index, int32_t size, double intraAvg, double intraMin, double intraMax) {
  // Tested against the real array length, not m_clusterCount, so before sizing each index is
  // refused.
  if (index < 0 || index >= static_cast<int32_t>(m_sizes.size()))
    return false;
  m_sizes[static_cast<size_t>(index)] = size;
  return m_intraAvg.SetAt(index, intraAvg) && m_intraMin.SetAt(index, intraMin) && m_intraMax.SetAt(index, intraMax);
}

int32_t CMCCetnost::GetSizeSum() const { return std::accumulate(m_sizes.begin(), m_sizes.end(), 0); }

int32_t CMCCetnost::GetSizeMin() const {
  return m_sizes.empty() ? 0 : *std::min_element(m_sizes.begin(), m_sizes.end());
}

int32_t CMCCetnost::GetSizeMax() const {
  return m_sizes.empty() ? 0 : *std::max_element(m_sizes.begin(), m_sizes.end());
}

double CMCCetnost::GetClassMatchRatio() const {
  // A match count of 0 is a real result and gives the ratio 0; only -1 stands for no count.
  if (m_classMatchCount == -1 || m_objectCount == 0)
    return kUndefinedValue;
  return static_cast<double>(m_classMatchCount) / m_objectCount;
}

double CMCCetnost::GetWeightedMean() const {
  if (m_objectCount == 0)
    return 0;
  double sum = 0;
  // Sizes 10 and 30 with averages 2.0 and 4.0 over 40 objects give (20 + 120) / 40 = 3.5. The
  // divisor is the stored object count, not the sum of the sizes, so it has to be set as well.
  for (size_t i = 0; i < m_sizes.size(); ++i)
    sum += m_sizes[i] * m_intraAvg.GetAt(static_cast<int32_t>(i));
  return sum / m_objectCount;
}

double CMCCetnost::GetAverageValue() const {
  if (DoublesEqual(m_extraDistanceAvgW, 0))
    return 0;
  return GetWeightedMean() / m_extraDistanceAvgW;
}

double CMCCetnost::GetSummaryValue(int32_t index) const {
  // A set without clusters has sums of nothing but no smallest or largest
  // cluster.
  const bool none = m_sizes.empty();
  switch (index) {
    case 0: return m_objectCount;
    case 1: return GetSizeSum();
    case 2: return none ? kUndefinedValue : GetSizeMin();
    case 3: return none ? kUndefinedValue : GetSizeMax();
    case 4: return m_intraMax.GetMin();
    case 5: return m_intraMax.GetMax();
    // The empty case is settled here and not left to the array; the distance minima and maxima
    // have no such test and pass on what the array answers.
    case 6: return none ? 0.0 : m_intraAvg.GetSum();
    case 7: return m_intraAvg.GetMin();
    case 8: return m_intraAvg.GetMax();
    case 9: return m_extraDistanceAvgW;
    case 10: return GetWeightedMean();
    case 11: return GetAverageValue();
    case 12: return GetClassMatchRatio();
    default: return 0;
  }
}

} // namespace zelkor
