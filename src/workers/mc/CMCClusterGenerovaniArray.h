// A list of clusters under construction (not owning: the algorithms own
// them) and the figures that describe the list as one clustering.
#pragma once

#include <cstdint>
#include <vector>

#include "core/arrays/CDoubleArray.h"
#include "model/cards/CardCounting.h"
#include "counting/AttributeReads.h"
#include "workers/mc/CMCClusterGenerovani.h"
#include "workers/mc/MCRunContext.h"

namespace zelkor {

class CMCPulcik;
class MCObjectDistances;

class CMCClusterGenerovaniArray {
public:
  int32_t GetSize() const { return static_cast<int32_t>(m_clusters.size()); }
  bool IsEmpty() const { return m_clusters.empty(); }
  CMCClusterGenerovani* GetAt(int32_t index) const { return m_clusters[static_cast<size_t>(index)]; }
  auto begin() const { return m_clusters.begin(); }
  auto end() const { return m_clusters.end(); }
  void Add(CMCClusterGenerovani* cluster) { m_clusters.push_back(cluster); }
  void Remove(const CMCClusterGenerovani* cluster);
  int32_t Find(const CMCClusterGenerovani* cluster) const;

  double GetExtraDistance() const { return m_extraDistance; }
  double GetIntraDistanceSum() const { return m_intraDistanceSum; }
  double GetIntraDistanceMean() const { return m_intraDistanceMean; }
  double GetQuality() const { return m_quality; }

  // Every cluster's centre, and its member distances unless memberDistances is off.
  void ComputeCentres(const MCData& data, bool uniquenessGuard, bool memberDistances = true);
  void ComputeMemberDistances(const MCData& data);
  // The figures of K-means and bisection, from the clusters' centres.
  void ComputeQuality(const MCData& data);
  // The figures of hierarchical clustering, from the distance tables; the
  // cluster table has one row per cluster of the list, in list order.
  void ComputeLinkageQuality(const MCObjectDistances& objectTable, const std::vector<int32_t>& objectOfRow,
                             const CMCPulcik& clusterTable);
  // True unless some other cluster's centre differs from this cluster's
  // centre with v in place of coordinate c.
  bool IsCentreShared(const CMCClusterGenerovani& cluster, int32_t c, double v) const;
  // Sets the row in the target's card and takes it out of the first other
  // cluster holding it; false when the target already holds it.
  bool MoveRow(int32_t row, CMCClusterGenerovani& target, const MCData& data, bool recompute);
  // One pass of moving each row of the condition to its nearest centre; the
  // centres stay as they are until ComputeCentres. Each row is expected in
  // at most one cluster, as K-means keeps it. False for a user break (stop
  // set) or a list without clusters.
  [[nodiscard]] bool Reassign(bool& changed, const MCData& data, const CKartaVlastnosti& condition,
                              MCRunContext& context, bool& stop);

  // Gives each cluster the class attribute's category that holds most of
  // its members (the first on ties) and that count.
  template <CategoryCardSource ClassAttribute>
  void AssignClassCategories(const ClassAttribute& classAttribute, int32_t nRows) const;

private:
  // m_holders: the cluster whose card holds each row below rowCount (the
  // first one), null for none.
  void FindHoldersOfRows(int32_t rowCount);

  std::vector<CMCClusterGenerovani*> m_clusters;
  std::vector<CMCClusterGenerovani*> m_holders; // kept between passes for its storage
  double m_extraDistance = 0;
  double m_intraDistanceSum = 0;
  double m_intraDistanceMean = 0;
  double m_quality = 0;
};

template <CategoryCardSource ClassAttribute>
void CMCClusterGenerovaniArray::AssignClassCategories(const ClassAttribute& classAttribute, int32_t nRows) const {
  for (CMCClusterGenerovani* cluster : m_clusters) {
    std::unique_ptr<CKartaVlastnostiBit> built;
    if (!cluster->GetCard())
      built = cluster->BuildCardFromMembers(nRows);
    const CKartaVlastnosti& members = built ? *built : *cluster->GetCard();
    int32_t best = -1;
    int32_t bestCount = 0;
    for (int32_t j = 0; j < classAttribute.GetCategoryCount(); ++j) {
      const auto* card = classAttribute.GetCategoryCard(j);
      const int32_t count = card ? CountAnd(*card, members) : 0;
      if (best < 0 || count > bestCount) {
        best = j;
        bestCount = count;
      }
    }
    cluster->SetClassCategory(best, bestCount);
  }
}

} // namespace zelkor
