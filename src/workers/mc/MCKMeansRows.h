// The rows one K-means run clusters, gathered once for all its attempts
// rather than walked out of the condition's card on every pass: the rows in
// ascending order, the points of that walk where the user break is looked
// at, and, for the squared Euclidean distance, the distinct vectors among
// the rows in one block with each row's index into them, beside the
// attributes' centre types and weights. The rows are categories' values, so
// a few distinct vectors often stand for many rows: a pass measures each
// distinct vector against the centres once, and a row looks its distances
// up. Where more than half the rows (and more than a thousand) hold
// vectors of their own, the table would save little: every row then keeps
// its vector in the block, in row order, and a pass measures the rows
// themselves. Of many rows an even sample tells this first, where nearly
// all of it is distinct.
#pragma once

#include <cstdint>
#include <vector>

#include "hypotheses/MCDistance.h"
#include "workers/mc/MCRunContext.h"

namespace zelkor {

class CKartaVlastnosti;

class MCKMeansRows {
public:
  // The condition's rows below data.rowCount; their distinct vectors only
  // with the squared Euclidean distance and a value per attribute in every
  // row.
  MCKMeansRows(const MCData& data, const CKartaVlastnosti& condition);

  int32_t GetCount() const { return static_cast<int32_t>(m_rows.size()); }
  int32_t GetRow(int32_t index) const { return m_rows[static_cast<size_t>(index)]; }
  // The index of the row among the rows; -1 for a row outside them.
  int32_t FindRow(int32_t row) const;

  // Whether the distinct vectors are held: the passes may then go over them.
  bool HasDistinctVectors() const { return m_hasDistinct; }
  int32_t GetDimension() const { return m_dimension; }
  // The vectors in the block: the distinct ones, or every row's.
  int32_t GetDistinctCount() const { return static_cast<int32_t>(m_distinctValues.size() / Stride()); }
  // The vector in the block the row of the index holds, bit for bit.
  int32_t GetDistinctOf(int32_t index) const {
    return m_everyRowHeld ? index : m_distinctOf[static_cast<size_t>(index)];
  }
  const double* GetDistinctValues(int32_t distinct) const {
    return m_distinctValues.data() + static_cast<size_t>(distinct) * Stride();
  }
  // The attributes' working weights, one per position.
  const double* GetWeights() const { return m_weights; }
  // MCEuclideanSum of two blocks of GetDimension() values over the set.
  double EuclideanSum(const double* x, const double* y) const {
    return MCEuclideanSum(x, y, m_centerTypes, m_weights, m_dimension);
  }

  // Calls visit(index) for every row's index, ascending, and looks at the
  // user break wherever VisitCardRows over the condition would. False when
  // visit ended the walk or the user broke off (stop set).
  template <class Visit>
  [[nodiscard]] bool VisitRows(const MCRunContext& context, bool& stop, Visit visit) const;

private:
  // Up to this many distinct vectors are always sorted out, whatever the
  // rows' count.
  static constexpr size_t kDistinctAlways = 1024;
  // From this many rows on, an even sample of kSampleRows of them is looked
  // at first: where nine in ten of it hold vectors of their own, every row
  // is held without sorting half of them out first.
  static constexpr size_t kSampleFrom = 8192;
  static constexpr size_t kSampleRows = 2048;

  size_t Stride() const { return static_cast<size_t>(m_dimension > 0 ? m_dimension : 1); }
  // Sorts the rows' vectors into distinct ones, or holds every row's vector
  // once more than half the rows turn out distinct; false for a row without
  // a value per attribute.
  bool FindDistinctVectors(const MCData& data);
  // Whether the sample finds the rows mostly distinct (never below
  // kSampleFrom rows, nor past a row without a value per attribute).
  bool SampleLooksDistinct(const MCData& data) const;
  // Every row's vector in the block, in row order, each its own.
  bool HoldEveryRow(const MCData& data);

  std::vector<int32_t> m_rows;
  // Before each look at the user break, the rows visited until then.
  std::vector<int32_t> m_breakChecks;
  bool m_hasDistinct = false;
  int32_t m_dimension = 0;
  const int32_t* m_centerTypes = nullptr; // the set's, one per attribute
  const double* m_weights = nullptr;
  bool m_everyRowHeld = false;          // each row holds its own vector
  std::vector<int32_t> m_distinctOf;    // per row, unless every row is held
  std::vector<double> m_distinctValues; // vector after vector
};

template <class Visit>
bool MCKMeansRows::VisitRows(const MCRunContext& context, bool& stop, Visit visit) const {
  // The rows of one stretch between two looks go in a plain loop.
  const auto visitUpTo = [&](int32_t& index, int32_t end) {
    for (; index < end; ++index) {
      if (!visit(index))
        return false;
    }
    return true;
  };
  int32_t index = 0;
  for (const int32_t checkAt : m_breakChecks) {
    if (!visitUpTo(index, checkAt))
      return false;
    if (context.IsInterrupted()) {
      stop = true;
      return false;
    }
  }
  return visitUpTo(index, GetCount());
}

// The rows not yet drawn as a K-means attempt's initial centres, in
// ascending order: the list of all rows with each drawn one erased. While
// few are drawn only their places are kept, so an attempt does not copy the
// whole list for its few draws; past them a count tree over the rows finds
// the index-th undrawn row in a few steps, so that drawing every row (data
// of fewer distinct vectors than clusters) costs n log n, not n squared.
class MCUndrawnRows {
public:
  explicit MCUndrawnRows(const MCKMeansRows& rows) : m_rows(rows) {}

  int32_t GetCount() const;
  // Takes out the index-th of the rows not yet drawn (0 <= index < GetCount())
  // and returns it.
  int32_t Take(int32_t index);

private:
  // Beyond this many draws the tree is made.
  static constexpr size_t kPlacesKept = 64;

  // The tree of every row, the drawn places taken out.
  void MakeTree();
  // The place of the index-th undrawn row, by the tree.
  int32_t FindInTree(int32_t index) const;

  const MCKMeansRows& m_rows;
  std::vector<int32_t> m_drawnIndices; // ascending, while few
  // Once made: a Fenwick tree of undrawn counts over the places, 1-based.
  std::vector<int32_t> m_tree;
  int32_t m_undrawn = 0;
};

} // namespace zelkor
