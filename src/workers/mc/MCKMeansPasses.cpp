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

namespace {

// CompareDoubles(a, b) for two distances: the orders beyond the tolerance
// and plain equality, which nearly all pairs show, are told without a jump.
inline int CompareDistances(double a, double b) {
  const bool below = a < b - 0.001;
  const bool above = b < a - 0.001;
  if (!(below | above | (a == b))) [[unlikely]]
    return CompareDoubles(a, b);
  return static_cast<int>(above) - static_cast<int>(below);
}

} // namespace

inline int32_t MCKMeansPasses::ChooseCentre(const double* distances, int32_t holder, MCRunContext& context) {
  // CollectNearest over the centres in list order: a nearer centre starts
  // the list anew, one within the tolerance joins it.
  const int32_t t = m_clusters.GetSize();
  int32_t* nearest = m_nearest.data();
  int32_t count = 1;
  nearest[0] = 0;
  double best = distances[0];
  for (int32_t k = 1; k < t; ++k) {
    const int order = CompareDistances(distances[k], best);
    count = order < 0 ? 0 : count;
    best = order < 0 ? distances[k] : best;
    nearest[count] = k;
    count += order <= 0 ? 1 : 0;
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
  CopyCentres();
  std::fill(m_sums.begin(), m_sums.end(), 0.0);
  bool walked = false;
  switch (m_rows.GetDimension()) {
    case 1: walked = ReassignRows<1>(changed, context, stop); break;
    case 2: walked = ReassignRows<2>(changed, context, stop); break;
    case 3: walked = ReassignRows<3>(changed, context, stop); break;
    case 4: walked = ReassignRows<4>(changed, context, stop); break;
    case 5: walked = ReassignRows<5>(changed, context, stop); break;
    case 6: walked = ReassignRows<6>(changed, context, stop); break;
    default: walked = ReassignRows<0>(changed, context, stop); break;
  }
  m_distancesOfCentres = false;
  m_sumsOfMembers = walked;
  return walked;
}

template <int32_t N>
bool MCKMeansPasses::ReassignRows(bool& changed, MCRunContext& context, bool& stop) {
  changed = false;
  const int32_t t = m_clusters.GetSize();
  const int32_t n = N > 0 ? N : m_rows.GetDimension();
  const int32_t* centerTypes = m_rows.GetCenterTypes();
  const double* weights = m_rows.GetWeights();
  const double* centres = m_centres.data();
  double* rowDistances = m_rowDistances.data();
  return m_rows.VisitRows(context, stop, [&](int32_t index) {
    const double* x = m_rows.GetValues(index);
    for (int32_t k = 0; k < t; ++k) {
      const double* y = centres + static_cast<size_t>(k) * static_cast<size_t>(n);
      double sum = 0; // MCEuclideanSum, term by term
      for (int32_t i = 0; i < n; ++i)
        sum += MCEuclideanTerm(x[i], y[i], centerTypes[i], weights[i]);
      rowDistances[k] = sum;
    }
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
    double* sums = m_sums.data() + static_cast<size_t>(target) * static_cast<size_t>(n);
    for (int32_t i = 0; i < n; ++i)
      sums[i] += x[i];
    return true;
  });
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
