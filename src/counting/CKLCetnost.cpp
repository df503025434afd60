/*
 * Computes totals, extremes, association, entropy and rank-correlation measures over a rectangular
 * part of a grid of doubles, and derives percentage tables from it. A range measure first turns
 * its four bounds into a Range through ResolveRange, then reads the cells directly or through the
 * row, column and total sums of MarginsOf. An empty range or zero total ends in 0 or
 * kUndefinedValue, depending on the measure. The whole-table forms pass full bounds to the same
 * range code, and GetValue reaches them by number. The state is the dimensions, the row-major
 * cells and a cached total, which has to be marked stale when cells change.
 */
#include "counting/CKLCetnost.h"

#include "counting/KernelNumbers.h"
#include "counting/RangeNormalization.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zelkor {

namespace {

struct KLMeasureText {
  const char* name;
  const char* description;
};

// The index is the measure id, so the order must match kMeasures in GetValue; the last three
// entries have no function there. An entry left out at the end would hold null pointers, from
// which a std::string must not be built.
constexpr KLMeasureText kMeasureTexts[CKLCetnost::kValueCount] = {
    {"Sum", "Sum of all frequencies from table"},
    {"Min", "The minimal value of all frequencies from table"},
    {"Max", "The maximal value of all frequencies from table"},
    {"ChiSq", "Chi-square test"},
    {"FncS", "Value of function-type KL-Quantifier (sum)"},
    {"FncR", "Value of function-type KL-Quantifier (rows)"},
    {"H(C)", "Unconditional entropy H(C)"},
    {"H(R)", "Unconditional entropy H(R)"},
    {"H(C|R)", "Conditional entropy H(C|R)"},
    {"MI", "Mutual information MI(C,R) normalized"},
    {"ID", "Information dependence ID(R,C)"},
    {"AIC", "Asymetric information coefficient AIC(R,C)"},
    {"TauB", "Kendall's TauB coefficient of ordinal correlation"},
    {"CramerV", "Cramer's V coefficient of association of nominal atributes"},
    {"PDSum", "Sum of absolute values of differences of frequencies in the contingency table and a given pattern"},
    {"PDMin",
     "The minimal of absolute values of differences of frequencies in the contingency table and a given pattern"},
    {"PDMax",
     "The maximal of absolute values of differences of frequencies in the contingency table and a given pattern"},
};

// -x log2 x summed over the non-zero parts of a total.
double EntropyBits(const std::vector<double>& parts, double total) {
  double h = 0.0;
  for (double part : parts) {
    // A zero part adds nothing, but log2(0) is minus infinity and 0 times that is NaN, so it is
    // skipped. Parts 2, 2 and 4 of 8 give 0.5 + 0.5 + 0.5 = 1.5 bits. The division needs a
    // non-zero total, which the callers check.
    if (part != 0.0) {
      const double p = part / total;
      h -= p * std::log2(p);
    }
  }
  return h;
}

// Takes the limit value 0 at x = 0, where x * log(x) would give NaN.
double XLnX(double x) { return x != 0.0 ? x * std::log(x) : 0.0; }

} // namespace

// The cells start empty, so SetSize cannot take its early return here and stores the dimensions in
// every case.
CKLCetnost::CKLCetnost(int32_t k, int32_t l) { SetSize(k, l); }

void CKLCetnost::SetSize(int32_t k, int32_t l) {
  // An unchanged size keeps the old cell values and the cached sum; a caller that wants zeros has
  // to use Clear.
  if (!m_cells.empty() && k == m_k && l == m_l) {
    return;
  }
  m_k = k;
  m_l = l;
  // The factors are widened before multiplying so that large dimensions do not overflow int32_t.
  // The dimensions are stored even when they are not positive, in which case there are no cells.
  m_cells.assign(k > 0 && l > 0 ? static_cast<size_t>(k) * static_cast<size_t>(l) : 0, 0.0);
  m_sumValid = false;
}

bool CKLCetnost::CopyFrom(const CKLCetnost& other) {
  SetSize(other.m_k, other.m_l);
  m_cells = other.m_cells;
  // The cache is copied after SetSize, which may have just marked it stale; flag and sum go
  // together with the cells they describe.
  m_sumValid = other.m_sumValid;
  m_sum = other.m_sum;
  return true;
}

