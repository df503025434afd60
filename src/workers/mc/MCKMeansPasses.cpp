#include "workers/mc/MCKMeansPasses.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/Numbers.h"
#include "workers/mc/MCCardRows.h"

namespace zelkor {

MCKMeansPasses::MCKMeansPasses(const MCData& data, const CKartaVlastnosti& condition, const MCKMeansRows& rows,
                               CMCClusterGenerovaniArray& clusters)
    : m_data(data), m_condition(condition), m_rows(rows), m_clusters(clusters) {
  m_dense = rows.HasValues() && FindHolders();
  if (!m_dense)
    return;
  const auto t = static_cast<size_t>(clusters.GetSize());
  const auto n = static_cast<size_t>(rows.GetDimension());
  m_centres.resize(t * n);
  m_sums.resize(t * n);
  m_distances.resize(t);
  m_rowDistances.resize(t);
  m_nearest.resize(t);
}

bool MCKMeansPasses::FindHolders() {
  if (m_clusters.IsEmpty())
    return false;
  m_holders.assign(static_cast<size_t>(m_rows.GetCount()), -1);
  for (int32_t c = 0; c < m_clusters.GetSize(); ++c) {
    const CKartaVlastnostiBit* card = m_clusters.GetAt(c)->GetCard();
    if (card == nullptr)
      return false;
    bool held = true;
    ForEachCardRow(*card, m_data.rowCount, [&](int32_t row) {
      const int32_t index = m_rows.FindRow(row);
      if (index < 0 || m_holders[static_cast<size_t>(index)] >= 0)
        held = false;
      else
        m_holders[static_cast<size_t>(index)] = c;
    });
    if (!held)
      return false;
  }
  return true;
}

void MCKMeansPasses::CopyCentres() {
  const int32_t n = m_rows.GetDimension();
  double* values = m_centres.data();
  for (const CMCClusterGenerovani* cluster : m_clusters) {
    assert(cluster->GetCentre().GetSize() >= n && "a centre shorter than the rows");
    values = std::copy_n(cluster->GetCentre().GetData(), n, values);
  }
}

int32_t MCKMeansPasses::ChooseCentre(const double* distances, int32_t holder, MCRunContext& context) {
  // CollectNearest over the centres in list order.
  const int32_t t = m_clusters.GetSize();
  int32_t* nearest = m_nearest.data();
  int32_t count = 1;
  nearest[0] = 0;
  double best = distances[0];
  for (int32_t k = 1; k < t; ++k) {
    const int order = CompareDoubles(distances[k], best);
    if (order > 0)
      continue;
    if (order < 0) {
      count = 0;
      best = distances[k];
    }
    nearest[count++] = k;
  }
  if (count == 1)
    return nearest[0];
  if (holder >= 0 && std::find(nearest, nearest + count, holder) != nearest + count)
    return holder;
  return nearest[context.random.Random(count)];
}

bool MCKMeansPasses::Reassign(bool& changed, MCRunContext& context, bool& stop) {
  if (!m_dense)
    return m_clusters.Reassign(changed, m_data, m_condition, context, stop);
  changed = false;
  const int32_t t = m_clusters.GetSize();
  const int32_t n = m_rows.GetDimension();
  CopyCentres();
  std::fill(m_sums.begin(), m_sums.end(), 0.0);
  std::fill(m_distances.begin(), m_distances.end(), MCMemberDistances());
  double* rowDistances = m_rowDistances.data();
  const bool walked = m_rows.VisitRows(context, stop, [&](int32_t index) {
    const double* x = m_rows.GetValues(index);
    for (int32_t k = 0; k < t; ++k)
      rowDistances[k] = m_rows.EuclideanSum(x, m_centres.data() + static_cast<size_t>(k) * static_cast<size_t>(n));
    int32_t& holder = m_holders[static_cast<size_t>(index)];
    const int32_t target = ChooseCentre(rowDistances, holder, context);
    if (target != holder) {
      const int32_t row = m_rows.GetRow(index);
      m_clusters.GetAt(target)->GetCard()->Set(row);
      if (holder >= 0)
        m_clusters.GetAt(holder)->GetCard()->Reset(row);
      holder = target;
      changed = true;
    }
    // The member's share of its centre and, should nothing move in this
    // pass, its distance to the centre that stays.
    double* sums = m_sums.data() + static_cast<size_t>(target) * static_cast<size_t>(n);
    for (int32_t c = 0; c < n; ++c)
      sums[c] += x[c];
    m_distances[static_cast<size_t>(target)].Add(std::sqrt(rowDistances[target]));
    return true;
  });
  m_distancesOfCentres = walked && !changed;
  m_sumsOfMembers = walked;
  return walked;
}

void MCKMeansPasses::ComputeCentres(bool memberDistances) {
  if (!m_dense || !m_sumsOfMembers) {
    m_clusters.ComputeCentres(m_data, true, memberDistances);
    m_distancesOfCentres = false;
    return;
  }
  const auto n = static_cast<size_t>(m_rows.GetDimension());
  for (int32_t c = 0; c < m_clusters.GetSize(); ++c)
    m_clusters.GetAt(c)->ComputeCentreFromSums(m_data, &m_clusters, true, m_sums.data() + static_cast<size_t>(c) * n);
  m_distancesOfCentres = false;
  if (memberDistances)
    ComputeMemberDistances();
}

void MCKMeansPasses::ComputeMemberDistances() {
  if (!m_dense) {
    m_clusters.ComputeMemberDistances(m_data);
    return;
  }
  if (!m_distancesOfCentres) {
    const auto n = static_cast<size_t>(m_rows.GetDimension());
    CopyCentres();
    std::fill(m_distances.begin(), m_distances.end(), MCMemberDistances());
    for (int32_t index = 0; index < m_rows.GetCount(); ++index) {
      const int32_t holder = m_holders[static_cast<size_t>(index)];
      if (holder < 0)
        continue;
      const double* centre = m_centres.data() + static_cast<size_t>(holder) * n;
      m_distances[static_cast<size_t>(holder)].Add(std::sqrt(m_rows.EuclideanSum(m_rows.GetValues(index), centre)));
    }
    m_distancesOfCentres = true;
  }
  for (int32_t c = 0; c < m_clusters.GetSize(); ++c)
    m_clusters.GetAt(c)->SetMemberDistances(m_distances[static_cast<size_t>(c)]);
}

} // namespace zelkor
