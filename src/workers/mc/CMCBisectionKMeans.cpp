/*
 * Grows a cluster tree downwards from a root that holds the rows of the card. Run builds the root
 * while m_current is empty and then repeats SplitStep, which picks a leaf, lets K-means attempts
 * divide it and takes over the clusters of the best attempt. m_current lists the leaves and m_all
 * also the clusters already split, both pointing to objects that m_owned keeps alive. The lists
 * outlive a call, so a later call with a smaller count returns at once with more clusters than
 * asked.
 */
#include "workers/mc/CMCBisectionKMeans.h"

#include "core/values/Numbers.h"
#include "workers/mc/CMCKMeansPokusArray.h"

namespace zelkor {

namespace {

std::string CountsText(int32_t clusterCount, int32_t t) {
  return "(clusterCount: " + IntToString(clusterCount) + ", targetCount: " + IntToString(t) + ")";
}

void LogTooFewRows(MCRunContext& context, int32_t n, int32_t t) {
  context.Log("\t\t\t\t\t\t\tSoft-error: nPodminkaCount <= nTargetCluster: " + IntToString(n) + " < " + IntToString(t));
}

} // namespace

bool CMCBisectionKMeans::Run(int32_t t, const MCData& data, const CKartaVlastnosti& card, int32_t attemptCount,
                             bool& soft, MCRunContext& context, bool& stop) {
  soft = false;
  if (m_current.IsEmpty()) {
    const int32_t n = card.Count();
    if (t >= n) {
      soft = true;
      LogTooFewRows(context, n, t);
      return true;
    }
    auto root = std::make_unique<CMCClusterGenerovani>(nullptr, 0);
    root->CreateCard(data.rowCount);
    root->GetCard()->Assign(card);
    // Sets the root's size and distance sum; both are zero before, and ChooseClusterToSplit would
    // pass the root over.
    root->ComputeCentre(data, &m_current, true);
    m_all.Add(root.get());
    m_current.Add(root.get());
    m_owned.push_back(std::move(root));
  }
  bool done = false;
  while (!done) {
    if (!SplitStep(t, data, card, attemptCount, soft, done, context, stop))
      return false;
  }
  return true;
}

CMCClusterGenerovani* CMCBisectionKMeans::ChooseClusterToSplit() const {
  CMCClusterGenerovani* chosen = nullptr;
  for (CMCClusterGenerovani* cluster : m_current) {
    // One row, or rows that all lie on the centre, give K-means nothing to separate.
    if (cluster->GetSize() < 2 || DoublesEqual(cluster->GetDistanceSum(), 0))
      continue;
    if (!chosen || CompareDoubles(cluster->GetDistanceSum(), chosen->GetDistanceSum()) > 0)
      chosen = cluster;
  }
  return chosen;
}

bool CMCBisectionKMeans::SplitStep(int32_t t, const MCData& data, const CKartaVlastnosti& card, int32_t attemptCount,
                                   bool& soft, bool& done, MCRunContext& context, bool& stop) {
  // Every early return thus ends the loop in Run; only a completed split clears the flag again.
  done = true;
  const int32_t n = card.Count();
  // Run tests this only when it builds the root, so a continued run with a larger count is caught
  // here.
  if (t >= n) {
    soft = true;
    LogTooFewRows(context, n, t);
    return true;
  }
  if (m_current.GetSize() >= t)
    return true;
  if (context.IsInterrupted()) {
    stop = true;
    return false;
  }
  CMCClusterGenerovani* chosen = ChooseClusterToSplit();
  if (!chosen) {
    soft = true;
    context.Log("\t\t\t(Bisection) Soft-error: MCClusterGenerovaniSplit " + CountsText(m_current.GetSize(), t));
    return true;
  }
  CMCKMeansPokusArray attempts(GetDistanceTypeID());
  if (!attempts.RunAttempts(2, data, chosen, *chosen->GetCard(), attemptCount, soft, context, stop)) {
    context.Log("\t\t\t(Bisection) KMeansPokus error " + CountsText(m_current.GetSize(), t));
    return false;
  }
  if (soft)
    return true;
  CMCKMeansPokus* best = attempts.GetBest();
  if (!best) {
    context.Log("(Bisection) K-Means algorithm error - no best (" + IntToString(t) + ")");
    return false;
  }
  // The split cluster leaves the leaves but stays in m_all and m_owned. With two parts per split,
  // three leaves mean five clusters in m_all.
  m_current.Remove(chosen);
  for (std::unique_ptr<CMCClusterGenerovani>& cluster : best->ReleaseClusters()) {
    m_current.Add(cluster.get());
    m_all.Add(cluster.get());
    m_owned.push_back(std::move(cluster));
  }
  m_current.ComputeQuality(data);
  done = false;
  return true;
}

} // namespace zelkor