// Zeroes the cells in place and keeps the dimensions, so a table can be refilled without a new
// allocation.
void CKLCetnost::Clear() {
  std::fill(m_cells.begin(), m_cells.end(), 0.0);
  m_sumValid = false;
}

bool CKLCetnost::IsEqual(const CKLCetnost& other) const {
  if (!SameDimensions(other)) {
    return false;
  }
  // SetSize derives the number of cells from the dimensions, so equal dimensions let one index
  // serve both tables. DoublesEqual decides what counts as equal, not a bitwise comparison.
  for (size_t i = 0; i < m_cells.size(); ++i) {
    if (!DoublesEqual(m_cells[i], other.m_cells[i])) {
      return false;
    }
  }
  return true;
}

double CKLCetnost::GetCellValue(int32_t row, int32_t column) const {
  // Cell does no bounds check, so this test is what keeps an outside index away from the vector.
  if (row < 0 || column < 0 || row >= m_k || column >= m_l) {
    return 0.0;
  }
  return Cell(row, column);
}

void CKLCetnost::SetCellValue(int32_t row, int32_t column, double value) {
  if (row < 0 || column < 0 || row >= m_k || column >= m_l) {
    return;
  }
  m_cells[static_cast<size_t>(row) * m_l + column] = value;
  // Without this, GetSum would go on returning the total from before the write.
  m_sumValid = false;
}

// Adds up the cells on the first call after a change and answers from the cache afterwards. The
// cache members are mutable, so this const method does write to the object.
double CKLCetnost::GetSum() const {
  if (!m_sumValid) {
    m_sum = 0.0;
    for (double cell : m_cells) {
      m_sum += cell;
    }
    m_sumValid = true;
  }
  return m_sum;
}

// Only the row index may be a percentage; the column bounds are already plain indices covering the
// full width.
double CKLCetnost::RowSum(int32_t row) const { return RowSumRange(PercentBoundToIndex(row, m_k), 0, m_l - 1); }

double CKLCetnost::ColSum(int32_t column) const { return ColSumRange(PercentBoundToIndex(column, m_l), 0, m_k - 1); }

// Shared by row and column sums: byRow chooses which dimension is fixed and which one is walked. A
// line outside the table gives 0.
double CKLCetnost::LineSum(bool byRow, int32_t line, int32_t from, int32_t to) const {
  const int32_t lines = byRow ? m_k : m_l;
  const int32_t length = byRow ? m_l : m_k;
  if (line < 0 || line >= lines) {
    return 0.0;
  }
  double sum = 0.0;
  // Clamping both ends cuts a partly outside range to the table; if nothing is left, the loop does
  // not run and the sum stays 0.
  for (int32_t x = std::max(from, 0); x <= std::min(to, length - 1); ++x) {
    sum += byRow ? Cell(line, x) : Cell(x, line);
  }
  return sum;
}

double CKLCetnost::RowSumRange(int32_t row, int32_t fromCol, int32_t toCol) const {
  return LineSum(true, row, fromCol, toCol);
}

double CKLCetnost::ColSumRange(int32_t column, int32_t fromRow, int32_t toRow) const {
  return LineSum(false, column, fromRow, toRow);
}

// Rewrites the caller's bounds in place. With both upper bounds negative and 10 rows, a toRow of
// -50 becomes 5, and -100 becomes 9 because the result stops at the last row.
void CKLCetnost::NormalizeRange(int32_t& fromRow, int32_t& fromCol, int32_t& toRow, int32_t& toCol) const {
  NormalizePercentRange(fromRow, fromCol, toRow, toCol, m_k, m_l);
}

CKLCetnost::Range CKLCetnost::ResolveRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const {
  NormalizeRange(fromRow, fromCol, toRow, toCol);
  // A bound still negative (only one upper bound was a percentage) leaves the range empty.
  if (fromRow < 0 || fromCol < 0 || toRow < 0 || toCol < 0) {
    return Range{};
  }
  // Cutting the upper bounds makes Cell valid for every index in the range. In a table without
  // rows or columns the cut end is negative, so the range is empty. All empty ranges are returned
  // as the default one, whose ends are -1.
  Range range{fromRow, fromCol, std::min(toRow, m_k - 1), std::min(toCol, m_l - 1)};
  return range.IsEmpty() ? Range{} : range;
}

