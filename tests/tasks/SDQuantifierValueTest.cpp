/*
 * Checks the quantifier values of table pairs and histogram pairs against reference values worked
 * out here from plain arrays of cells. For each shape a reference function takes the same type,
 * source, range and scaling numbers as the call under test, builds the cells that the source
 * selects, and then aggregates or measures them. Sums, minima, maxima and averages are recomputed
 * in full, while the K x L and histogram measures come from the one-table classes, so there the
 * choice and combination of tables is what gets tested. The sweeping tests run wide grids of
 * parameters through both sides, and the smaller tests pin literal results for edge cases.
 */
#include "tasks/SDQuantifierValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "core/values/Numbers.h"
#include "core/texts/StringTable.h"
#include "support/ValueChecks.h"
#include "tasks/SetDifferenceReport.h"

namespace zelkor {
namespace {

using test::ExpectValue;
using test::kNaN;

// ---- Four-fold pairs, counted from the cells a, b, c, d. ----

using SDFourCells = std::array<double, 4>;

// Computes one measure of a single table. For the cells 30, 10, 20, 40 the first row gives 30/40 =
// 0.75 and the first column 50/100 = 0.5, so lift is 1.5: type 5 answers 0.5, type 6 answers 0 and
// type 28 answers 0.5.
double SDFourMeasure(int32_t type, const SDFourCells& t) {
  const double a = t[0], b = t[1], c = t[2], d = t[3];
  const double n = a + b + c + d;
  // The product is zero when the first row or the first column sums to zero; either would put a
  // zero into a divisor of lift, so the lift types answer 0 instead.
  const bool noLift = (a + b) * (a + c) == 0.0;
  const double lift = noLift ? 0.0 : (a / (a + b)) / ((a + c) / n);
  switch (type) {
    case 1: return n;
    case 2: return *std::min_element(t.begin(), t.end());
    case 3: return *std::max_element(t.begin(), t.end());
    // NaN stands for an undefined measure and is kept apart from 0, which is a valid result.
    // SDCombine carries it through to the combined value.
    case 4: return a + b == 0.0 ? kNaN : a / (a + b);
    case 5: return noLift ? 0.0 : std::max(0.0, lift - 1.0);
    case 6: return noLift ? 0.0 : std::max(0.0, 1.0 - lift);
    case 9: return a + b + c == 0.0 ? kNaN : a / (a + b + c);
    case 12: return n == 0.0 ? kNaN : (a + d) / n;
    // Counts keep lift at 0 or more, so the lower limit can only matter for the signed relative
    // differences, where a cell may be negative.
    case 28: return noLift ? 0.0 : std::max(-1.0, lift - 1.0);
    case 29: return noLift ? 0.0 : std::min(1.0, std::fabs(lift - 1.0));
    default: return 0.0;
  }
}

// Types 5 to 8 from the two values of a measure.
double SDCombine(int32_t source, double m1, double m2, bool tolerantZero = false) {
  // The tolerant test also treats a divisor within rounding error of zero as zero. SDKLReference
  // asks for it for type 14 alone; the other callers compare exactly.
  const bool zero = tolerantZero ? DoublesEqual(m2, 0.0) : m2 == 0.0;
  const double ratio = zero ? 0.0 : m1 / m2;
  switch (source) {
    case 5: return m1 - m2;
    case 6: return std::fabs(m1 - m2);
    case 7: return ratio;
    // Turns the ratio so that the larger value is on top: totals 2 and 4 give 0.5, which is
    // answered as 2.0. Two values are not turned: a zero divisor, whose ratio was set to 0 above,
    // and NaN.
    case 8:
      if (m2 == 0.0 || ratio >= 1.0 || std::isnan(ratio))
        return ratio;
      // A ratio of zero has no reciprocal, so 0 against 4 stays 0 rather than becoming infinite.
      return DoublesEqual(ratio, 0.0) ? 0.0 : 1.0 / ratio;
    default: return kNaN;
  }
}

double SDFourTotal(const SDFourCells& t) { return t[0] + t[1] + t[2] + t[3]; }

// Differences of the cells' shares in whole percentage points, with their sign. In the pair with
// totals 200 and 100 the second cell gives 25/200 - 25/100 = -0.125, that is -12.5, and std::round
// takes halves away from zero to -13. If either total is zero no share exists and the four cells
// become 100.
SDFourCells SDFourRelative(const SDFourCells& t1, const SDFourCells& t2) {
  SDFourCells relative{};
  for (size_t i = 0; i < 4; ++i) {
    const bool zero = SDFourTotal(t1) == 0.0 || SDFourTotal(t2) == 0.0;
    relative[i] = zero ? 100.0 : std::round((t1[i] / SDFourTotal(t1) - t2[i] / SDFourTotal(t2)) * 100.0);
  }
  return relative;
}

// The order of the checks decides the result: type 20 comes first, then unknown types answer 0
// whatever the source, then the action rule applies, and only after that is the source looked at.
// So type 7 with source 9 gives 0, but type 4 with source 9 gives NaN.
double SDFourReference(int32_t type, int32_t source, const SDFourCells& t1, const SDFourCells& t2, bool action) {
  SDFourCells delta{};
  for (size_t i = 0; i < 4; ++i)
    delta[i] = std::fabs(t1[i] - t2[i]);
  const SDFourCells relative = SDFourRelative(t1, t2);
  if (type == 20) {
    // The leading 0.0 is a filler that lets the source number 1 to 4 index the array directly.
    // Just the first cell of each table is read, and the relative one without its sign.
    const double cells[] = {0.0, t1[0], t2[0], delta[0], std::fabs(relative[0])};
    return source >= 1 && source <= 4 ? cells[source] : 0.0;
  }
  const int32_t measured[] = {1, 2, 3, 4, 5, 6, 9, 12, 28, 29};
  if (std::find(std::begin(measured), std::end(measured), type) == std::end(measured))
    return 0.0;
  // The action variant differs from the set difference here alone: types 1 to 3 have a value for a
  // single table of cells, but not for a combination of two measures.
  if (action && type <= 3 && (source < 1 || source > 4))
    return kNaN;
  switch (source) {
    case 1: return SDFourMeasure(type, t1);
    case 2: return SDFourMeasure(type, t2);
    // Measures the table of cell differences, which is not the difference of two measures. For 1,
    // 1, 0, 0 against 1, 1, 1, 1 the differences are 0, 0, 1, 1, so type 4 is undefined, whereas
    // source 6 gives |0.5 - 0.5| = 0.
    case 3: return SDFourMeasure(type, delta);
    case 4: return SDFourMeasure(type, relative);
    // Sources 5 to 8 combine the two measures; 0 and 9 match no case in SDCombine and come back as
    // NaN.
    default: return SDCombine(source, SDFourMeasure(type, t1), SDFourMeasure(type, t2));
  }
}

// The casts drop any fraction, so the cells passed in must be whole numbers for the table and the
// reference to agree.
CFTCetnost SDFourTable(const SDFourCells& t) {
  return CFTCetnost(static_cast<int32_t>(t[0]), static_cast<int32_t>(t[1]), static_cast<int32_t>(t[2]),
                    static_cast<int32_t>(t[3]));
}

TEST(SDFourFoldValueTest, EveryTypeAndSourceMatchesTheCells) {
  const SDFourCells pairs[][2] = {
      {{30, 10, 20, 40}, {5, 15, 45, 35}},
      {{80, 25, 46, 49}, {30, 25, 20, 25}}, // relative differences rounding half away from zero
      {{3, 1, 2, 4}, {0, 0, 7, 5}},         // second a+b = 0: PIM undefined there
      {{0, 0, 0, 0}, {2, 1, 1, 6}},         // empty first table: every relative cell 100
      {{1, 1, 0, 0}, {1, 1, 1, 1}},
  };
  // Types 7 and 30 have no measure and are listed to check the answer 0. In the same way the
  // sources 0 and 9 below lie just outside the known range.
  const int32_t types[] = {1, 2, 3, 4, 5, 6, 7, 9, 12, 20, 28, 29, 30};
  for (const auto& pair : pairs) {
    const CDFCetnost sd(SDFourTable(pair[0]), SDFourTable(pair[1]));
    const CAFCetnost ac(SDFourTable(pair[0]), SDFourTable(pair[1]));
    for (int32_t type : types) {
      for (int32_t source = 0; source <= 9; ++source) {
        SCOPED_TRACE(testing::Message() << "table " << pair[0][0] << " type " << type << " source " << source);
        ExpectValue(ComputeDFQuantifierValue(type, source, sd), SDFourReference(type, source, pair[0], pair[1], false));
        ExpectValue(ComputeAFQuantifierValue(type, source, ac), SDFourReference(type, source, pair[0], pair[1], true));
      }
    }
  }
}

// Literal expectations that do not go through SDFourReference, so an error shared by the reference
// and the tested code would still show. The columns sd and ac hold the results for the same cells
// read as a set difference and as an action pair.
TEST(SDFourFoldValueTest, CasesOfTheSetDifferenceAndActionRules) {
  const CDFCetnost halves(CFTCetnost(1, 1, 0, 0), CFTCetnost(1, 1, 1, 1)); // sums 2 and 4
  const CDFCetnost emptyFirst(CFTCetnost(), CFTCetnost(1, 1, 1, 1));
  const CDFCetnost noSecondRow(CFTCetnost(3, 1, 2, 4), CFTCetnost(0, 0, 7, 5));
  const struct {
    const CDFCetnost* pair;
    int32_t type;
    int32_t source;
    double sd;
    double ac;
  } cases[] = {
      {&halves, 1, 8, 2.0, kNaN},                                       // RatioValMax of 2 and 4
      {&emptyFirst, 1, 8, 0.0, kNaN},                                   // ... of 0 and 4
      {&halves, 1, 5, -2.0, kNaN},                                      // DiffVal
      {&halves, 1, 3, 2.0, 2.0},      {&noSecondRow, 4, 7, kNaN, kNaN}, // PIM undefined on the second table
      {&halves, 7, 1, 0.0, 0.0},                                        // no measure
      {&halves, 20, 5, 0.0, 0.0},     {&halves, 4, 9, kNaN, kNaN},      {&emptyFirst, 20, 4, 100.0, 100.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " source " << c.source);
    ExpectValue(ComputeDFQuantifierValue(c.type, c.source, *c.pair), c.sd);
    // The action pair is built from the set difference pair, so both calls work on identical
    // cells.
    ExpectValue(ComputeAFQuantifierValue(c.type, c.source, CAFCetnost(*c.pair)), c.ac);
  }
}

// ---- Bounds as the tables read them. ----

int32_t SDPercentBound(int32_t bound, int32_t size) {
  // A bound of zero or more is a plain index. A negative one is a percentage of the size, with the
  // sign as its mark.
  if (bound >= 0)
    return bound;
  // The fraction is dropped and the result cut to the last index: with size 3, -50 gives 1.5 and
  // so index 1, while -100 gives 3 and is cut to 2.
  return std::min(static_cast<int32_t>(-bound / 100.0 * size), size - 1);
}

// First and last index inside 0..size-1 (first > last when empty).
std::pair<int32_t, int32_t> SDClamp(int32_t first, int32_t last, int32_t size) {
  // The pair 0 and -1 makes a loop from first to last run zero times. A first index beyond the
  // size needs no check of its own: 3 in a size of 3 gives 3 and 2, which is empty as well.
  if (first < 0 || last < 0)
    return {0, -1};
  return {first, std::min(last, size - 1)};
}

// ---- K x L pairs. ----

using SDGrid = std::vector<std::vector<double>>;

double SDGridTotal(const SDGrid& g) {
  double total = 0.0;
  for (const auto& row : g)
    for (double v : row)
      total += v;
  return total;
}

// Applies the function to the cells at equal positions. The result takes its shape from g1, so g2
// must have at least as many rows and columns.
SDGrid SDGridOf(const SDGrid& g1, const SDGrid& g2, const std::function<double(double, double)>& cell) {
  SDGrid out = g1;
  for (size_t i = 0; i < g1.size(); ++i)
    for (size_t j = 0; j < g1[i].size(); ++j)
      out[i][j] = cell(g1[i][j], g2[i][j]);
  return out;
}

// Signed percentage points without rounding, and 1 in each cell when either grid sums to zero.
// Both points differ from SDFourRelative, which rounds and uses 100.
SDGrid SDGridRelative(const SDGrid& g1, const SDGrid& g2) {
  const double n1 = SDGridTotal(g1), n2 = SDGridTotal(g2);
  return SDGridOf(g1, g2, [&](double x, double y) { return n1 == 0.0 || n2 == 0.0 ? 1.0 : (x / n1 - y / n2) * 100.0; });
}

// The cells' values by source type for the frequency aggregates.
SDGrid SDGridSource(int32_t source, const SDGrid& g1, const SDGrid& g2) {
  switch (source) {
    case 1: return g1;
    case 2: return g2;
    case 3: return SDGridOf(g1, g2, [](double x, double y) { return std::fabs(x - y); });
    // The aggregates work on the size of the relative difference, so the sign is dropped here. The
    // measures call SDGridRelative themselves because they need it signed.
    case 4: {
      SDGrid relative = SDGridRelative(g1, g2);
      return SDGridOf(relative, relative, [](double x, double) { return std::fabs(x); });
    }
    case 7: return SDGridOf(g1, g2, [](double x, double y) { return DoublesEqual(y, 0.0) ? 0.0 : x / y; });
    // Sources with no cell values of their own, such as 5 or 9, yield a grid of zeros, so the
    // aggregates over them come out of zeros rather than NaN.
    default: return SDGridOf(g1, g2, [](double, double) { return 0.0; });
  }
}

CKLCetnost SDKLTable(const SDGrid& g) {
  CKLCetnost table(static_cast<int32_t>(g.size()), static_cast<int32_t>(g[0].size()));
  for (size_t i = 0; i < g.size(); ++i)
    for (size_t j = 0; j < g[i].size(); ++j)
      table.SetCellValue(static_cast<int32_t>(i), static_cast<int32_t>(j), g[i][j]);
  return table;
}

// The starting values are also the answer for a range without cells: minimum -1, maximum 0, sum 0.
// A maximum starting at 0 is enough because the values aggregated here are not negative.
struct SDCells {
  double sum = 0.0;
  double min = -1.0;
  double max = 0.0;
  int32_t count = 0;
};

SDCells SDGridCells(const SDGrid& values, int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) {
  const int32_t k = static_cast<int32_t>(values.size()), l = static_cast<int32_t>(values[0].size());
  // Bounds are read as percentages only if both end bounds are negative. On the 3 x 4 grid,
  // -30,-20 to -70,-60 becomes rows 0 to 2 and columns 0 to 2.
  if (toRow < 0 && toCol < 0) {
    fromRow = SDPercentBound(fromRow, k), toRow = SDPercentBound(toRow, k);
    fromCol = SDPercentBound(fromCol, l), toCol = SDPercentBound(toCol, l);
  }
  const auto rows = SDClamp(fromRow, toRow, k);
  const auto cols = fromRow < 0 || toRow < 0 ? std::pair{0, -1} : SDClamp(fromCol, toCol, l);
  SDCells cells;
  for (int32_t i = rows.first; i <= rows.second; ++i) {
    for (int32_t j = cols.first; j <= cols.second; ++j) {
      const double v = values[i][j];
      cells.sum += v;
      // The first cell has to replace the starting -1; otherwise no frequency could ever be
      // smaller than it.
      cells.min = cells.count == 0 ? v : std::min(cells.min, v);
      cells.max = std::max(cells.max, v);
      ++cells.count;
    }
  }
  return cells;
}

// Types 1, 4, 5 and 6 aggregate the cells of the range and are scaled by the normaliser. The
// remaining types are measures, which ignore the value type and are combined over the two tables
// by the source.
double SDKLReference(const DKQuantifierParams& p, const SDGrid& g1, const SDGrid& g2) {
  const SDGrid values = SDGridSource(p.sourceTypeID, g1, g2);
  const SDCells whole =
      SDGridCells(values, 0, 0, static_cast<int32_t>(g1.size()) - 1, static_cast<int32_t>(g1[0].size()) - 1);
  // Scales to a percentage of the whole grid's sum, of the row count or of the whole grid's
  // maximum, even when the range is smaller. The first test grid sums to 47, so a range sum of 28
  // with value type 1 gives 28 / 0.47, about 59.6. A zero normaliser is kept, and the division
  // then yields infinity or NaN.
  const double normaliser = p.valueTypeID == 1   ? whole.sum / 100.0
                            : p.valueTypeID == 2 ? p.rows / 100.0
                            : p.valueTypeID == 3 ? whole.max / 100.0
                                                 : 1.0;
  const SDCells range = SDGridCells(values, p.fromRow, p.fromCol, p.toRow, p.toCol);
  switch (p.typeID) {
    case 1: return range.sum / normaliser;
    case 4: return range.min / normaliser;
    case 5: return range.max / normaliser;
    // An empty range counts as one cell, so its average is 0 rather than 0 divided by 0.
    case 6: return range.sum / std::max(range.count, 1) / normaliser;
    default: break;
  }
  // The measures: the kernel's measure of one table, combined by the source type.
  int32_t fromRow = p.fromRow, fromCol = p.fromCol, toRow = p.toRow, toCol = p.toCol;
  // The measures are given resolved indexes, by the same rule as in SDGridCells. This must come
  // before the calls of the lambda below, which copies the bounds at the moment it is called.
  if (toRow < 0 && toCol < 0) {
    const int32_t k = static_cast<int32_t>(g1.size()), l = static_cast<int32_t>(g1[0].size());
    fromRow = SDPercentBound(fromRow, k), toRow = SDPercentBound(toRow, k);
    fromCol = SDPercentBound(fromCol, l), toCol = SDPercentBound(toCol, l);
  }
  std::function<double(const CKLCetnost&)> measure;
  // Turns a range method of the table into a function of the table alone, so that one source
  // switch can serve all the measures.
  auto in = [&](double (CKLCetnost::*m)(int32_t, int32_t, int32_t, int32_t) const) {
    return [=](const CKLCetnost& t) { return (t.*m)(fromRow, fromCol, toRow, toCol); };
  };
  switch (p.typeID) {
    case 8: measure = in(&CKLCetnost::ChiSqInRange); break;
    case 9: measure = in(&CKLCetnost::FncSInRange); break;
    case 11: measure = in(&CKLCetnost::CondEntropyInRange); break;
    case 12: measure = in(&CKLCetnost::InfoDependenceInRange); break;
    case 13: measure = in(&CKLCetnost::MutualInfoInRange); break;
    // This method takes an additional flag, so its signature does not fit the adapter above.
    case 14:
      measure = [&](const CKLCetnost& t) { return t.TauBInRange(fromRow, fromCol, toRow, toCol, p.kendallAbsolute); };
      break;
    case 15: measure = in(&CKLCetnost::AsymInfoCoefInRange); break;
    case 16: measure = in(&CKLCetnost::CramerVInRange); break;
    default: return 0.0;
  }
  switch (p.sourceTypeID) {
    case 1: return measure(SDKLTable(g1));
    case 2: return measure(SDKLTable(g2));
    case 3: return measure(SDKLTable(SDGridSource(3, g1, g2)));
    case 4: return measure(SDKLTable(SDGridRelative(g1, g2)));
    // Both tables are measured over the same range before being combined. Unknown sources end as
    // NaN here, in contrast to the aggregates.
    default: return SDCombine(p.sourceTypeID, measure(SDKLTable(g1)), measure(SDKLTable(g2)), p.typeID == 14);
  }
}

CDKCetnost SDKLPair(const SDGrid& g1, const SDGrid& g2) {
  CDKCetnost pair;
  pair.SetSize(static_cast<int32_t>(g1.size()), static_cast<int32_t>(g1[0].size()));
  pair.First() = SDKLTable(g1);
  pair.Second() = SDKLTable(g2);
  return pair;
}

// Crosses all types, sources, value types and ranges, including type and source numbers without a
// meaning. The all-zero second grid brings in zero divisors, undefined measures and the fixed
// relative difference of 1.
TEST(SDKLValueTest, EveryTypeSourceValueTypeAndRangeMatchesTheCells) {
  const SDGrid first = {{5, 0, 3, 7}, {2, 9, 1, 4}, {6, 2, 8, 0}};
  const SDGrid second = {{1, 4, 3, 0}, {7, 2, 2, 5}, {0, 6, 1, 9}};
  const SDGrid empty = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
  // The ranges cover the whole grid, an inner block, an end beyond the grid, a start after its
  // end, and percentages for the end alone or for both corners.
  const int32_t ranges[][4] = {{0, 0, -100, -100}, {1, 0, 2, 2},      {0, 1, 5, 9},
                               {2, 3, 1, 1},       {0, 0, -50, -100}, {-30, -20, -70, -60}};
  for (const SDGrid* second2 : {&second, &empty}) {
    const CDKCetnost pair = SDKLPair(first, *second2);
    for (int32_t type = 1; type <= 17; ++type) {
      for (int32_t source = 0; source <= 9; ++source) {
        for (int32_t valueType = 1; valueType <= 4; ++valueType) {
          for (const auto& r : ranges) {
            // The flag for type 14 alternates with the source, so both of its settings are
            // exercised without another loop.
            DKQuantifierParams p{type, source, valueType, r[0], r[1], r[2], r[3], (type + source) % 2 == 0, 200};
            SCOPED_TRACE(testing::Message() << "type " << type << " source " << source << " value type " << valueType
                                            << " range " << r[0] << "," << r[1] << ".." << r[2] << "," << r[3]);
            ExpectValue(ComputeDKQuantifierValue(p, pair), SDKLReference(p, first, *second2));
          }
        }
      }
    }
  }
}

TEST(SDKLValueTest, CasesOfTheRangesAndTheNormaliser) {
  const CDKCetnost pair = SDKLPair({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  // Fixes the source to the first table and the row count to 0, which is why value type 2 below
  // has a zero normaliser.
  auto value = [&](int32_t type, int32_t valueType, std::array<int32_t, 4> r) {
    return ComputeDKQuantifierValue({type, 1, valueType, r[0], r[1], r[2], r[3], false, 0}, pair);
  };
  // Rows 1 and 2 in full hold 4 to 9, which sum to 39 over six cells.
  EXPECT_DOUBLE_EQ(value(6, 4, {1, 0, 2, 2}), 39.0 / 6);
  EXPECT_DOUBLE_EQ(value(4, 4, {3, 3, 5, 5}), -1.0); // no cell
  EXPECT_DOUBLE_EQ(value(5, 4, {3, 3, 5, 5}), 0.0);
  EXPECT_DOUBLE_EQ(value(1, 4, {1, 1, 7, 7}), 28.0);        // cut to the table
  EXPECT_TRUE(std::isinf(value(1, 2, {0, 0, -100, -100}))); // no rows: the normaliser stays 0
  for (int32_t type : {2, 3, 7, 10, 99})
    EXPECT_EQ(value(type, 4, {0, 0, -100, -100}), 0.0) << type;
  // Plain bounds are printed counting from 1, percentages without their sign. A percentage needs
  // both end bounds negative, so in the last case -100 is treated as a plain index and printed as
  // -99.
  const struct {
    std::array<int32_t, 4> range;
    const char* text;
  } texts[] = {{{0, 1, 2, 3}, "1:2..3:4"},
               {{0, 0, -50, -100}, "0:0..50:100 %"},
               {{0, 0, -100, -100}, "all"},
               {{0, 0, 2, -100}, "1:1..3:-99"}};
  for (const auto& t : texts)
    EXPECT_EQ(SDTableRangeText(t.range[0], t.range[1], t.range[2], t.range[3]), t.text);
}

// ---- Histogram pairs. ----

using SDBins = std::vector<double>;

// Supplies the numeric values of the categories to the histogram measures. Its category count also
// sets the number of possible steps for step count type 3. The index is not checked, so it must
// lie below that count.
class SDCardinals : public CategoryNumericValues {
public:
  explicit SDCardinals(std::vector<double> values) : m_values(std::move(values)) {}
  int32_t GetCategoryCount() const override { return static_cast<int32_t>(m_values.size()); }
  bool HasNumericCategories() const override { return true; }
  double GetCategoryNumericValue(int32_t index) const override { return m_values[index]; }

private:
  std::vector<double> m_values;
};

SDBins SDBinsOf(const SDBins& h1, const SDBins& h2, const std::function<double(double, double)>& cell) {
  SDBins out(h1.size());
  for (size_t i = 0; i < h1.size(); ++i)
    out[i] = cell(h1[i], h2[i]);
  return out;
}

double SDBinsTotal(const SDBins& h) {
  double total = 0.0;
  for (double v : h)
    total += v;
  return total;
}

SDBins SDBinsRelative(const SDBins& h1, const SDBins& h2) {
  const double n1 = SDBinsTotal(h1), n2 = SDBinsTotal(h2);
  return SDBinsOf(h1, h2, [&](double x, double y) { return n1 == 0.0 || n2 == 0.0 ? 1.0 : (x / n1 - y / n2) * 100.0; });
}

// Treats a histogram as a grid with one row, so the source rules are shared with the K x L
// reference and cannot drift apart.
SDBins SDBinsSource(int32_t source, const SDBins& h1, const SDBins& h2) {
  SDGrid g1{h1}, g2{h2};
  return SDGridSource(source, g1, g2)[0];
}

CCFCetnost SDHistogram(const SDBins& h) {
  CCFCetnost histogram(static_cast<int32_t>(h.size()));
  for (size_t i = 0; i < h.size(); ++i)
    histogram.SetValueAt(static_cast<int32_t>(i), h[i]);
  return histogram;
}

// The steps over the series of source values, compared exactly but for the
// relative step down.
int32_t SDSeriesSteps(const SDBins& v, std::pair<int32_t, int32_t> range, int32_t type, bool relative, double step,
                      bool consecutive) {
  // Compares each value with its left neighbour inside the range. The series 1, 2, 3, 1, 2 with an
  // absolute step of 1 rises three times, with a longest run of two.
  int32_t count = 0, run = 0, longest = 0;
  // Starting one past the first index keeps the left neighbour inside the range; a range of one
  // column has no pair and counts 0.
  for (int32_t i = range.first + 1; i <= range.second; ++i) {
    bool is = false;
    if (type == 17)
      is = relative ? v[i - 1] != 0.0 && step / 100.0 < v[i] / v[i - 1] - 1.0 : v[i - 1] + step <= v[i];
    else
      is = relative ? !DoublesEqual(v[i - 1], 0.0) && CompareDoubles(1.0 - v[i] / v[i - 1], step) >= 0
                    : v[i - 1] - step >= v[i];
    run = is ? run + 1 : 0;
    count += is ? 1 : 0;
    longest = std::max(longest, run);
  }
  // The consecutive flag changes the result for relative steps down alone. In the other cases the
  // plain count is returned even when the flag is set.
  return relative && type == 18 && consecutive ? longest : count;
}

// The sign of the end bound alone decides whether both are percentages. With six columns, -20 and
// -80 give 1.2 and 4.8, so columns 1 to 4.
std::pair<int32_t, int32_t> SDBinsRange(int32_t from, int32_t to, int32_t k) {
  if (to < 0)
    from = SDPercentBound(from, k), to = SDPercentBound(to, k);
  return SDClamp(from, to, k);
}

double SDCFReference(const DCQuantifierParams& p, const SDBins& h1, const SDBins& h2, const SDCardinals& attribute) {
  const int32_t k = static_cast<int32_t>(h1.size());
  const SDBins values = SDBinsSource(p.sourceTypeID, h1, h2);
  const SDCells whole = SDGridCells({values}, 0, 0, 0, k - 1);
  double normaliser = p.valueTypeID == 1   ? whole.sum / 100.0
                      : p.valueTypeID == 2 ? p.rows / 100.0
                      : p.valueTypeID == 3 ? whole.max / 100.0
                                           : 1.0;
  // Unlike in the K x L reference, a zero normaliser is replaced by 1, so the unscaled value is
  // returned instead of infinity or NaN.
  normaliser = DoublesEqual(normaliser, 0.0) ? 1.0 : normaliser;
  const auto range = SDBinsRange(p.fromCol, p.toCol, k);
  // The row bounds are given as 0 and 0 so that an empty range, whose last column is -1, is not
  // taken for a percentage again.
  const SDCells cells = SDGridCells({values}, 0, range.first, 0, range.second);
  // A range with its start after its end, such as 3 to 1, would give -1, so the size is held at 0.
  const int32_t size = std::max(0, range.second - range.first + 1);
  switch (p.typeID) {
    case 1: return cells.sum / normaliser;
    case 2: return cells.min / normaliser;
    case 3: return cells.max / normaliser;
    case 4: return cells.sum / std::max(size, 1) / normaliser;
    case 17:
    case 18: {
      const double maxFrequency =
          std::max(*std::max_element(h1.begin(), h1.end()), *std::max_element(h2.begin(), h2.end()));
      // Indexed by the step size type, with slot 0 as the fallback for unknown types. Types 3, 4
      // and 5 take the step as a percentage of the rows, of the whole series' sum and of the
      // largest frequency in either histogram: 200 rows and a step size of 3 give a step of 6.
      const double steps[] = {p.valuePar,
                              p.stepSize,
                              p.stepSize / 100.0,
                              p.rows * p.stepSize / 100.0,
                              whole.sum * p.stepSize / 100.0,
                              maxFrequency * p.stepSize / 100.0};
      const double step = std::max(0.0, steps[p.stepSizeTypeID >= 1 && p.stepSizeTypeID <= 5 ? p.stepSizeTypeID : 0]);
      const bool relative = p.stepSizeTypeID == 2;
      double count = 0.0;
      // For a single histogram the count comes from the histogram class, which is handed the
      // unresolved bounds. The difference and ratio series are counted here over the resolved
      // range, and the other sources keep a count of 0.
      if (p.sourceTypeID == 1 || p.sourceTypeID == 2) {
        const CCFCetnost h = SDHistogram(p.sourceTypeID == 1 ? h1 : h2);
        auto counter = p.typeID == 17 ? (relative ? &CCFCetnost::StepsUpRelative : &CCFCetnost::StepsUp)
                                      : (relative ? &CCFCetnost::StepsDownRelative : &CCFCetnost::StepsDown);
        count = (h.*counter)(p.fromCol, p.toCol, step, p.stepsConsecutive);
      } else if (p.sourceTypeID == 3 || p.sourceTypeID == 4 || p.sourceTypeID == 7) {
        count = SDSeriesSteps(values, range, p.typeID, relative, step, p.stepsConsecutive);
      }
      double value = count;
      // Expresses the count as a percentage of the possible steps, one fewer than the columns: of
      // the range for type 2, of the whole attribute for type 3. Two steps over six categories
      // give 2/5, or 40. A range of one column divides 0 by 0.
      if (p.stepCountTypeID == 2)
        value = count / (size - 1.0) * 100.0;
      else if (p.stepCountTypeID == 3)
        value = count / (attribute.GetCategoryCount() - 1.0) * 100.0;
      // NaN is not less than zero, so the undefined result of a one-column range passes through
      // this limit unchanged.
      return value < 0.0 ? 0.0 : value;
    }
    default: break;
  }
  std::function<double(const CCFCetnost&)> measure;
  // These measures describe the whole histogram: neither the range nor the normaliser enters.
  // Types 8 to 10 need the frequencies alone, 11 to 16 also the numeric values of the categories.
  switch (p.typeID) {
    case 8: measure = [](const CCFCetnost& h) { return h.VariationRatio(); }; break;
    case 9: measure = [](const CCFCetnost& h) { return h.NominalVariation(); }; break;
    case 10: measure = [](const CCFCetnost& h) { return h.OrdinalVariation(); }; break;
    case 11: measure = [&](const CCFCetnost& h) { return h.CardinalAverage(&attribute); }; break;
    case 12: measure = [&](const CCFCetnost& h) { return h.GeometricAverage(&attribute); }; break;
    case 13: measure = [&](const CCFCetnost& h) { return h.CardinalVariance(&attribute); }; break;
    case 14: measure = [&](const CCFCetnost& h) { return h.CardinalStdDev(&attribute); }; break;
    case 15: measure = [&](const CCFCetnost& h) { return h.CardinalSkewness(&attribute); }; break;
    case 16: measure = [&](const CCFCetnost& h) { return h.CardinalAsymmetry(&attribute); }; break;
    default: return 0.0;
  }
  switch (p.sourceTypeID) {
    case 1: return measure(SDHistogram(h1));
    case 2: return measure(SDHistogram(h2));
    case 3: return measure(SDHistogram(SDBinsSource(3, h1, h2)));
    case 4: return measure(SDHistogram(SDBinsRelative(h1, h2)));
    default: return SDCombine(p.sourceTypeID, measure(SDHistogram(h1)), measure(SDHistogram(h2)));
  }
}

CDCCetnost SDCFPair(const SDBins& h1, const SDBins& h2) {
  CDCCetnost pair;
  pair.SetSize(static_cast<int32_t>(h1.size()));
  for (size_t i = 0; i < h1.size(); ++i) {
    pair.First().SetValueAt(static_cast<int32_t>(i), h1[i]);
    pair.Second().SetValueAt(static_cast<int32_t>(i), h2[i]);
  }
  return pair;
}

TEST(SDCFValueTest, EveryTypeSourceValueTypeRangeAndStepMatchesTheHistograms) {
  const SDBins first = {4, 9, 2, 7, 7, 1};
  const SDBins seconds[] = {{2, 3, 5, 5, 0, 8}, {0, 0, 0, 0, 0, 0}};
  const SDCardinals attribute({1.5, 2, 4, 8, 9, 12});
  // Besides the full range these include an end past the last column, a start after its end,
  // percentages, and a single column, for which a relative step count can be undefined.
  const int32_t ranges[][2] = {{0, -100}, {1, 3}, {2, 9}, {3, 1}, {0, -50}, {-20, -80}, {4, 4}};
  for (const SDBins& second : seconds) {
    const CDCCetnost pair = SDCFPair(first, second);
    for (int32_t type = 1; type <= 19; ++type) {
      for (int32_t source = 0; source <= 9; ++source) {
        for (const auto& r : ranges) {
          for (int32_t option = 1; option <= 5; ++option) {
            // The value type, step size type and step count type walk along with the option.
            DCQuantifierParams p{type,   source,          option % 5,    r[0], r[1], (option % 3) + 1,
                                 option, option % 2 == 0, option * 0.75, 2.0,  200};
            SCOPED_TRACE(testing::Message() << "type " << type << " source " << source << " option " << option
                                            << " range " << r[0] << ".." << r[1]);
            ExpectValue(ComputeDCQuantifierValue(p, pair, &attribute), SDCFReference(p, first, second, attribute));
          }
        }
      }
    }
  }
}

TEST(SDCFValueTest, StepCountsOfThePairAndTheRangeTexts) {
  // The series of absolute differences: 1, 2, 3, 1, 2 and 4, 2, 1, 2, 1.
  const CDCCetnost up = SDCFPair({1, 2, 3, 1, 2}, {0, 0, 0, 0, 0});
  // The second histogram is all zeros, so the absolute differences equal the first histogram and
  // the expected counts can be read off it.
  const CDCCetnost down = SDCFPair({4, 2, 1, 2, 1}, {0, 0, 0, 0, 0});
  const PairSourceType absolute = SDQuantifierSourceType::DiffAbs;
  for (bool consecutive : {false, true}) {
    // The rises 1 to 2, 2 to 3 and 1 to 2 make three. An absolute step ignores the consecutive
    // flag, so both passes expect the same number.
    EXPECT_EQ(up.StepsUp(absolute, 0, -100, 1.0, consecutive), 3);
    EXPECT_EQ(up.StepsUp(absolute, 2, 2, 0.0, consecutive), 0);
  }
  // Each fall in 4, 2, 1, 2, 1 is exactly a half, so it counts only because the threshold is
  // inclusive. There are three falls, and the rise from 1 to 2 limits the longest run to two.
  EXPECT_EQ(down.StepsDownRelative(absolute, 0, -100, 0.5, false), 3);
  EXPECT_EQ(down.StepsDownRelative(absolute, 0, -100, 0.5, true), 2);
  // This source has no series of column values to step through, so the count is 0 although the
  // first histogram does fall.
  EXPECT_EQ(down.StepsDown(SDQuantifierSourceType::ValDiff, 0, -100, 0.5, false), 0);
  // A relative step count over one category divides 0 by 0.
  DCQuantifierParams p;
  p.typeID = kDCTypeStepsUp;
  p.stepCountTypeID = kDCStepCountRelRange;
  p.fromCol = 2;
  p.toCol = 2;
  // The attribute may be null here because the steps are related to the range, not to the number
  // of categories.
  EXPECT_TRUE(std::isnan(ComputeDCQuantifierValue(p, up, nullptr)));
  const struct {
    int32_t from;
    int32_t to;
    const char* text;
  } texts[] = {{0, -100, "all"}, {-10, -40, "10..40 %"}, {1, 3, "2..4"}};
  for (const auto& t : texts)
    EXPECT_EQ(ColumnRangeText(t.from, t.to), t.text);
}

// The first flag selects the sentence on how the second set is formed, and the optional one the
// sentence on disjunction. Without a value that line is left out, while the heading and the
// closing empty line remain.
TEST(SDReportTest, TaskParametersFollowTheConstructionAndTheDisjunction) {
  const std::string joined =
      "\tThe second set is treated as a subset specification to the first set (i.e. Set1 versus Set1 & Set2)";
  const std::string compared = "\tThe comparison of the first set versus the second set";
  const std::string strict = "\tSets must differ in all rows (i.e. not overlapping sets)";
  const std::string overlapping =
      "\tSets must differ in at least one row (i.e. partially overlapping sets are allowed)";
  const struct {
    bool joinedSet;
    std::optional<bool> strictDisjunction;
    std::vector<std::string> lines;
  } cases[] = {
      {true, true, {"Task parameters", joined, strict, ""}},
      {false, false, {"Task parameters", compared, overlapping, ""}},
      {false, std::nullopt, {"Task parameters", compared, ""}},
  };
  for (const auto& c : cases) {
    // A new report for each case keeps the compared lines free of those written by the case
    // before.
    COutputASCII report(1000);
    WriteSetDifferenceParameters(report, c.joinedSet, c.strictDisjunction);
    EXPECT_EQ(report.GetLines(), c.lines);
  }
  // A lookup that finds no line is expected to answer an empty string rather than fail; a negative
  // line index is among the cases.
  EXPECT_EQ(LoadResourceStringLine(30368, 2), "");
  EXPECT_EQ(LoadResourceStringLine(30368, -1), "");
  EXPECT_EQ(LoadResourceStringLine(1, 0), "");
}

} // namespace
} // namespace zelkor
