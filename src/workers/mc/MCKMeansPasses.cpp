#include "workers/mc/MCKMeansPasses.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <span>

#include "core/values/Numbers.h"
#include "workers/mc/MCCardRows.h"

namespace zelkor {

namespace {

// The measure of rows for the passes' centre types and count.
MCMeasureRows ChooseMeasureRows(bool allMeans, int32_t t, MCKMeansPasses::RowMeasure measure);

} // namespace

MCKMeansPasses::MCKMeansPasses(const MCData& data, const CKartaVlastnosti& condition, const MCKMeansRows& rows,
                               CMCClusterGenerovaniArray& clusters, MCKMeansRowBuffers& buffers, RowMeasure measure)
    : m_data(data), m_condition(condition), m_rows(rows), m_clusters(clusters), m_holders(buffers.holders),
      m_aheadNearest(buffers.aheadNearest) {
  m_dense = rows.HasDistinctVectors() && FindHolders();
  if (!m_dense)
    return;
  const int64_t distinct = rows.GetDistinctCount();
  const int64_t tableEntries = distinct * clusters.GetSize();
  m_rowWise =
      2 * distinct > rows.GetCount() || tableEntries > kTableEntriesPerRow * rows.GetCount() + kTableEntriesAlways;
  m_allMeans = true;
  for (int32_t i = 0; i < rows.GetDimension(); ++i)
    m_allMeans = m_allMeans && data.set.GetCenterTypeID(i) == static_cast<int32_t>(MCCenterType::CatMean);
  const auto t = static_cast<size_t>(clusters.GetSize());
  const auto n = static_cast<size_t>(rows.GetDimension());
  m_centres.resize(t * n);
  m_sums.resize(t * n);
  if (m_rowWise) {
    m_measureRows = ChooseMeasureRows(m_allMeans, clusters.GetSize(), measure);
    // Room for the lanes past a block's last row.
    m_blockDistances.resize(static_cast<size_t>(kBlockRows + kMostLanes) * t);
    m_blockNearest.resize(static_cast<size_t>(kBlockRows + kMostLanes));
    m_rowNearest.resize(t);
  } else {
    m_table.resize(static_cast<size_t>(tableEntries));
    m_nearestCounts.resize(static_cast<size_t>(distinct));
    m_nearest.resize(static_cast<size_t>(tableEntries));
  }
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

void MCKMeansPasses::CopyCentres(std::vector<double>& centres) const {
  const int32_t n = m_rows.GetDimension();
  centres.resize(static_cast<size_t>(m_clusters.GetSize()) * static_cast<size_t>(n));
  double* values = centres.data();
  for (const CMCClusterGenerovani* cluster : m_clusters) {
    assert(cluster->GetCentre().GetSize() >= n && "a centre shorter than the rows");
    values = std::copy_n(cluster->GetCentre().GetData(), n, values);
  }
}

namespace {

// Whether n values are the same bit for bit.
bool SameBits(const double* a, const double* b, size_t n) {
  return std::equal(a, a + n, b,
                    [](double x, double y) { return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y); });
}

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

namespace {

// The centre nearer than every other by more than the tolerance, which most
// rows have, or -1. CollectNearest's walk ends with that centre alone,
// whatever it met before it, so it is found here without a jump on the
// distances.
inline int32_t NearestAlone(const double* distances, int32_t t) {
  int32_t least = 0;
  double smallest = distances[0];
  for (int32_t k = 1; k < t; ++k) {
    const double distance = distances[k];
    // All ones where k is nearer: k and its distance are taken, or least
    // and smallest kept, by masks rather than a jump the data decide.
    const bool nearer = distance < smallest;
    const int32_t indexMask = -static_cast<int32_t>(nearer);
    const uint64_t valueMask = -static_cast<uint64_t>(nearer);
    least = (k & indexMask) | (least & ~indexMask);
    smallest = std::bit_cast<double>((std::bit_cast<uint64_t>(distance) & valueMask) |
                                     (std::bit_cast<uint64_t>(smallest) & ~valueMask));
  }
  bool alone = true;
  for (int32_t k = 0; k < t; ++k)
    alone &= (k == least) | (smallest < distances[k] - 0.001);
  return alone ? least : -1;
}

// CollectNearest over the centres in list order: a nearer centre starts the
// list anew, one within the tolerance joins it.
int32_t CollectNearestInOrder(const double* distances, int32_t t, int32_t* nearest) {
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

} // namespace

int32_t MCKMeansPasses::CollectNearest(const double* distances, int32_t* nearest) const {
  const int32_t t = m_clusters.GetSize();
  if (const int32_t alone = NearestAlone(distances, t); alone >= 0) [[likely]] {
    nearest[0] = alone;
    return 1;
  }
  return CollectNearestInOrder(distances, t, nearest);
}

int32_t MCKMeansPasses::ChooseAmongTies(const int32_t* nearest, int32_t count, int32_t holder, MCRunContext& context) {
  if (holder >= 0 && std::find(nearest, nearest + count, holder) != nearest + count)
    return holder;
  return nearest[context.random.Random(count)];
}

void MCKMeansPasses::MeasureDistinctVectors(bool takeRoot) {
  const auto t = static_cast<size_t>(m_clusters.GetSize());
  const auto n = static_cast<size_t>(m_rows.GetDimension());
  CopyCentres(m_centres);
  double* distances = m_table.data();
  for (int32_t distinct = 0; distinct < m_rows.GetDistinctCount(); ++distinct, distances += t) {
    const double* x = m_rows.GetDistinctValues(distinct);
    for (size_t k = 0; k < t; ++k) {
      const double sum = m_rows.EuclideanSum(x, m_centres.data() + k * n);
      distances[k] = takeRoot ? std::sqrt(sum) : sum;
    }
  }
}

template <class Take>
bool MCKMeansPasses::WalkOverTable(MCRunContext& context, bool& stop, Take take) {
  const auto t = static_cast<size_t>(m_clusters.GetSize());
  MeasureDistinctVectors(false);
  // The nearest centres of each vector; where they tie each row chooses
  // for itself, as its holder and the draws differ.
  for (size_t distinct = 0; distinct < static_cast<size_t>(m_rows.GetDistinctCount()); ++distinct)
    m_nearestCounts[distinct] = CollectNearest(m_table.data() + distinct * t, m_nearest.data() + distinct * t);
  const int32_t* counts = m_nearestCounts.data();
  const int32_t* nearest = m_nearest.data();
  const int32_t* holders = m_holders.data();
  return m_rows.VisitRows(context, stop, [&](int32_t index) {
    const auto distinct = static_cast<size_t>(m_rows.GetDistinctOf(index));
    const int32_t* tied = nearest + distinct * t;
    const int32_t count = counts[distinct];
    take(index, count == 1 ? tied[0] : ChooseAmongTies(tied, count, holders[index], context),
         m_rows.GetDistinctValues(static_cast<int32_t>(distinct)));
    return true;
  });
}

namespace {

// Rows measured side by side, one per lane of a vector of doubles: two in
// the registers every x86-64 has, four where the processor has 256-bit
// ones. Each lane makes the operations of the row's own sum in the same
// order (nothing contracted: neither build enables fused multiply-adds), so
// the bits are the same.
using TwoLanes = double __attribute__((vector_size(2 * sizeof(double))));
using FourLanes = double __attribute__((vector_size(4 * sizeof(double))));

} // namespace

struct MCLaneInputs {
  const MCKMeansRows& rows;
  const double* centres; // centre after centre
  const int32_t* centerTypes;
  const double* weights;
  size_t dimension;
  int32_t centreCount;
};

namespace {

const double* ValuesOfRow(const MCKMeansRows& rows, int32_t index) {
  return rows.GetDistinctValues(rows.GetDistinctOf(index));
}

template <class V>
constexpr int32_t kLaneCount = static_cast<int32_t>(sizeof(V) / sizeof(double));

// The distance sums of a lane's worth of rows to T centres of mean
// attributes alone, and NearestAlone of each row's: MCEuclideanSum's terms
// in its order, each sum from +0.
template <int32_t T, class V>
[[gnu::always_inline]] inline void MeasureLanesOfMeans(const double* const* rows, const MCLaneInputs& inputs,
                                                       double* distances, int32_t* nearest) {
  using Masks = decltype(V{} < V{});
  const size_t n = inputs.dimension;
  V sums[T] = {};
  for (size_t i = 0; i < n; ++i) {
    V x;
    if constexpr (kLaneCount<V> == 2)
      x = V{rows[0][i], rows[1][i]};
    else
      x = V{rows[0][i], rows[1][i], rows[2][i], rows[3][i]};
    const double weight = inputs.weights[i];
    for (int32_t k = 0; k < T; ++k) {
      const V difference = x - inputs.centres[static_cast<size_t>(k) * n + i];
      sums[k] += weight * difference * difference;
    }
  }
  // NearestAlone lane by lane: the first strictly least sum, alone when
  // every other lies beyond it by more than the tolerance.
  V smallest = sums[0];
  V least = {};
  for (int32_t k = 1; k < T; ++k) {
    const Masks nearer = sums[k] < smallest;
    least = nearer ? V{} + k : least;
    smallest = nearer ? sums[k] : smallest;
  }
  Masks alone = least == least;
  for (int32_t k = 0; k < T; ++k)
    alone &= (least == k) | (smallest < sums[k] - 0.001);
  for (int32_t lane = 0; lane < kLaneCount<V>; ++lane) {
    nearest[lane] = alone[lane] != 0 ? static_cast<int32_t>(least[lane]) : -1;
    for (int32_t k = 0; k < T; ++k)
      distances[lane * T + k] = sums[k][lane];
  }
}

template <int32_t T, class V>
[[gnu::always_inline]] inline void MeasureRowsOfMeansIn(const MCLaneInputs& inputs, int32_t first, int32_t count,
                                                        double* distances, int32_t* nearest) {
  constexpr int32_t lanes = kLaneCount<V>;
  const double* rows[lanes];
  for (int32_t r = 0; r < count; r += lanes, distances += lanes * T, nearest += lanes) {
    // Lanes past the last row measure it again; their results go unread.
    for (int32_t lane = 0; lane < lanes; ++lane)
      rows[lane] = ValuesOfRow(inputs.rows, first + std::min(r + lane, count - 1));
    MeasureLanesOfMeans<T, V>(rows, inputs, distances, nearest);
  }
}

template <int32_t T>
void MeasureRowsOfMeans(const MCLaneInputs& inputs, int32_t first, int32_t count, double* distances, int32_t* nearest) {
  MeasureRowsOfMeansIn<T, TwoLanes>(inputs, first, count, distances, nearest);
}

#if defined(__x86_64__)
template <int32_t T>
[[gnu::target("avx2")]] void MeasureRowsOfMeansWide(const MCLaneInputs& inputs, int32_t first, int32_t count,
                                                    double* distances, int32_t* nearest) {
  MeasureRowsOfMeansIn<T, FourLanes>(inputs, first, count, distances, nearest);
}
#endif

// The same for any centre types and count, a row at a time.
void MeasureRowsOneByOne(const MCLaneInputs& inputs, int32_t first, int32_t count, double* distances,
                         int32_t* nearest) {
  const int32_t t = inputs.centreCount;
  const size_t n = inputs.dimension;
  for (int32_t r = 0; r < count; ++r, distances += t) {
    const double* x = ValuesOfRow(inputs.rows, first + r);
    for (int32_t k = 0; k < t; ++k)
      distances[k] = MCEuclideanSum(x, inputs.centres + static_cast<size_t>(k) * n, inputs.centerTypes, inputs.weights,
                                    static_cast<int32_t>(n));
    nearest[r] = NearestAlone(distances, t);
  }
}

template <int32_t T>
MCMeasureRows MeasureRowsOfMeansFor(MCKMeansPasses::RowMeasure measure) {
#if defined(__x86_64__)
  // __builtin_cpu_supports counts AVX2 only where the system keeps the
  // 256-bit registers too.
  if (measure == MCKMeansPasses::RowMeasure::Widest && __builtin_cpu_supports("avx2"))
    return MeasureRowsOfMeansWide<T>;
#endif
  return MeasureRowsOfMeans<T>;
}

// A few cluster counts with mean attributes alone, the usual case, get a
// measure of their own.
MCMeasureRows ChooseMeasureRows(bool allMeans, int32_t t, MCKMeansPasses::RowMeasure measure) {
  if (!allMeans || measure == MCKMeansPasses::RowMeasure::OneByOne)
    return MeasureRowsOneByOne;
  switch (t) {
    case 2: return MeasureRowsOfMeansFor<2>(measure);
    case 3: return MeasureRowsOfMeansFor<3>(measure);
    case 4: return MeasureRowsOfMeansFor<4>(measure);
    case 5: return MeasureRowsOfMeansFor<5>(measure);
    case 6: return MeasureRowsOfMeansFor<6>(measure);
    default: return MeasureRowsOneByOne;
  }
}

} // namespace

void MCKMeansPasses::MeasureBlock(const double* centres, int32_t first, int32_t count) {
  static_assert(kLaneCount<FourLanes> <= kMostLanes, "the block has room for the lanes past its last row");
  const MCLaneInputs inputs{m_rows,
                            centres,
                            m_data.set.GetCenterTypeIDs(),
                            m_rows.GetWeights(),
                            static_cast<size_t>(m_rows.GetDimension()),
                            m_clusters.GetSize()};
  m_measureRows(inputs, first, count, m_blockDistances.data(), m_blockNearest.data());
}

int32_t MCKMeansPasses::ChooseNearest(const double* distances, int32_t holder, MCRunContext& context) {
  int32_t* nearest = m_rowNearest.data();
  const int32_t count = CollectNearestInOrder(distances, m_clusters.GetSize(), nearest);
  return count == 1 ? nearest[0] : ChooseAmongTies(nearest, count, holder, context);
}

template <class Take>
bool MCKMeansPasses::WalkMeasuringRows(MCRunContext& context, bool& stop, Take take) {
  CopyCentres(m_centres);
  const bool ahead = m_measuredAhead && SameBits(m_memberCentres.data(), m_centres.data(), m_centres.size());
  m_measuredAhead = false;
  return ahead ? WalkMeasuredAhead(context, stop, take) : WalkMeasuringBlocks(context, stop, take);
}

template <class Take>
bool MCKMeansPasses::WalkMeasuringBlocks(MCRunContext& context, bool& stop, Take take) {
  const auto t = static_cast<size_t>(m_clusters.GetSize());
  const int32_t* holders = m_holders.data();
  int32_t blockFirst = 0;
  int32_t blockEnd = 0;
  return m_rows.VisitRows(context, stop, [&](int32_t index) {
    // The walk visits every index in turn: measuring ahead changes nothing
    // the walk or a break would see.
    if (index == blockEnd) [[unlikely]] {
      blockFirst = index;
      blockEnd = std::min(index + kBlockRows, m_rows.GetCount());
      MeasureBlock(m_centres.data(), blockFirst, blockEnd - blockFirst);
    }
    const auto inBlock = static_cast<size_t>(index - blockFirst);
    const double* distances = m_blockDistances.data() + inBlock * t;
    int32_t target = m_blockNearest[inBlock];
    if (target < 0) [[unlikely]]
      target = ChooseNearest(distances, holders[index], context);
    take(index, target, ValuesOf(index));
    return true;
  });
}

template <class Take>
bool MCKMeansPasses::WalkMeasuredAhead(MCRunContext& context, bool& stop, Take take) {
  const int32_t* holders = m_holders.data();
  const int32_t* aheadNearest = m_aheadNearest.data();
  return m_rows.VisitRows(context, stop, [&](int32_t index) {
    int32_t target = aheadNearest[index];
    if (target < 0) [[unlikely]] {
      // Only a centre nearer than every other was kept: the row is
      // measured again.
      MeasureBlock(m_centres.data(), index, 1);
      target = ChooseNearest(m_blockDistances.data(), holders[index], context);
    }
    take(index, target, ValuesOf(index));
    return true;
  });
}

bool MCKMeansPasses::Reassign(bool& changed, MCRunContext& context, bool& stop) {
  if (!m_dense)
    return m_clusters.Reassign(changed, m_data, m_condition, context, stop);
  changed = false;
  const auto n = static_cast<size_t>(m_rows.GetDimension());
  std::fill(m_sums.begin(), m_sums.end(), 0.0);
  m_moves.clear();
  m_movesOverrun = false;
  int32_t* holders = m_holders.data();
  double* sumsOfClusters = m_sums.data();
  const auto take = [&](int32_t index, int32_t target, const double* x) {
    int32_t& holder = holders[index];
    if (target != holder) {
      if (m_moves.size() < m_movesListed)
        m_moves.push_back({index, holder});
      else
        m_movesOverrun = true;
      holder = target;
      changed = true;
    }
    double* sums = sumsOfClusters + static_cast<size_t>(target) * n;
    for (size_t i = 0; i < n; ++i)
      sums[i] += x[i];
  };
  m_sumsOfMembers = m_rowWise ? WalkMeasuringRows(context, stop, take) : WalkOverTable(context, stop, take);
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
  if (m_rowWise) {
    ComputeMemberDistancesOfRows();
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

void MCKMeansPasses::ComputeMemberDistancesOfRows() {
  // The rows are measured a block at a time against the centres the next
  // pass measures against too: each row's centre nearer than every other
  // is kept for that pass.
  CopyCentres(m_memberCentres);
  m_aheadNearest.resize(static_cast<size_t>(m_rows.GetCount()));
  const auto t = static_cast<size_t>(m_clusters.GetSize());
  std::vector<MCMemberDistances> distances(t);
  for (int32_t first = 0; first < m_rows.GetCount(); first += kBlockRows) {
    const int32_t count = std::min(kBlockRows, m_rows.GetCount() - first);
    MeasureBlock(m_memberCentres.data(), first, count);
    std::copy_n(m_blockNearest.begin(), count, m_aheadNearest.begin() + first);
    for (int32_t inBlock = 0; inBlock < count; ++inBlock) {
      const int32_t holder = m_holders[static_cast<size_t>(first + inBlock)];
      if (holder >= 0)
        distances[static_cast<size_t>(holder)].Add(
            std::sqrt(m_blockDistances[static_cast<size_t>(inBlock) * t + static_cast<size_t>(holder)]));
    }
  }
  for (size_t c = 0; c < t; ++c)
    m_clusters.GetAt(static_cast<int32_t>(c))->SetMemberDistances(distances[c]);
  m_measuredAhead = true;
}

} // namespace zelkor