int64_t CKLCetnost::RangeCellCount(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const {
  const Range range = ResolveRange(fromRow, fromCol, toRow, toCol);
  if (range.IsEmpty()) {
    return 0;
  }
  // Both ends are inclusive, hence the + 1: rows 1..3 and columns 0..4 give 3 * 5 = 15. The first
  // factor is widened so the product is computed in 64 bits.
  return static_cast<int64_t>(range.toRow - range.fromRow + 1) * (range.toCol - range.fromCol + 1);
}

// Gathers row sums, column sums and total in one pass. The vectors are indexed from the start of
// the range, not of the table, so readers subtract fromRow or fromCol. An empty range gives empty
// vectors and n = 0, so a caller's test of n covers it too.
CKLCetnost::Margins CKLCetnost::MarginsOf(const Range& range) const {
  Margins margins;
  if (range.IsEmpty()) {
    return margins;
  }
  margins.rows.assign(static_cast<size_t>(range.toRow - range.fromRow + 1), 0.0);
  margins.cols.assign(static_cast<size_t>(range.toCol - range.fromCol + 1), 0.0);
  for (int32_t i = range.fromRow; i <= range.toRow; ++i) {
    for (int32_t j = range.fromCol; j <= range.toCol; ++j) {
      const double cell = Cell(i, j);
      margins.rows[i - range.fromRow] += cell;
      margins.cols[j - range.fromCol] += cell;
      margins.n += cell;
    }
  }
  return margins;
}

double CKLCetnost::SumInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const {
  return MarginsOf(ResolveRange(fromRow, fromCol, toRow, toCol)).n;
}

// An empty range returns start unchanged, so start is also the result for no cells.
template <class Value, class Combine>
double CKLCetnost::FoldRange(const Range& range, double start, Value value, Combine combine) const {
  double result = start;
  for (int32_t i = range.fromRow; i <= range.toRow; ++i) {
    for (int32_t j = range.fromCol; j <= range.toCol; ++j) {
      result = combine(result, value(i, j));
    }
  }
  return result;
}

template <class Value>
double CKLCetnost::SmallestIn(const Range& range, Value value) const {
  if (range.IsEmpty()) {
    return 0.0;
  }
  // Starting from 0 would hide a minimum above 0, so the first cell is the start; this is why the
  // empty range has to be handled before.
  return FoldRange(range, value(range.fromRow, range.fromCol), value,
                   [](double smallest, double v) { return std::min(smallest, v); });
}

template <class Value>
double CKLCetnost::LargestIn(const Range& range, Value value) const {
  // Starting from 0 means negative values never win: cells of -3 and -1 give 0, which matters for
  // tables of differences.
  return FoldRange(range, 0.0, value, [](double largest, double v) { return std::max(largest, v); });
}

double CKLCetnost::MinInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const {
  return SmallestIn(ResolveRange(fromRow, fromCol, toRow, toCol), [this](int32_t i, int32_t j) { return Cell(i, j); });
}

double CKLCetnost::MaxInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const {
  return LargestIn(ResolveRange(fromRow, fromCol, toRow, toCol), [this](int32_t i, int32_t j) { return Cell(i, j); });
}

// With the expected count e = r * c / n, the usual term (cell - e)^2 / e equals n * (cell - e)^2 /
// (r * c), so n is taken out of the sum. Rows (10, 0) and (0, 10) have e = 5 in each cell, four
// terms of 25 / 100, and the result 20 * 1 = 20.
double CKLCetnost::ChiSqOf(const Range& range) const {
  const Margins m = MarginsOf(range);
  if (m.n == 0.0) {
    return kUndefinedValue;
  }
  double sum = 0.0;
  for (int32_t i = range.fromRow; i <= range.toRow; ++i) {
    const double r = m.rows[i - range.fromRow];
    for (int32_t j = range.fromCol; j <= range.toCol; ++j) {
      const double c = m.cols[j - range.fromCol];
      // An all-zero row or column has a zero margin and would divide by zero; its cells are left
      // out of the sum.
      if (r != 0.0 && c != 0.0) {
        const double deviation = Cell(i, j) - r * c / m.n;
        sum += deviation * deviation / (r * c);
      }
    }
  }
  return m.n * sum;
}

double CKLCetnost::ChiSqInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const {
  return ChiSqOf(ResolveRange(fromRow, fromCol, toRow, toCol));
}

double CKLCetnost::RowMaxIn(const Range& range, int32_t row) const {
  double rowMax = 0.0;
  for (int32_t j = range.fromCol; j <= range.toCol; ++j) {
    rowMax = std::max(rowMax, Cell(row, j));
  }
  return rowMax;
}

// The share of the total that lies in the largest cell of each row. Rows (3, 1) and (2, 4) give (3
// + 4) / 10 = 0.7.
double CKLCetnost::FncSInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const {
  const Range range = ResolveRange(fromRow, fromCol, toRow, toCol);
  const Margins m = MarginsOf(range);
  if (m.n == 0.0) {
    return kUndefinedValue;
  }
  double sum = 0.0;
  for (int32_t i = range.fromRow; i <= range.toRow; ++i) {
    sum += RowMaxIn(range, i);
  }
  return sum / m.n;
}

// Like FncSInRange, but each row maximum is weighted by its row sum, so the divisor is n squared.
// Rows (3, 1) and (2, 4) give (3 * 4 + 4 * 6) / 100 = 0.36.
double CKLCetnost::FncRInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const {
  const Range range = ResolveRange(fromRow, fromCol, toRow, toCol);
  const Margins m = MarginsOf(range);
  if (m.n == 0.0) {
    return kUndefinedValue;
  }
  double sum = 0.0;
  for (int32_t i = range.fromRow; i <= range.toRow; ++i) {
    sum += RowMaxIn(range, i) * m.rows[i - range.fromRow];
  }
  return sum / (m.n * m.n);
}

double CKLCetnost::ColEntropyOf(const Range& range) const {
  const Margins m = MarginsOf(range);
  return IsNearlyZero(m.n) ? kUndefinedValue : EntropyBits(m.cols, m.n);
}

double CKLCetnost::RowEntropyOf(const Range& range) const {
  const Margins m = MarginsOf(range);
  return IsNearlyZero(m.n) ? kUndefinedValue : EntropyBits(m.rows, m.n);
}

// Averages the entropy of the columns within each row, weighted by the row's share r / n. It is 0
// when each row has a single non-zero cell, since the row then fixes the column.
double CKLCetnost::CondEntropyOf(const Range& range) const {
  const Margins m = MarginsOf(range);
  if (IsNearlyZero(m.n)) {
    return kUndefinedValue;
  }
  double h = 0.0;
  for (int32_t i = range.fromRow; i <= range.toRow; ++i) {
    const double r = m.rows[i - range.fromRow];
    // A zero row has no weight in the average, and cell / r would divide by zero.
    if (r == 0.0) {
      continue;
    }
    double rowEntropy = 0.0;
    for (int32_t j = range.fromCol; j <= range.toCol; ++j) {
      const double cell = Cell(i, j);
      if (cell != 0.0) {
        rowEntropy -= cell / r * std::log2(cell / r);
      }
    }
    h += r / m.n * rowEntropy;
  }
  return h;
}

double CKLCetnost::ColEntropyInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const {
  return ColEntropyOf(ResolveRange(fromRow, fromCol, toRow, toCol));
}

double CKLCetnost::RowEntropyInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const {
  return RowEntropyOf(ResolveRange(fromRow, fromCol, toRow, toCol));
}

double CKLCetnost::CondEntropyInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const {
  return CondEntropyOf(ResolveRange(fromRow, fromCol, toRow, toCol));
}

// The drop in column entropy once the row is known, divided by the smaller of the two entropies.
// Rows (10, 0) and (0, 10) give (1 - 0) / 1 = 1. A single row or column with data has entropy 0,
// so the result is undefined.
double CKLCetnost::MutualInfoInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const {
  const Range range = ResolveRange(fromRow, fromCol, toRow, toCol);
  const double hc = ColEntropyOf(range);
  const double hr = RowEntropyOf(range);
  const double hcr = CondEntropyOf(range);
  // An undefined part has to be caught before std::min, whose comparisons do not carry a NaN
  // through reliably. The test depends on kUndefinedValue being a NaN.
  if (std::isnan(hc) || std::isnan(hr) || std::isnan(hcr)) {
    return kUndefinedValue;
  }
  const double smaller = std::min(hc, hr);
  return IsNearlyZero(smaller) ? kUndefinedValue : (hc - hcr) / smaller;
}

// Uses the same entropies as MutualInfoInRange but divides by the column entropy alone, so
// swapping rows and columns can change the result.
double CKLCetnost::InfoDependenceInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const {
  const Range range = ResolveRange(fromRow, fromCol, toRow, toCol);
  const double hc = ColEntropyOf(range);
  const double hcr = CondEntropyOf(range);
  if (std::isnan(hc) || std::isnan(hcr) || IsNearlyZero(hc)) {
    return kUndefinedValue;
  }
  return 1.0 - hcr / hc;
}

// The numerator is n * H(C|R) and the denominator n * H(C), both in natural logarithms and built
// from x ln x sums. The base and n cancel in the quotient, so for counts this agrees with
// InfoDependenceInRange up to rounding.
double CKLCetnost::AsymInfoCoefInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const {
  const Range range = ResolveRange(fromRow, fromCol, toRow, toCol);
  const Margins m = MarginsOf(range);
  if (IsNearlyZero(m.n)) {
    return kUndefinedValue;
  }
  double numerator = 0.0;
  for (double r : m.rows) {
    numerator += XLnX(r);
  }
  for (int32_t i = range.fromRow; i <= range.toRow; ++i) {
    for (int32_t j = range.fromCol; j <= range.toCol; ++j) {
      numerator -= XLnX(Cell(i, j));
    }
  }
  double denominator = XLnX(m.n);
  for (double c : m.cols) {
    denominator -= XLnX(c);
  }
  return IsNearlyZero(denominator) ? kUndefinedValue : 1.0 - numerator / denominator;
}

// Compares each cell with the cells of later rows: a later column makes the pair concordant, an
// earlier one discordant, and the same column counts for neither. The sign shows the direction
// unless absoluteValue drops it.
double CKLCetnost::TauBInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol,
                               bool absoluteValue) const {
  const Range range = ResolveRange(fromRow, fromCol, toRow, toCol);
  const Margins m = MarginsOf(range);
  if (IsNearlyZero(m.n)) {
    return kUndefinedValue;
  }
  const int32_t rows = range.toRow - range.fromRow + 1;
  const int32_t cols = range.toCol - range.fromCol + 1;
  // Rows are visited from the last; below[j] holds the cells of column j in the
  // rows already visited (those after the current one), so each cell meets the
  // sums of its concordant and discordant partners and the cost stays K * L.
  std::vector<double> below(static_cast<size_t>(cols), 0.0);
  double concordant = 0.0;
  double discordant = 0.0;
  for (int32_t i = rows - 1; i >= 0; --i) {
    // rightOf[j]: cells of later rows in columns j and beyond; leftOf: before j.
    std::vector<double> rightOf(static_cast<size_t>(cols) + 1, 0.0);
    for (int32_t j = cols - 1; j >= 0; --j) {
      rightOf[j] = rightOf[j + 1] + below[j];
    }
    double leftOf = 0.0;
    for (int32_t j = 0; j < cols; ++j) {
      const double cell = Cell(range.fromRow + i, range.fromCol + j);
      concordant += cell * rightOf[j + 1];
      discordant += cell * leftOf;
      // Added after use, so leftOf excludes column j itself, just as rightOf[j + 1] does on the
      // other side.
      leftOf += below[j];
    }
    // The current row joins below only after its own cells are done; earlier, pairs within one row
    // would be counted.
    for (int32_t j = 0; j < cols; ++j) {
      below[j] += Cell(range.fromRow + i, range.fromCol + j);
    }
  }
  double rowSquares = 0.0;
  double colSquares = 0.0;
  for (double r : m.rows) {
    rowSquares += r * r;
  }
  for (double c : m.cols) {
    colSquares += c * c;
  }
  // Each factor is n^2 minus a sum of squares of its parts: never negative but for rounding.
  const double nn = m.n * m.n;
  const double root = std::sqrt(std::max(0.0, nn - rowSquares) * std::max(0.0, nn - colSquares));
  if (IsNearlyZero(root)) {
    return kUndefinedValue;
  }
  // Rows (3, 1) and (2, 4) have 3 * 4 = 12 concordant and 1 * 2 = 2 discordant pairs. The root is
  // sqrt((100 - 52) * (100 - 50)), about 48.99, so tau is 20 / 48.99, about 0.41.
  const double tau = 2.0 * (concordant - discordant) / root;
  return absoluteValue ? std::fabs(tau) : tau;
}

