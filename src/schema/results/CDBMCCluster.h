// Clusters (tiMCCluster) of a cluster set, with their frequencies, class
// category and distances. A cluster may have a parent cluster of the same
// set: the parent's key is kept as a number and resolved by the table's
// Load, which also lists the cluster among its parent's children. Each
// cluster lists its centre vector entries (tiMCVectorI).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "db/DBUnitRules.h"
#include "schema/results/MCResultRow.h"

namespace zelkor {

class CDBCategory;
class CDBHypothesisMC;
class CDBMCVectorI;

inline constexpr DBTableInfo kTiMCCluster{"tiMCCluster", 579, 3};

class CDBMCCluster : public MCResultRow<CDBMCCluster> {
public:
  static constexpr const DBTableInfo& kTable = kTiMCCluster;
  static std::span<const ColumnSpec> OwnColumns();

  CDBMCCluster() = default;
  // A new cluster of `set` under `parent` (null: a top-level cluster,
  // stored with MCParentClusterID -1), without row indices.
  CDBMCCluster(int32_t id, CDBHypothesisMC* set, CDBMCCluster* parent, int32_t clusterIndex, int32_t freq,
               CDBCategory* classCategory, int32_t classFreq, double intraDistanceAvg, double intraDistanceMin,
               double intraDistanceMax);

  // Takes the next free key of its table first, and stores the key of its
  // parent as the parent is now.
  [[nodiscard]] bool Add() override;
  // Into (out of) the cluster list of its set and, with a parent, the
  // parent's child clusters.
  void LinkToParent() override;
  void UnlinkFromParent() override;

  // True without a parent cluster (also before the parents are resolved).
  bool IsRoot() const { return m_parentCluster == nullptr; }
  // Called by the table's Load when the parent is resolved.
  void SetParentCluster(CDBMCCluster* parent) { m_parentCluster = parent; }

  // The centre vector entries and the child clusters, by key.
  DBChildList<CDBMCVectorI>& Vectors() { return m_vectors; }
  DBChildList<CDBMCCluster>& ChildClusters() { return m_childClusters; }

  CDBHypothesis* GetHypothesis() const;
  CDBHypothesisMC* GetClusterSet() const { return m_set; }
  CDBMCCluster* GetParentCluster() const { return m_parentCluster; }
  int32_t GetParentClusterID() const { return m_parentClusterID; }
  int32_t GetClusterIndex() const { return m_clusterIndex; }
  int32_t GetFreq() const { return m_freq; }
  CDBCategory* GetClassCategory() const { return m_classCategory; }
  int32_t GetClassFreq() const { return m_classFreq; }
  double GetIntraDistanceAvg() const { return m_intraDistanceAvg; }
  double GetIntraDistanceMin() const { return m_intraDistanceMin; }
  double GetIntraDistanceMax() const { return m_intraDistanceMax; }
  const std::string& GetRowIndexStr() const { return m_rowIndexStr; }
  void SetRowIndexStr(std::string text) { m_rowIndexStr = std::move(text); }

private:
  friend class CSortDBMCClusterArray;

  CDBHypothesisMC* m_set = nullptr;
  int32_t m_parentClusterID = -1;
  int32_t m_clusterIndex = 0;
  int32_t m_freq = 0;
  CDBCategory* m_classCategory = nullptr;
  int32_t m_classFreq = 0;
  double m_intraDistanceAvg = 0;
  double m_intraDistanceMin = 0;
  double m_intraDistanceMax = 0;
  std::string m_rowIndexStr;
  CDBMCCluster* m_parentCluster = nullptr;
  DBChildList<CDBMCVectorI> m_vectors;
  DBChildList<CDBMCCluster> m_childClusters;
};

class CSortDBMCClusterArray : public DBTableArray<CDBMCCluster> {
public:
  using DBTableArray::DBTableArray;

  // Reads the clusters, then resolves their parents.
  [[nodiscard]] bool Load() override;
  // For each cluster in key order: -1 is no parent; a found parent is stored
  // and lists the cluster among its children; 0 matching nothing leaves the
  // cluster without a parent; any other key matching nothing is logged and
  // shown (unless "Quiet") and the pass stops with false.
  [[nodiscard]] bool ResolveParentClusters();
};

} // namespace zelkor
