/*
 * Makes one K-means attempt: it draws distinct starting rows, moves rows and recomputes centres
 * until an end condition holds, then judges the result. Run drives DrawInitialClusters, Iterate
 * and ComputeQuality in that order, since each needs what the one before left in m_clusters.
 * m_owned holds the cluster objects, while m_clusters lists the same objects by raw pointer for
 * the calculations.
 */
#include "workers/mc/CMCKMeansPokus.h"

#include <algorithm>

#include "core/values/Numbers.h"
#include "workers/mc/MCKMeansPasses.h"

namespace zelkor {

namespace {

std::string TooFewRowsLine(int32_t n, int32_t t) {
  return "\t\t\t\t\t\t\tSoft-error: nPodminkaCount <= nTargetCluster: " + IntToString(n) + " < " + IntToString(t);
}

} // namespace

bool CMCKMeansPokus::Run(int32_t t, const MCData& data, CMCClusterGenerovani* parent, const CKartaVlastnosti& card,
                         bool& soft, MCRunContext& context, bool& stop) {
  MCKMeansRowBuffers buffers;
  return Run(t, data, parent, card, MCKMeansRows(data, card), buffers, soft, context, stop);
}

bool CMCKMeansPokus::Run(int32_t t, const MCData& data, CMCClusterGenerovani* parent, const CKartaVlastnosti& card,
                         const MCKMeansRows& rows, MCKMeansRowBuffers& buffers, bool& soft, MCRunContext& context,
                         bool& stop) {
  soft = false;
  const int32_t n = card.Count();
  // As many clusters as rows is refused too: 5 rows cannot be split into 5 clusters here, only
  // into 4 or fewer.
  if (n <= t) {
    soft = true;
    context.Log(TooFewRowsLine(n, t));
    return true;
  }
  if (!DrawInitialClusters(t, data, parent, rows, soft, context, stop))
    return false;
  if (soft)
    return true;
  // The member distances are needed only where the quality is judged.
  m_clusters.ComputeCentres(data, true, false);
  if (!Iterate(n, data, card, rows, buffers, context, stop))
    return false;
  m_clusters.ComputeQuality(data);
  return true;
}

bool CMCKMeansPokus::DrawInitialClusters(int32_t t, const MCData& data, CMCClusterGenerovani* parent,
                                         const MCKMeansRows& rows, bool& soft, MCRunContext& context, bool& stop) {
  MCUndrawnRows available(rows);
  int32_t draws = 0;
  while (m_clusters.GetSize() < t) {
    if (context.IsInterrupted()) {
      stop = true;
      return false;
    }
    // Ends early when the rows left cannot supply the missing clusters: with t = 5, 3 clusters
    // made and 1 row left, 1 < 2 gives a soft error.
    if (available.GetCount() < t - m_clusters.GetSize()) {
      soft = true;
      context.Log("\t\t\t\t\t\t\tSoft-error: nRowsAvailable < nTargetCluster: " + IntToString(t));
      return true;
    }
    const int32_t row = available.Take(context.random.Random(available.GetCount()));
    ++draws;
    const CDoubleArray& vector = data.VectorOf(row);
    const auto same = std::find_if(m_clusters.begin(), m_clusters.end(), [&](const CMCClusterGenerovani* cluster) {
      return DoublesEqual(cluster->DistanceTo(vector, data), 0);
    });
    // A row lying on an existing centre joins that cluster, so starting centres differ. The centre
    // is not renewed here; Run does that once the drawing is over.
    if (same != m_clusters.end()) {
      (*same)->GetCard()->Set(row);
      if (draws > 2 * data.rowCount)
        return false;
      continue;
    }
    auto cluster = std::make_unique<CMCClusterGenerovani>(parent, m_clusters.GetSize());
    cluster->CreateCard(data.rowCount);
    cluster->GetCard()->Set(row);
    // The centre is needed by the distance test of the next draw. It is computed before the
    // cluster joins the list, so the list passed in holds only the earlier clusters.
    cluster->ComputeCentre(data, &m_clusters, true);
    m_clusters.Add(cluster.get());
    m_owned.push_back(std::move(cluster));
  }
  return true;
}

bool CMCKMeansPokus::Iterate(int32_t n, const MCData& data, const CKartaVlastnosti& card, const MCKMeansRows& rows,
                             MCKMeansRowBuffers& buffers, MCRunContext& context, bool& stop) {
  MCKMeansPasses passes(data, card, rows, m_clusters, buffers);
  const int32_t cap = IterationCap(n);
  double previous = 0;
  double beforePrevious = 0;
  int32_t repetitions = 0;
  bool changed = true;
  bool distancesCurrent = false;
  for (int32_t i = 0; changed; ++i) {
    if (context.IsInterrupted()) {
      stop = true;
      return false;
    }
    if (i == cap)
      break;
    ++m_passes;
    if (!passes.Reassign(changed, context, stop))
      return false;
    // Nothing moved, so centres and member distances still match the cards and distancesCurrent
    // keeps its value from the previous pass.
    if (!changed)
      break;
    // The first ten passes skip the member distances, and with them the quality, to save time.
    distancesCurrent = i >= 10;
    passes.ComputeCentres(distancesCurrent);
    if (!distancesCurrent)
      continue;
    m_clusters.ComputeQuality(data);
    const double quality = m_clusters.GetQuality();
    // From pass 12 on, beforePrevious holds a real quality. With 5, 4, 5, 4 from pass 10, pass 12
    // matches once and pass 13 twice; as 4 < 5, the loop ends on the better of the two alternating
    // states.
    if (i >= 12) {
      if (DoublesEqual(quality, beforePrevious))
        ++repetitions;
      if (repetitions >= 2 && CompareDoubles(quality, previous) < 0)
        break;
    }
    beforePrevious = previous;
    previous = quality;
  }
  // Run computes the quality next and needs the distances even when the loop ended early.
  if (!distancesCurrent)
    passes.ComputeMemberDistances();
  return true;
}

std::vector<std::unique_ptr<CMCClusterGenerovani>> CMCKMeansPokus::ReleaseClusters() {
  // The list goes first, as it points into the objects handed over. This also resets the quality
  // figures to 0.
  m_clusters = CMCClusterGenerovaniArray();
  std::vector<std::unique_ptr<CMCClusterGenerovani>> owned = std::move(m_owned);
  m_owned.clear();
  return owned;
}

} // namespace zelkor