double CKLCetnost::CramerVInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const {
  const Range range = ResolveRange(fromRow, fromCol, toRow, toCol);
  // One less than the smaller side of the range. It is 0 for a single row or column and -1 for an
  // empty range, and both end as undefined below instead of dividing by them.
  const int32_t q = std::min(range.toRow - range.fromRow, range.toCol - range.fromCol);
  const double n = MarginsOf(range).n;
  if (q <= 0 || IsNearlyZero(n)) {
    return kUndefinedValue;
  }
  // Rows (10, 0) and (0, 10) have chi-square 20, n = 20 and q = 1, which gives 1.
  return std::sqrt(ChiSqOf(range) / n / q);
}

// Reads both tables without a bounds check, so callers must have compared the dimensions first.
double CKLCetnost::AbsPatternDiff(const CKLCetnost& pattern, int32_t row, int32_t column) const {
  return std::fabs(Cell(row, column) - pattern.Cell(row, column));
}

double CKLCetnost::PatternDiffSumInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol,
                                         const CKLCetnost& pattern) const {
  if (!SameDimensions(pattern)) {
    return kUndefinedValue;
  }
  // An empty range gives 0 here, not the undefined value; only differing dimensions are undefined.
  return FoldRange(
      ResolveRange(fromRow, fromCol, toRow, toCol), 0.0,
      [&](int32_t i, int32_t j) { return AbsPatternDiff(pattern, i, j); },
      [](double sum, double v) { return sum + v; });
}

