// The passes of one K-means attempt: moving each row to its nearest centre,
// the centres again, and the members' distances to them. With the squared
// Euclidean distance over rows whose vectors are held in one block, a pass
// goes over the rows in one walk: it keeps which cluster holds each row
// beside the rows, finds the row's nearest centre, and adds the row to its
// cluster's sums as it goes, so the centres need no further walk over the
// members. Where few distinct vectors stand for many rows, each distinct
// vector is measured against the centres once, before the walk, and a row
// looks its nearest centres up; where the vectors are mostly distinct, the
// rows are measured a block ahead of the walk, a few side by side (or, after
// member distances measured against the same centres, read from those).
// It chooses as the clusters' own passes do, bit for bit: the same distance
// sums, the same tie rule and draws, the members' sums in row order.
// Otherwise the clusters' own passes run.
#pragma once

#include <cstdint>
#include <vector>

#include "workers/mc/CMCClusterGenerovaniArray.h"
#include "workers/mc/MCKMeansRows.h"

namespace zelkor {

// What a measure of rows reads (MCKMeansPasses.cpp).
struct MCLaneInputs;

// Measures the `count` rows from index `first` against every centre: into
// distances each row's distance sums, a row after a row; into nearest each
// row's centre nearer than every other by more than the tolerance, or -1.
// Either may be written for a few rows past the last (MCKMeansPasses::
// kMostLanes at most).
using MCMeasureRows = void (*)(const MCLaneInputs& inputs, int32_t first, int32_t count, double* distances,
                               int32_t* nearest);

// The per-row lists the passes keep, made once for the attempts of a run
// rather than allocated and cleared anew for each of them.
struct MCKMeansRowBuffers {
  std::vector<int32_t> holders;      // the cluster index holding each row, -1 for none
  std::vector<int32_t> aheadNearest; // see MCKMeansPasses::m_aheadNearest
};

class MCKMeansPasses {
public:
  // How mostly distinct rows of mean attributes alone are measured: as many
  // side by side as the processor takes, two side by side, or one at a
  // time. Each gives the same bits; the tests compare them.
  enum class RowMeasure { Widest, Two, OneByOne };

  // The clusters are the attempt's initial ones, their cards holding their
  // rows; the rows are the condition's; the buffers serve one set of rows,
  // one attempt at a time.
  MCKMeansPasses(const MCData& data, const CKartaVlastnosti& condition, const MCKMeansRows& rows,
                 CMCClusterGenerovaniArray& clusters, MCKMeansRowBuffers& buffers,
                 RowMeasure measure = RowMeasure::Widest);

  // CMCClusterGenerovaniArray::Reassign.
  [[nodiscard]] bool Reassign(bool& changed, MCRunContext& context, bool& stop);
  // CMCClusterGenerovaniArray::ComputeCentres with the uniqueness guard.
  void ComputeCentres(bool memberDistances);
  // CMCClusterGenerovaniArray::ComputeMemberDistances.
  void ComputeMemberDistances();

  // Whether the passes go over the rows' vectors held in one block.
  bool IsDense() const { return m_dense; }
  // Whether a dense pass measures each row in its walk rather than each
  // distinct vector before it.
  bool IsRowWise() const { return m_rowWise; }

private:
  // A table of a distance per distinct vector and centre is made only when
  // it saves measuring at least half the rows and holds at most this many
  // entries per row (beside a small number); otherwise each row is
  // measured in the walk.
  static constexpr int64_t kTableEntriesPerRow = 4;
  static constexpr int64_t kTableEntriesAlways = 1024;
  // Row-wise, the rows are measured ahead of the walk this many at a time,
  // a few side by side: the walk itself, in row order, then only chooses
  // among ties and adds the rows up.
  static constexpr int32_t kBlockRows = 64;
  // The most rows measured side by side: a block has room for as many past
  // its last row.
  static constexpr int32_t kMostLanes = 4;

