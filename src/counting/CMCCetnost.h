// The statistics of one cluster set: the number of clusters, the rows
// clustered and matching the class, each cluster's size and intra-cluster
// distances, and the set's weighted extra-cluster distance. The measures
// the reports and the store test read are derived from these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/arrays/CDoubleArray.h"

namespace zelkor {

class CQZHypothesisMC;

class CMCCetnost {
public:
  // The indexes GetSummaryValue answers.
  static constexpr int32_t kSummaryValueCount = 13;

  int32_t GetClusterCount() const { return m_clusterCount; }
  // Sized for n clusters (n > 0: all values reset); -1 before sizing.
  void SetClusterCount(int32_t n);
  // Sizes and distances 0, no rows, no class-match count.
  void Reset();
  // From a loaded set: its leaf clusters in list order, the counts and the
  // extra distance from its tiHypothesisMC row.
  void Prepare(const CQZHypothesisMC& set);
  void CopyFrom(const CMCCetnost& other) { *this = other; }

  int32_t GetObjectCount() const { return m_objectCount; }
  void SetObjectCount(int32_t n) { m_objectCount = n; }
  // -1 without a class attribute.
  int32_t GetClassMatchCount() const { return m_classMatchCount; }
  void SetClassMatchCount(int32_t n) { m_classMatchCount = n; }
  double GetExtraDistanceAvgW() const { return m_extraDistanceAvgW; }
  void SetExtraDistanceAvgW(double x) { m_extraDistanceAvgW = x; }

  // One cluster's values; false for an index outside the count.
  bool SetCluster(int32_t index, int32_t size, double intraAvg, double intraMin, double intraMax);
  int32_t GetSize(int32_t index) const { return m_sizes[static_cast<size_t>(index)]; }
  const CDoubleArray& GetIntraDistanceAvg() const { return m_intraAvg; }
  const CDoubleArray& GetIntraDistanceMin() const { return m_intraMin; }
  const CDoubleArray& GetIntraDistanceMax() const { return m_intraMax; }

  int32_t GetSizeSum() const;
  int32_t GetSizeMin() const;
  int32_t GetSizeMax() const;
  // Class-match rows among the clustered rows; undefined (NaN) without a
  // class attribute or rows.
  double GetClassMatchRatio() const;
  // Sum of size x IntraDistanceAvg over the clustered rows; 0 without rows.
  double GetWeightedMean() const;
  // The intra/extra distance ratio; 0 when the extra distance is 0.
  double GetAverageValue() const;
  // 0 objects, 1-3 sum/min/max size, 4-5 min/max IntraDistanceMax,
  // 6-8 sum/min/max IntraDistanceAvg, 9 extra distance, 10 weighted mean,
  // 11 intra/extra ratio, 12 class-match ratio; 0 for any other. Without
  // clusters the sums are 0 and the minima and maxima undefined.
  double GetSummaryValue(int32_t index) const;
  // The short name and the description of a summary value; empty for an
  // index outside 0..12.
  static std::string GetSummaryValueName(int32_t index);
  static std::string GetSummaryValueDescription(int32_t index);

private:
  int32_t m_clusterCount = -1;
  int32_t m_objectCount = 0;
  int32_t m_classMatchCount = -1;
  std::vector<int32_t> m_sizes;
  CDoubleArray m_intraAvg;
  CDoubleArray m_intraMin;
  CDoubleArray m_intraMax;
  double m_extraDistanceAvgW = 0;
};

} // namespace zelkor