double CKLCetnost::PatternDiffMinInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol,
                                         const CKLCetnost& pattern) const {
  if (!SameDimensions(pattern)) {
    return kUndefinedValue;
  }
  return SmallestIn(ResolveRange(fromRow, fromCol, toRow, toCol),
                    [&](int32_t i, int32_t j) { return AbsPatternDiff(pattern, i, j); });
}

double CKLCetnost::PatternDiffMaxInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol,
                                         const CKLCetnost& pattern) const {
  if (!SameDimensions(pattern)) {
    return kUndefinedValue;
  }
  return LargestIn(ResolveRange(fromRow, fromCol, toRow, toCol),
                   [&](int32_t i, int32_t j) { return AbsPatternDiff(pattern, i, j); });
}

// Without rows or columns these upper bounds are negative and look like percentages, but
// ResolveRange still cuts them to an empty range.
double CKLCetnost::Sum() const { return SumInRange(0, 0, m_k - 1, m_l - 1); }
double CKLCetnost::Min() const { return MinInRange(0, 0, m_k - 1, m_l - 1); }
double CKLCetnost::Max() const { return MaxInRange(0, 0, m_k - 1, m_l - 1); }
double CKLCetnost::ChiSq() const { return ChiSqInRange(0, 0, m_k - 1, m_l - 1); }
double CKLCetnost::FncS() const { return FncSInRange(0, 0, m_k - 1, m_l - 1); }
double CKLCetnost::FncR() const { return FncRInRange(0, 0, m_k - 1, m_l - 1); }
double CKLCetnost::ColEntropy() const { return ColEntropyInRange(0, 0, m_k - 1, m_l - 1); }
double CKLCetnost::RowEntropy() const { return RowEntropyInRange(0, 0, m_k - 1, m_l - 1); }
double CKLCetnost::CondEntropy() const { return CondEntropyInRange(0, 0, m_k - 1, m_l - 1); }
double CKLCetnost::MutualInfo() const { return MutualInfoInRange(0, 0, m_k - 1, m_l - 1); }
double CKLCetnost::InfoDependence() const { return InfoDependenceInRange(0, 0, m_k - 1, m_l - 1); }
double CKLCetnost::AsymInfoCoef() const { return AsymInfoCoefInRange(0, 0, m_k - 1, m_l - 1); }
double CKLCetnost::TauB(bool absoluteValue) const { return TauBInRange(0, 0, m_k - 1, m_l - 1, absoluteValue); }
double CKLCetnost::CramerV() const { return CramerVInRange(0, 0, m_k - 1, m_l - 1); }

