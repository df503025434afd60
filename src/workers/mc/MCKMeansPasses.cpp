#include "workers/mc/MCKMeansPasses.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <span>

#include "core/values/Numbers.h"
#include "workers/mc/MCCardRows.h"

namespace zelkor {

MCKMeansPasses::MCKMeansPasses(const MCData& data, const CKartaVlastnosti& condition, const MCKMeansRows& rows,
                               CMCClusterGenerovaniArray& clusters)
    : m_data(data), m_condition(condition), m_rows(rows), m_clusters(clusters) {
  const int64_t tableEntries = int64_t{rows.GetDistinctCount()} * clusters.GetSize();
  m_dense = rows.HasDistinctVectors() && tableEntries <= kTableEntriesPerRow * rows.GetCount() + kTableEntriesAlways &&
            FindHolders();
  if (!m_dense)
    return;
  const auto t = static_cast<size_t>(clusters.GetSize());
  const auto n = static_cast<size_t>(rows.GetDimension());
  m_centres.resize(t * n);
  m_sums.resize(t * n);
  m_table.resize(static_cast<size_t>(tableEntries));
  m_nearestCounts.resize(static_cast<size_t>(rows.GetDistinctCount()));
  m_nearest.resize(static_cast<size_t>(tableEntries));
  // Settling a card word by word costs about a pass over the rows; below
  // this many moves setting their bits one by one is cheaper.
  m_movesListed = static_cast<size_t>(rows.GetCount() / 32 + 64);
}

bool MCKMeansPasses::FindHolders() {
  if (m_clusters.IsEmpty())
    return false;
  m_holders.assign(static_cast<size_t>(m_rows.GetCount()), -1);
  for (int32_t c = 0; c < m_clusters.GetSize(); ++c) {
    const CKartaVlastnostiBit* card = m_clusters.GetAt(c)->GetCard();
    if (card == nullptr || card->GetLength() != m_data.rowCount)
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

int32_t MCKMeansPasses::CollectNearest(const double* distances, int32_t* nearest) const {
  // CollectNearest over the centres in list order: a nearer centre starts
  // the list anew, one within the tolerance joins it.
  const int32_t t = m_clusters.GetSize();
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
  return count;
}

int32_t MCKMeansPasses::ChooseAmongTies(int32_t distinct, int32_t holder, MCRunContext& context) const {
  const int32_t count = m_nearestCounts[static_cast<size_t>(distinct)];
  const int32_t* nearest = m_nearest.data() + static_cast<size_t>(distinct) * static_cast<size_t>(m_clusters.GetSize());
  if (holder >= 0 && std::find(nearest, nearest + count, holder) != nearest + count)
    return holder;
  return nearest[context.random.Random(count)];
}

void MCKMeansPasses::MeasureDistinctVectors(bool takeRoot) {
  const auto t = static_cast<size_t>(m_clusters.GetSize());
  const auto n = static_cast<size_t>(m_rows.GetDimension());
  CopyCentres();
  double* distances = m_table.data();
  for (int32_t distinct = 0; distinct < m_rows.GetDistinctCount(); ++distinct, distances += t) {
    const double* x = m_rows.GetDistinctValues(distinct);
    for (size_t k = 0; k < t; ++k) {
      const double sum = m_rows.EuclideanSum(x, m_centres.data() + k * n);
      distances[k] = takeRoot ? std::sqrt(sum) : sum;
    }
  }
}

bool MCKMeansPasses::Reassign(bool& changed, MCRunContext& context, bool& stop) {
  if (!m_dense)
    return m_clusters.Reassign(changed, m_data, m_condition, context, stop);
  changed = false;
  const auto t = static_cast<size_t>(m_clusters.GetSize());
  const auto n = static_cast<size_t>(m_rows.GetDimension());
  MeasureDistinctVectors(false);
  // The nearest centres of each vector; where they tie each row chooses
  // for itself, as its holder and the draws differ.
  for (size_t distinct = 0; distinct < static_cast<size_t>(m_rows.GetDistinctCount()); ++distinct)
    m_nearestCounts[distinct] = CollectNearest(m_table.data() + distinct * t, m_nearest.data() + distinct * t);
  std::fill(m_sums.begin(), m_sums.end(), 0.0);
  m_moves.clear();
  m_movesOverrun = false;
  const int32_t* counts = m_nearestCounts.data();
  const int32_t* nearest = m_nearest.data();
  int32_t* holders = m_holders.data();
  double* sumsOfClusters = m_sums.data();
  m_sumsOfMembers = m_rows.VisitRows(context, stop, [&](int32_t index) {
    const int32_t distinct = m_rows.GetDistinctOf(index);
    int32_t& holder = holders[index];
    const int32_t target = counts[distinct] == 1 ? nearest[static_cast<size_t>(distinct) * t]
                                                 : ChooseAmongTies(distinct, holder, context);
    if (target != holder) {
      if (m_moves.size() < m_movesListed)
        m_moves.push_back({index, holder});
      else
        m_movesOverrun = true;
      holder = target;
      changed = true;
    }
    const double* x = m_rows.GetDistinctValues(distinct);
    double* sums = sumsOfClusters + static_cast<size_t>(target) * n;
    for (size_t i = 0; i < n; ++i)
      sums[i] += x[i];
    return true;
  });
  // The cards change only here, after the walk: nothing reads them during it.
  UpdateCards();
  return m_sumsOfMembers;
}

void MCKMeansPasses::UpdateCards() {
  if (!m_movesOverrun) {
    for (const Move& move : m_moves) {
      const int32_t row = m_rows.GetRow(move.index);
      m_clusters.GetAt(m_holders[static_cast<size_t>(move.index)])->GetCard()->Set(row);
      if (move.from >= 0)
        m_clusters.GetAt(move.from)->GetCard()->Reset(row);
    }
    return;
  }
  const auto wordCount = static_cast<size_t>(CKartaVlastnostiBit::GetWordCount(m_data.rowCount));
  m_words.assign(wordCount * static_cast<size_t>(m_clusters.GetSize()), 0);
  for (int32_t index = 0; index < m_rows.GetCount(); ++index) {
    const int32_t holder = m_holders[static_cast<size_t>(index)];
    if (holder < 0)
      continue;
    // Row r is bit 31 - r % 32 of word r / 32, as the cards keep it.
    const auto row = static_cast<uint32_t>(m_rows.GetRow(index));
    m_words[static_cast<size_t>(holder) * wordCount + row / 32] |= 0x80000000u >> (row % 32);
  }
  for (int32_t c = 0; c < m_clusters.GetSize(); ++c)
    m_clusters.GetAt(c)->GetCard()->AssignWords(
        std::span<const uint32_t>(m_words.data() + static_cast<size_t>(c) * wordCount, wordCount));
}

void MCKMeansPasses::ComputeCentres(bool memberDistances) {
  if (!m_dense || !m_sumsOfMembers) {
    m_clusters.ComputeCentres(m_data, true, memberDistances);
    return;
  }
  const auto n = static_cast<size_t>(m_rows.GetDimension());
  for (int32_t c = 0; c < m_clusters.GetSize(); ++c)
    m_clusters.GetAt(c)->ComputeCentreFromSums(m_data, &m_clusters, true, m_sums.data() + static_cast<size_t>(c) * n);
  if (memberDistances)
    ComputeMemberDistances();
}

void MCKMeansPasses::ComputeMemberDistances() {
  if (!m_dense) {
    m_clusters.ComputeMemberDistances(m_data);
    return;
  }
  const auto t = static_cast<size_t>(m_clusters.GetSize());
  MeasureDistinctVectors(true);
  std::vector<MCMemberDistances> distances(t);
  for (int32_t index = 0; index < m_rows.GetCount(); ++index) {
    const int32_t holder = m_holders[static_cast<size_t>(index)];
    if (holder >= 0)
      distances[static_cast<size_t>(holder)].Add(
          m_table[static_cast<size_t>(m_rows.GetDistinctOf(index)) * t + static_cast<size_t>(holder)]);
  }
  for (size_t c = 0; c < t; ++c)
    m_clusters.GetAt(static_cast<int32_t>(c))->SetMemberDistances(distances[c]);
}

} // namespace zelkor
