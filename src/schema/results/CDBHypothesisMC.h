// Cluster sets (tiHypothesisMC): one per clustering a task stored, itself a
// hypothesis of the task. The set lists all its clusters, nested ones too,
// and is the cluster result of its hypothesis.
#pragma once

#include <cstdint>
#include <span>

#include "db/DBUnitRules.h"
#include "schema/results/MCResultRow.h"

namespace zelkor {

class CDBMCCluster;

inline constexpr DBTableInfo kTiHypothesisMC{"tiHypothesisMC", 578, 3};

class CDBHypothesisMC : public MCResultRow<CDBHypothesisMC> {
public:
  static constexpr const DBTableInfo& kTable = kTiHypothesisMC;
  static std::span<const ColumnSpec> OwnColumns();

  CDBHypothesisMC() = default;
  CDBHypothesisMC(int32_t id, CDBHypothesis* hypothesis, int32_t freq, int32_t freqClass, double extraDistanceAvgW);

  // Becomes the cluster result of its hypothesis; unlinking clears that
  // only while it is this row.
  void LinkToParent() override;
  void UnlinkFromParent() override;

  void AddCluster(CDBMCCluster* cluster) { m_clusters.Add(cluster); }
  void RemoveCluster(const CDBMCCluster* cluster) { m_clusters.Remove(cluster); }
  // Every cluster of the set, nested ones too, by key.
  DBChildList<CDBMCCluster>& Clusters() { return m_clusters; }

  CDBHypothesis* GetHypothesis() const { return m_hypothesis; }
  int32_t GetFreq() const { return m_freq; }
  int32_t GetFreqClass() const { return m_freqClass; }
  double GetExtraDistanceAvgW() const { return m_extraDistanceAvgW; }

private:
  CDBHypothesis* m_hypothesis = nullptr;
  int32_t m_freq = 0;
  int32_t m_freqClass = 0;
  double m_extraDistanceAvgW = 0;
  DBChildList<CDBMCCluster> m_clusters;
};

class CSortDBHypothesisMCArray : public DBTableArray<CDBHypothesisMC> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