double CKLCetnost::GetValue(int32_t id) const {
  using Measure = double (*)(const CKLCetnost&);
  // The position is the measure id. Lambdas without captures convert to plain function pointers,
  // and they also fix the extra argument of TauB, so id 12 keeps its sign.
  static constexpr Measure kMeasures[] = {
      [](const CKLCetnost& t) { return t.Sum(); },
      [](const CKLCetnost& t) { return t.Min(); },
      [](const CKLCetnost& t) { return t.Max(); },
      [](const CKLCetnost& t) { return t.ChiSq(); },
      [](const CKLCetnost& t) { return t.FncS(); },
      [](const CKLCetnost& t) { return t.FncR(); },
      [](const CKLCetnost& t) { return t.ColEntropy(); },
      [](const CKLCetnost& t) { return t.RowEntropy(); },
      [](const CKLCetnost& t) { return t.CondEntropy(); },
      [](const CKLCetnost& t) { return t.MutualInfo(); },
      [](const CKLCetnost& t) { return t.InfoDependence(); },
      [](const CKLCetnost& t) { return t.AsymInfoCoef(); },
      [](const CKLCetnost& t) { return t.TauB(false); },
      [](const CKLCetnost& t) { return t.CramerV(); },
  };
  // Taken from the table, so a function added there moves the limit by itself. With 14 functions,
  // ids 14 to 16 fall through to the undefined value below.
  constexpr int32_t kTableMeasures = static_cast<int32_t>(std::size(kMeasures));
  if (id >= 0 && id < kTableMeasures) {
    return kMeasures[id](*this);
  }
  // The pattern measures need a pattern, which the whole-table form does not have.
  return id >= kTableMeasures && id < kValueCount ? kUndefinedValue : 0.0;
}

