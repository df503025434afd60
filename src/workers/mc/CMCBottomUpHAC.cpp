/*
 * Merges single-row clusters pairwise, guided by two distance tables. Start measures the distances
 * between all objects and copies them as the first cluster table; each MergeStep then joins the
 * pair with the least entry and enters the linkages of the new cluster. Positions in m_current and
 * in the cluster table have to agree at all times, because a pair found in the table is looked up
 * in the list by the same indexes. The object table keeps the original distances, which average
 * linkage and the final quality figures still need. Merged parts stay in m_owned, as their parent
 * points to them as children.
 */
#include "workers/mc/CMCBottomUpHAC.h"

#include <algorithm>

#include "core/values/Numbers.h"
#include "hypotheses/MCDistance.h"
#include "schema/system/BuiltInRows.h"

namespace zelkor {

CMCBottomUpHAC::CMCBottomUpHAC(int32_t distanceTypeID, int32_t linkageTypeID, CMCPulcik::Allocator allocator)
    : CMCAlgorithmShell(distanceTypeID), m_linkageTypeID(linkageTypeID), m_objectTable(allocator),
      m_clusterTable(allocator) {}

bool CMCBottomUpHAC::Run(int32_t t, const MCData& data, const CKartaVlastnosti& card, bool& soft, MCRunContext& context,
                         bool& stop) {
  soft = false;
  // Start sets m_objectCount as its last act, so after a failed or interrupted start the next call
  // begins afresh.
  if (m_objectCount < 0) {
    const int32_t n = card.Count();
    if (t >= n) {
      soft = true;
      context.Log("\t\t\t\t\t\t\tSoft-error: nPodminkaCount <= nTargetCluster: " + IntToString(n) + " < " +
                  IntToString(t));
      return true;
    }
    if (!Start(data, card, context, stop))
      return false;
  }
  bool done = false;
  while (!done) {
    if (!MergeStep(t, data, soft, done, context, stop))
      return false;
  }
  return true;
}

bool CMCBottomUpHAC::IsAverageLinkage() const {
  const auto linkage = static_cast<MCLinkageType>(m_linkageTypeID);
  return linkage != MCLinkageType::Simple && linkage != MCLinkageType::Complete;
}

bool CMCBottomUpHAC::Start(const MCData& data, const CKartaVlastnosti& card, MCRunContext& context, bool& stop) {
  std::vector<int32_t> objects;
  // Tables are indexed by object, not by row. If the card holds rows 2, 5 and 7, they become
  // objects 0, 1 and 2, and m_objectOfRow[5] is 1.
  m_objectOfRow.assign(static_cast<size_t>(data.rowCount), -1);
  for (int32_t row = 0; row < data.rowCount; ++row) {
    if (card.IsSet(row)) {
      m_objectOfRow[static_cast<size_t>(row)] = static_cast<int32_t>(objects.size());
      objects.push_back(row);
    }
  }
  const auto n = static_cast<int32_t>(objects.size());
  // Only average linkage reads the object table at every merge (see
  // MCObjectDistances); the others keep it as the plain triangle.
  if (!m_objectTable.Resize(n, IsAverageLinkage()))
    return false;
  // Each pair is measured once, with the larger index first: four objects need six distances.
  for (int32_t i = 1; i < n; ++i) {
    const CDoubleArray& vector = data.VectorOf(objects[static_cast<size_t>(i)]);
    for (int32_t j = 0; j < i; ++j) {
      if (context.IsInterrupted()) {
        stop = true;
        m_objectTable.Free();
        return false;
      }
      const double distance =
          ComputeMCDistance(vector, data.VectorOf(objects[static_cast<size_t>(j)]), data.set, data.distanceTypeID);
      if (!m_objectTable.Set(i, j, distance)) // logged; the table is freed
        return false;
    }
  }
  // While every cluster holds a single object, the distance between two clusters is that between
  // their objects, so a copy serves as the first cluster table.
  if (!m_objectTable.CopyTo(m_clusterTable)) {
    m_objectTable.Free();
    return false;
  }
  for (int32_t i = 0; i < n; ++i) {
    auto cluster = std::make_unique<CMCClusterGenerovani>(nullptr, i);
    cluster->AddMemberRow(objects[static_cast<size_t>(i)]);
    m_all.Add(cluster.get());
    m_current.Add(cluster.get());
    m_owned.push_back(std::move(cluster));
  }
  m_current.ComputeCentres(data, false);
  // Single-row clusters carry the indexes 0 to n - 1, so merged ones are numbered from n on.
  m_nextClusterIndex = n;
  m_objectCount = n;
  return true;
}

bool CMCBottomUpHAC::MergeStep(int32_t t, const MCData& data, bool& soft, bool& done, MCRunContext& context,
                               bool& stop) {
  done = true;
  // Run compares the count with the card only before Start; this covers the runs that continue.
  if (t >= m_objectCount) {
    soft = true;
    return true;
  }
  // Quality is computed only for the clusters a run ends with, not after each merge on the way.
  if (m_current.GetSize() <= t) {
    m_current.ComputeLinkageQuality(m_objectTable, m_objectOfRow, m_clusterTable);
    return true;
  }
  if (context.IsInterrupted()) {
    stop = true;
    return false;
  }
  int32_t i = 0;
  int32_t j = 0;
  if (!m_clusterTable.FindMinimum(i, j)) {
    soft = true;
    context.Log("\t\t\t(HAC) Soft-error: MCClusterGenerovaniJoin (clusterCount: " + IntToString(m_current.GetSize()) +
                ", targetCount: " + IntToString(t) + ")");
    return true;
  }
  CMCClusterGenerovani* a = m_current.GetAt(i);
  CMCClusterGenerovani* b = m_current.GetAt(j);
  auto merged = std::make_unique<CMCClusterGenerovani>(nullptr, m_nextClusterIndex++);
  for (const CMCClusterGenerovani* part : {a, b}) {
    for (int32_t row : part->GetMemberRows())
      merged->AddMemberRow(row);
  }
  // Has to come before the list and the table change, since i and j are positions in both as they
  // stand now.
  const std::vector<double> linkages = LinkagesOfMerge(i, j, *merged);
  m_current.Remove(a);
  m_current.Remove(b);
  a->SetParent(merged.get());
  b->SetParent(merged.get());
  m_current.Add(merged.get());
  m_all.Add(merged.get());
  // The reference is taken before the move, which leaves merged empty.
  CMCClusterGenerovani& added = *merged;
  m_owned.push_back(std::move(merged));
  added.ComputeCentre(data, &m_current, false);
  // The linkages are in list order without i and j, and the merged cluster was added last. Merging
  // 1 and 3 of five clusters leaves the old 0, 2 and 4 at positions 0, 1 and 2, so linkages[1]
  // belongs to the old 2. The table has to renumber its entries in the same way.
  const int32_t k = m_clusterTable.Merge(i, j);
  for (int32_t m = 0; m < k; ++m)
    m_clusterTable.Set(k, m, linkages[static_cast<size_t>(m)]);
  done = false;
  return true;
}

std::vector<double> CMCBottomUpHAC::LinkagesOfMerge(int32_t i, int32_t j, const CMCClusterGenerovani& merged) const {
  if (IsAverageLinkage())
    return MeanLinkagesOfMerge(i, j, merged);
  // The smallest or largest distance of the merged cluster follows from its
  // two parts' exactly.
  const bool simple = static_cast<MCLinkageType>(m_linkageTypeID) == MCLinkageType::Simple;
  std::vector<double> linkages;
  linkages.reserve(static_cast<size_t>(m_current.GetSize()));
  for (int32_t m = 0; m < m_current.GetSize(); ++m) {
    if (m == i || m == j)
      continue;
    const double fromA = m_clusterTable.GetDistance(i, m);
    const double fromB = m_clusterTable.GetDistance(j, m);
    // If the parts lie 2 and 5 away from cluster m, the merged cluster gets 2 with simple linkage
    // and 5 with complete.
    linkages.push_back(simple ? std::min(fromA, fromB) : std::max(fromA, fromB));
  }
  return linkages;
}

std::vector<double> CMCBottomUpHAC::MeanLinkagesOfMerge(int32_t i, int32_t j,
                                                        const CMCClusterGenerovani& merged) const {
  // Summed over every pair again rather than weighted from the two parts'
  // means: that equals the mean only in exact arithmetic, and where
  // linkages tie (as categorical data makes them often) a last bit decides
  // which pair merges first.
  const auto appendObjects = [this](const CMCClusterGenerovani& cluster, std::vector<int32_t>& objects) {
    for (const int32_t row : cluster.GetMemberRows())
      objects.push_back(m_objectOfRow[static_cast<size_t>(row)]);
  };
  std::vector<int32_t> mergedObjects;
  appendObjects(merged, mergedObjects);
  // The other clusters' objects one after another, each cluster a group.
  std::vector<int32_t> otherObjects;
  // Holds the bounds of the groups: remaining clusters of 2, 1 and 3 objects give 0, 2, 3, 6, and
  // group g runs from starts[g] up to but not including starts[g + 1].
  std::vector<size_t> starts = {0};
  for (int32_t m = 0; m < m_current.GetSize(); ++m) {
    if (m == i || m == j)
      continue;
    appendObjects(*m_current.GetAt(m), otherObjects);
    starts.push_back(otherObjects.size());
  }
  return m_objectTable.MeansOverGroups(mergedObjects, otherObjects, starts);
}

} // namespace zelkor
