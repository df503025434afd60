#include "workers/mc/CMCClusterGenerovaniArray.h"

#include <algorithm>

#include "core/Numbers.h"
#include "hypotheses/MCDistance.h"
#include "schema/system/BuiltInRows.h"
#include "workers/mc/CMCPulcik.h"

namespace zelkor {

void CMCClusterGenerovaniArray::Remove(const CMCClusterGenerovani* cluster) {
  m_clusters.erase(std::remove(m_clusters.begin(), m_clusters.end(), cluster), m_clusters.end());
}

int32_t CMCClusterGenerovaniArray::Find(const CMCClusterGenerovani* cluster) const {
  const auto found = std::find(m_clusters.begin(), m_clusters.end(), cluster);
  return found == m_clusters.end() ? -1 : static_cast<int32_t>(found - m_clusters.begin());
}

void CMCClusterGenerovaniArray::ComputeCentres(const MCData& data, bool uniquenessGuard) {
  for (CMCClusterGenerovani* cluster : m_clusters)
    cluster->ComputeCentre(data, this, uniquenessGuard);
}

void CMCClusterGenerovaniArray::ComputeQuality(const MCData& data) {
  CDoubleArray overall(data.GetDimension());
  double sizes = 0;
  for (const CMCClusterGenerovani* cluster : m_clusters) {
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
    if (distance > 0)
      extra += cluster->GetSize() * distance;
    m_intraDistanceSum += cluster->GetDistanceSum();
  }
  m_extraDistance = extra / sizes;
  m_intraDistanceMean = m_intraDistanceSum / sizes;
  m_quality = m_intraDistanceSum;
}

void CMCClusterGenerovaniArray::ComputeLinkageQuality(const CMCPulcik& objectTable,
                                                      const std::vector<int32_t>& objectOfRow,
                                                      const CMCPulcik& clusterTable) {
  double weightedSum = 0;
  double weights = 0;
  for (int32_t i = 1; i < GetSize(); ++i) {
    for (int32_t j = 0; j < i; ++j) {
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

bool CMCClusterGenerovaniArray::Reassign(bool& changed, const MCData& data, const CKartaVlastnosti& condition,
                                         bool recompute, MCRunContext& context, bool& stop) {
  changed = false;
  std::vector<CMCClusterGenerovani*> nearest;
  for (int32_t row = 0; row < data.rowCount; ++row) {
    if (context.IsInterrupted()) {
      stop = true;
      return false;
    }
    if (!condition.IsSet(row))
      continue;
    if (m_clusters.empty())
      return false;
    (void)CollectNearest(
        m_clusters,
        [&](const CMCClusterGenerovani& cluster) {
          return ComputeMCAssignDistance(data.VectorOf(row), cluster.GetCentre(), data.set, data.distanceTypeID);
        },
        nearest);
    CMCClusterGenerovani* target = nearest.front();
    if (nearest.size() > 1) {
      const bool held = std::any_of(nearest.begin(), nearest.end(), [row](const CMCClusterGenerovani* cluster) {
        return cluster->GetCard()->IsSet(row);
      });
      if (held)
        continue;
      target = nearest[static_cast<size_t>(context.random.Random(static_cast<int32_t>(nearest.size())))];
    }
    if (MoveRow(row, *target, data, recompute))
      changed = true;
  }
  return true;
}

} // namespace zelkor