std::string CKLCetnost::GetValueName(int32_t id) {
  // An id outside the table gives an empty string, so the array is never read past its ends.
  return id >= 0 && id < kValueCount ? kMeasureTexts[id].name : std::string();
}

std::string CKLCetnost::GetValueDescription(int32_t id) {
  return id >= 0 && id < kValueCount ? kMeasureTexts[id].description : std::string();
}

// Percentages of a total given by the caller, which need not be the table's own sum: a cell of 5
// with total 20 becomes 25.
CKLCetnost CKLCetnost::MakeRelative(int32_t total) const {
  CKLCetnost result(m_k, m_l);
  if (total != 0) {
    for (size_t i = 0; i < m_cells.size(); ++i) {
      // Writing the cells directly skips SetCellValue; this is sound because the new table has not
      // cached a sum yet.
      result.m_cells[i] = m_cells[i] * 100.0 / total;
    }
  }
  return result;
}

CKLCetnost CKLCetnost::MakeLineRelative(bool byRow) const {
  CKLCetnost result(m_k, m_l);
  // The sum of every row (or column), taken once before the cells are divided.
  std::vector<double> lineSums(static_cast<size_t>(std::max(byRow ? m_k : m_l, 0)));
  for (size_t line = 0; line < lineSums.size(); ++line) {
    const auto index = static_cast<int32_t>(line);
    lineSums[line] = byRow ? RowSum(index) : ColSum(index);
  }
  for (int32_t i = 0; i < m_k; ++i) {
    for (int32_t j = 0; j < m_l; ++j) {
      const double lineSum = lineSums[static_cast<size_t>(byRow ? i : j)];
      // Lines without a positive sum keep the zeros from the constructor, which also avoids
      // dividing by zero. A row (3, 1) becomes 75 and 25.
      if (lineSum > 0.0) {
        result.m_cells[static_cast<size_t>(i) * m_l + j] = Cell(i, j) * 100.0 / lineSum;
      }
    }
  }
  return result;
}

CKLCetnost CKLCetnost::MakeRowRelative() const { return MakeLineRelative(true); }

CKLCetnost CKLCetnost::MakeColRelative() const { return MakeLineRelative(false); }

} // namespace zelkor
