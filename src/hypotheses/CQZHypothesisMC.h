// A cluster set: one clustering a clustering task stored, as a hypothesis
// of the task with its tiHypothesisMC row, all its clusters (nested ones
// too) and its statistics. Its attributes are the MC literal settings of
// its clusters' centre vectors.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "counting/CMCCetnost.h"
#include "hypotheses/CQZMCCluster.h"
#include "hypotheses/HypothesisDetailRow.h"
#include "schema/results/CDBHypothesisMC.h"

namespace zelkor {

class CDoubleArray;
class COutputASCII;
class CQZMCLiteralSettings;
class CQZTaskMC;
class CRandMother;
class MCAttributeSet;

// The tsMCAlgorithmType IDs.
inline constexpr int32_t kMCAlgorithmKMeans = 1;
inline constexpr int32_t kMCAlgorithmBisection = 2;
inline constexpr int32_t kMCAlgorithmHierarchical = 3;

class CQZHypothesisMC : public DetailRowHypothesis<CDBHypothesisMC> {
public:
  // Over a loaded row and its tiHypothesisMC row.
  CQZHypothesisMC(CDBHypothesis* record, CQZTaskTop* task);
  // A set of the generation on new rows (the next free keys), not yet added.
  CQZHypothesisMC(CQZTaskTop* task, int32_t freq, int32_t freqClass, double extraDistanceAvgW, int32_t number);
  ~CQZHypothesisMC() override;

  Owning<CSortQZMCClusterOrderArray>& GetClusters() { return m_clusters; }
  const CSortQZMCClusterOrderArray& GetClusters() const { return m_clusters; }
  CMCCetnost& GetStatistics() { return m_statistics; }
  const CMCCetnost& GetStatistics() const { return m_statistics; }
  // The task's MCAlgorithmTypeID, 0 without one.
  int32_t GetAlgorithmTypeID() const;

  // The literal settings of the first root cluster's vectors, in vector
  // order (non-owning copy); true when there are any.
  bool GetLiteralSettings(std::vector<CQZMCLiteralSettings*>& list) const;
  int32_t GetAttributeCount() const;
  int32_t CountTopLevelClusters() const;
  int32_t CountLeafClusters() const;
  int32_t CountFinalClusters() const;
  // The final clusters in list order; true when there are any.
  bool GetFinalClusters(std::vector<CQZMCCluster*>& list) const;
  // The cluster of a data row with its values: the nearest final centre
  // (K-means, bisection; ties broken by `random`) or the first final
  // cluster holding the row (hierarchical). Null, with NaN, for none.
  CQZMCCluster* AssignToCluster(int32_t row, const CDoubleArray& values, double& distance,
                                const MCAttributeSet& literals, int32_t distanceTypeID, CRandMother& random);

  // The base row and the tiHypothesisMC row; the clusters are added one by
  // one after it.
  [[nodiscard]] bool Add() override;
  // The clusters, the tiHypothesisMC row, then the base's.
  [[nodiscard]] bool Remove() override;
  // The base's, a linked cluster for every root row of the set, then the
  // statistics.
  [[nodiscard]] bool LinkAfterLoad() override;
  // A non-empty name of a tiHypothesisMC column first, else the base's.
  bool GetTagValue(std::string& text, std::string_view name) override;
  // The base's, else "MCCluster".
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  // The attributes plus the condition's literals.
  int32_t GetLength() const override;
  // "<n>C,<m>A: (<attributes>)" and the condition after " / ".
  std::string GetText() const override;
  void GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const override;
  // By final cluster count, cluster count, the settings' Order pairwise,
  // then their number.
  int CompareForSort(const CQZHypothesis& other) const override;
  bool CollectAttributes(Borrowing<CSortQZDataColumnNameArray>& columns) const override;

  // Report parts: the heading with the attributes and the condition, the
  // table of the final clusters with its totals, the drawing of the
  // cluster tree.
  void WriteReportHeader(COutputASCII& output) const;
  void WriteClustersOverview(COutputASCII& output, const CMCCetnost& table) const;
  void WriteClusterHierarchy(COutputASCII& output) const;
  // The detailed report and the one-line summary of the set.
  virtual void WriteReport(COutputASCII& output) const;
  virtual void WriteSummaryLine(COutputASCII& output) const;

private:
  const std::vector<CQZMCLiteralSettings*>& LiteralSettings() const;
  std::string AttributeNames() const;
  // Removes every cluster (roots last first, each with its subtree).
  [[nodiscard]] bool RemoveClusters();

  Owning<CSortQZMCClusterOrderArray> m_clusters; // every cluster of the set
  CMCCetnost m_statistics;
  mutable std::vector<CQZMCLiteralSettings*> m_literals;
  mutable bool m_literalsBuilt = false;
};

} // namespace zelkor
