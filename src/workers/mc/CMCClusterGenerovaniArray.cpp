/*
 * Keeps a list of pointers to clusters owned elsewhere and does the list-wide work of a
 * clustering: centres, quality figures and moving rows between clusters. Membership lives in each
 * cluster's card, and Reassign changes cards without touching centres, so a caller alternates it
 * with ComputeCentres. The two quality methods read centres, member distances or distance tables
 * that must already be current. Both write the same four figures, with the intra distance sum
 * doubling as the quality.
 */
#include "workers/mc/CMCClusterGenerovaniArray.h"

#include <algorithm>

#include "core/values/Numbers.h"
#include "hypotheses/MCDistance.h"
#include "schema/system/BuiltInRows.h"
#include "workers/mc/CMCPulcik.h"
#include "workers/mc/MCObjectDistances.h"
#include "workers/mc/MCCardRows.h"

namespace zelkor {

void CMCClusterGenerovaniArray::Remove(const CMCClusterGenerovani* cluster) {
  // Drops every occurrence and keeps the order of the rest, which matters because
  // ComputeLinkageQuality reads its table by list position. The cluster itself is not destroyed.
  m_clusters.erase(std::remove(m_clusters.begin(), m_clusters.end(), cluster), m_clusters.end());
}

int32_t CMCClusterGenerovaniArray::Find(const CMCClusterGenerovani* cluster) const {
  const auto found = std::find(m_clusters.begin(), m_clusters.end(), cluster);
  return found == m_clusters.end() ? -1 : static_cast<int32_t>(found - m_clusters.begin());
}

void CMCClusterGenerovaniArray::ComputeCentres(const MCData& data, bool uniquenessGuard, bool memberDistances) {
  for (CMCClusterGenerovani* cluster : m_clusters)
    cluster->ComputeCentre(data, this, uniquenessGuard, memberDistances);
}

void CMCClusterGenerovaniArray::ComputeMemberDistances(const MCData& data) {
  for (CMCClusterGenerovani* cluster : m_clusters)
    cluster->ComputeMemberDistances(data);
}

void CMCClusterGenerovaniArray::ComputeQuality(const MCData& data) {
  CDoubleArray overall(data.GetDimension());
  double sizes = 0;
  for (const CMCClusterGenerovani* cluster : m_clusters) {
    // Scales a copy, so the cluster keeps its centre. The result is a mean weighted by size:
    // centres 0 and 4 with sizes 3 and 1 give (0*3 + 4*1) / 4 = 1, before the cosine case
    // normalizes it.
    CDoubleArray weighted = cluster->GetCentre();
    weighted.Scale(cluster->GetSize());
    overall.AddVector(weighted);
    sizes += cluster->GetSize();
  }
  overall.Scale(1.0 / sizes);
  if (data.distanceTypeID == static_cast<int32_t>(MCDistanceType::Cosinus))
    NormalizeVector(overall);
  double extra = 0;
  m_intraDistanceSum = 0;
  for (const CMCClusterGenerovani* cluster : m_clusters) {
    const double distance = ComputeMCDistance(overall, cluster->GetCentre(), data.set, data.distanceTypeID);
    // A NaN distance fails this test as well, so it adds nothing to the sum.
    if (distance > 0)
      extra += cluster->GetSize() * distance;
    m_intraDistanceSum += cluster->GetDistanceSum();
  }
  m_extraDistance = extra / sizes;
  m_intraDistanceMean = m_intraDistanceSum / sizes;
  m_quality = m_intraDistanceSum;
}

void CMCClusterGenerovaniArray::ComputeLinkageQuality(const MCObjectDistances& objectTable,
                                                      const std::vector<int32_t>& objectOfRow,
                                                      const CMCPulcik& clusterTable) {
  double weightedSum = 0;
  double weights = 0;
  for (int32_t i = 1; i < GetSize(); ++i) {
    for (int32_t j = 0; j < i; ++j) {
      // Large pairs weigh more. Sizes 2, 3 and 5 give the pairs (1,0), (2,0) and (2,1) the weights
      // 5, 7 and 8; with distances 1, 2 and 3 the figure is (5 + 14 + 24) / 20 = 2.15.
      const double weight = GetAt(i)->GetSize() + GetAt(j)->GetSize();
      weightedSum += weight * clusterTable.Get(i, j);
      weights += weight;
    }
  }
  m_extraDistance = weightedSum / weights;
  double intraSum = 0;
  double pairs = 0;
  for (const CMCClusterGenerovani* cluster : m_clusters) {
    const std::vector<int32_t>& rows = cluster->GetMemberRows();
    // Takes each unordered pair of members once, so 4 members give 6 pairs and a single member
    // gives none.
    for (size_t a = 1; a < rows.size(); ++a) {
      for (size_t b = 0; b < a; ++b) {
        intraSum += objectTable.GetDistance(objectOfRow[static_cast<size_t>(rows[a])],
                                            objectOfRow[static_cast<size_t>(rows[b])]);
        pairs += 1;
      }
    }
  }
  m_intraDistanceSum = intraSum;
  m_intraDistanceMean = intraSum / pairs;
  m_quality = intraSum;
}

bool CMCClusterGenerovaniArray::IsCentreShared(const CMCClusterGenerovani& cluster, int32_t c, double v) const {
  const CDoubleArray& own = cluster.GetCentre();
  for (const CMCClusterGenerovani* other : m_clusters) {
    if (other == &cluster)
      continue;
    const CDoubleArray& centre = other->GetCentre();
    for (int32_t j = 0; j < own.GetSize(); ++j) {
      const double candidate = j == c ? v : own[j];
      // A centre with fewer coordinates than this one counts as different, and the size test comes
      // first so that centre[j] stays in range.
      if (j >= centre.GetSize() || !DoublesEqual(centre[j], candidate))
        return false;
    }
  }
  return true;
}

bool CMCClusterGenerovaniArray::MoveRow(int32_t row, CMCClusterGenerovani& target, const MCData& data, bool recompute) {
  if (target.GetCard()->IsSet(row))
    return false;
  target.GetCard()->Set(row);
  // Without recompute both centres are left as they were, and the caller has to renew them.
  if (recompute)
    target.ComputeCentre(data, this, true);
  for (CMCClusterGenerovani* other : m_clusters) {
    if (other != &target && other->GetCard()->IsSet(row)) {
      other->GetCard()->Reset(row);
      if (recompute)
        other->ComputeCentre(data, this, true);
      break;
    }
  }
  return true;
}

void CMCClusterGenerovaniArray::FindHoldersOfRows(int32_t rowCount) {
  // Assigning clears the holders of the previous pass but reuses their storage; a negative row
  // count gives an empty table.
  m_holders.assign(static_cast<size_t>(std::max(rowCount, 0)), nullptr);
  for (CMCClusterGenerovani* cluster : m_clusters) {
    ForEachCardRow(*cluster->GetCard(), rowCount, [&](int32_t row) {
      CMCClusterGenerovani*& holder = m_holders[static_cast<size_t>(row)];
      if (holder == nullptr)
        holder = cluster;
    });
  }
}

bool CMCClusterGenerovaniArray::Reassign(bool& changed, const MCData& data, const CKartaVlastnosti& condition,
                                         MCRunContext& context, bool& stop) {
  changed = false;
  // Who holds a row is looked up here rather than asked of every card: the
  // pass moves at most this one row's holder, so the table stays true.
  FindHoldersOfRows(data.rowCount);
  MCCentreDistances distances(data.set, data.distanceTypeID);
  std::vector<const CDoubleArray*> centres;
  for (const CMCClusterGenerovani* cluster : m_clusters)
    centres.push_back(&cluster->GetCentre());
  distances.SetCentres(centres);
  std::vector<CMCClusterGenerovani*> nearest;
  return VisitCardRows(condition, data.rowCount, context, stop, [&](int32_t row) {
    if (m_clusters.empty())
      return false;
    const CDoubleArray& vector = data.VectorOf(row);
    // Distances are asked for by position, so this counter is right only if CollectNearest visits
    // each cluster once, in list order, as the centres were pushed above.
    int32_t centre = 0;
    (void)CollectNearest(
        m_clusters, [&](const CMCClusterGenerovani&) { return distances.Get(vector, centre++); }, nearest);
    CMCClusterGenerovani*& holder = m_holders[static_cast<size_t>(row)];
    CMCClusterGenerovani* target = nearest.front();
    if (nearest.size() > 1) {
      // On a tie a row stays with its holder if that is among the nearest. Otherwise equal centres
      // could pass the row back and forth and changed would not settle. The random generator is
      // used only for ties that leave the holder out.
      if (holder != nullptr && std::find(nearest.begin(), nearest.end(), holder) != nearest.end())
        return true;
      target = nearest[static_cast<size_t>(context.random.Random(static_cast<int32_t>(nearest.size())))];
    }
    if (target == holder)
      return true;
    target->GetCard()->Set(row);
    if (holder != nullptr)
      holder->GetCard()->Reset(row);
    holder = target;
    changed = true;
    return true;
  });
}

} // namespace zelkor