  // m_holders from the clusters' cards; false unless each card row is one of
  // the rows and in one card only, as the sums over the rows need.
  bool FindHolders();
  // The clusters' centres, centre after centre, into centres.
  void CopyCentres(std::vector<double>& centres) const;
  // m_table: each distinct vector's distance to each centre (its root with
  // takeRoot, as the member distances take it).
  void MeasureDistinctVectors(bool takeRoot);
  // The indices of the centres nearest by the tie rule of the clusters'
  // pass, given the distances to every centre, into nearest; their count.
  int32_t CollectNearest(const double* distances, int32_t* nearest) const;
  // Brings the clusters' cards to m_holders after a pass: the moves listed
  // row by row, or every card anew when the list ran over.
  void UpdateCards();
  // Of the `count` centres tied for the nearest, the one for a row of the
  // holder: the holder when it is among them, else a draw.
  static int32_t ChooseAmongTies(const int32_t* nearest, int32_t count, int32_t holder, MCRunContext& context);
  // The walk of a pass over the table of distinct vectors, or measuring
  // each row; both call take(index, target, values) for every row in order.
  template <class Take>
  bool WalkOverTable(MCRunContext& context, bool& stop, Take take);
  template <class Take>
  bool WalkMeasuringRows(MCRunContext& context, bool& stop, Take take);
  // WalkMeasuringRows measuring a block of rows at a time, or reading what
  // the member distances measured against the same centres ahead of it.
  template <class Take>
  bool WalkMeasuringBlocks(MCRunContext& context, bool& stop, Take take);
  template <class Take>
  bool WalkMeasuredAhead(MCRunContext& context, bool& stop, Take take);
  // The centre a row of the holder takes, given its distances to every
  // centre and none nearer than every other by more than the tolerance.
  int32_t ChooseNearest(const double* distances, int32_t holder, MCRunContext& context);
  // The row of the index's values, a dimension's worth.
  const double* ValuesOf(int32_t index) const { return m_rows.GetDistinctValues(m_rows.GetDistinctOf(index)); }
  // Measures the `count` rows from index `first` (count <= kBlockRows)
  // against the centres (centre after centre): into m_blockDistances each
  // row's distance sums (EuclideanSum) to every centre, a row after a row;
  // into m_blockNearest each row's centre nearer than every other by more
  // than the tolerance, or -1.
  void MeasureBlock(const double* centres, int32_t first, int32_t count);
  // ComputeMemberDistances of the row-wise passes.
  void ComputeMemberDistancesOfRows();

  const MCData& m_data;
  const CKartaVlastnosti& m_condition;
  const MCKMeansRows& m_rows;
  CMCClusterGenerovaniArray& m_clusters;
  bool m_dense = false;
  bool m_rowWise = false;
  bool m_allMeans = false;         // every attribute has a mean centre
  std::vector<int32_t>& m_holders; // the cluster index holding each row, -1 for none
  std::vector<double> m_centres;   // centre after centre, a dimension's worth each
  std::vector<double> m_table;     // per distinct vector, a distance per centre
  // Row-wise: the rows of a block as they are measured, and a row's nearest
  // centres where they tie.
  MCMeasureRows m_measureRows = nullptr;
  std::vector<double> m_blockDistances;
  std::vector<int32_t> m_blockNearest;
  std::vector<int32_t> m_rowNearest;
  std::vector<double> m_memberCentres; // the centres the member distances are measured against
  // Per row, measured with the member distances: its centre nearer than
  // every other by more than the tolerance (-1 for none); kept for the next
  // pass while m_measuredAhead.
  std::vector<int32_t>& m_aheadNearest;
  bool m_measuredAhead = false;
  // Per distinct vector, the indices of its nearest centres (a row of the
  // table's size each) and their count.
  std::vector<int32_t> m_nearest;
  std::vector<int32_t> m_nearestCounts;
  std::vector<double> m_sums;   // the members' values added up, per cluster as m_centres
  bool m_sumsOfMembers = false; // a whole pass gathered m_sums
  // The rows a pass moved (their indices) and the clusters they left, while
  // few; a pass that moves more rows than m_movesListed makes the cards anew.
  struct Move {
    int32_t index;
    int32_t from;
  };
  std::vector<Move> m_moves;
  size_t m_movesListed = 0;
  bool m_movesOverrun = false;
  std::vector<uint32_t> m_words; // the cards' words while they are made anew
};

} // namespace zelkor
