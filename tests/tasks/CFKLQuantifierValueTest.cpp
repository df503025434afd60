// The value of every CF and K x L quantifier type against references counted
// straight from the rows: transforms, normalisers, index and percentage
// ranges (clamped at the edges), steps and the three pattern sources.
#include "tasks/CFQuantifierValue.h"
#include "tasks/KLQuantifierValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/cards/CKartaVlastnostiBit.h"

#include "support/ValueChecks.h"

namespace zelkor {
namespace {

using test::kNaN;
using Values = std::vector<double>;

using test::ExpectValue;

// An attribute over a column of category indices, with dense cards and the
// category numbers 1, 2, 3... as cardinal values.
class ColumnAttribute : public CategoryNumericValues {
public:
  // Gives every category a card as long as the column, with a bit set for each row that holds its
  // index: column {0, 1, 0} gives category 0 the rows 0 and 2. An empty column still gives the
  // full number of categories, which is enough where just their numbers are read.
  ColumnAttribute(const std::vector<int32_t>& column, int32_t categories, bool ready = true) : m_ready(ready) {
    for (int32_t i = 0; i < categories; ++i) {
      auto card = std::make_unique<CKartaVlastnostiBit>(static_cast<int32_t>(column.size()), false);
      for (size_t row = 0; row < column.size(); ++row)
        if (column[row] == i)
          card->Set(static_cast<int32_t>(row));
      m_cards.push_back(std::move(card));
    }
  }
  int32_t GetCategoryCount() const override { return static_cast<int32_t>(m_cards.size()); }
  bool HasNumericCategories() const override { return true; }
  double GetCategoryNumericValue(int32_t index) const override { return index + 1.0; }
  // Answers from the flag, not from m_cards, which are filled either way. The pattern tests pass
  // ready = false to reach the zero pattern.
  bool HasCategoryCards() const { return m_ready; }
  const CKartaVlastnosti* GetCategoryCard(int32_t index) const { return m_cards[index].get(); }

private:
  std::vector<std::unique_ptr<CKartaVlastnosti>> m_cards;
  bool m_ready;
};

// Rows per category and how many of them lie in the condition: the column
// lists each category's rows in turn, the first `inCondition` of them first.
struct Matrix {
  std::vector<int32_t> column;
  std::vector<bool> condition;
};

// Both lists go by category index, and the second must be at least as long as the first. {10, 20}
// with {4, 10} puts category 0 on rows 0-9, with rows 0-3 in the condition, and category 1 on rows
// 10-29, with rows 10-19 in it.
Matrix MakeMatrix(const std::vector<int32_t>& rowsPerCategory, const std::vector<int32_t>& inCondition) {
  Matrix m;
  for (size_t i = 0; i < rowsPerCategory.size(); ++i)
    for (int32_t r = 0; r < rowsPerCategory[i]; ++r) {
      m.column.push_back(static_cast<int32_t>(i));
      m.condition.push_back(r < inCondition[i]);
    }
  return m;
}

// ---- CF reference ---------------------------------------------------------

struct RefRange {
  // The default 0..-1 is the empty range, over which a loop from first to last does nothing.
  int32_t first = 0;
  int32_t last = -1;
  bool Empty() const { return first > last; }
};

// A negative bound is a percentage of k, cut down to a whole index and held at the last category:
// -20 of 10 gives 2, -60 of 7 gives 4 (from 4.2), and -100 of 7 gives 7, held at 6.
int32_t PercentBound(int32_t v, int32_t k) {
  if (v >= 0)
    return v;
  return std::min(static_cast<int32_t>(-v / 100.0 * k), k - 1);
}

// The sign of the upper bound alone decides whether the pair is read as percentages. So 0..-100
// over 7 becomes 0..6, while -5..3 keeps its negative start and is empty. An upper bound past the
// end is clamped, 5..20 to 5..6.
RefRange CFRange(int32_t from, int32_t to, int32_t k) {
  if (to < 0) {
    from = PercentBound(from, k);
    to = PercentBound(to, k);
  }
  RefRange r{from, std::min(to, k - 1)};
  return from < 0 || r.Empty() ? RefRange{} : r;
}

double Sum(const Values& v) {
  double s = 0;
  for (double x : v)
    s += x;
  return s;
}

Values Percent(const Values& v, double total) {
  Values out(v.size(), 0.0);
  for (size_t i = 0; i < v.size(); ++i)
    out[i] = total > 0 ? v[i] * 100 / total : 0.0;
  return out;
}

struct CFWorld {
  Values h;            // on the condition
  Values categoryRows; // over the whole matrix
  int32_t rows = 0;
};

// Serves the histogram and the pattern alike. In the counts 4, 10, 2, 0, 12, 3, 5 the first
// becomes 400 / 36 = 11.1 percent of the condition, or 400 / 10 = 40 percent of its category. An
// empty category reads as 0, and other types leave the values alone.
Values CFTransform(int32_t type, const Values& h, const CFWorld& w) {
  // The total is cut to a whole number. Counts lose nothing by it, but a pattern already turned
  // into percentages may sum to 99.9999 and is then divided by 99.
  if (type == kCFHistogramRelCondition)
    return Percent(h, static_cast<int32_t>(Sum(h)));
  if (type != kCFHistogramRelCategory)
    return h;
  Values out(h.size(), 0.0);
  for (size_t i = 0; i < h.size(); ++i)
    out[i] = w.categoryRows[i] > 0 ? h[i] * 100 / w.categoryRows[i] : 0.0;
  return out;
}

// Compares neighbours, so n categories have room for n - 1 steps; the 1e-9 lets a step of exactly
// d count despite rounding. In 2, 6, 7, 3, 3, 9, 1 with an absolute d of 1 the upward steps are
// 2-6, 6-7 and 3-9, so the count is 3 and the longest run 2.
double CountSteps(const Values& h, RefRange r, double d, bool up, bool relative, bool longest) {
  int32_t count = 0, run = 0, best = 0;
  for (int32_t i = r.first + 1; i <= r.last; ++i) {
    const double a = h[i - 1], b = h[i];
    // A relative step from 0 has no ratio, so it stays false and ends the run.
    bool step = false;
    if (!relative)
      step = up ? b >= a + d - 1e-9 : b <= a - d + 1e-9;
    else if (a != 0)
      step = up ? b / a - 1 >= d / 100 - 1e-9 : 1 - b / a >= d - 1e-9;
    run = step ? run + 1 : 0;
    count += step;
    best = std::max(best, run);
  }
  return longest ? best : count;
}

// Types 1 to 4, the steps (17, 18) and the pattern differences (21 to 23) look at the range; the
// other measures take the whole transformed histogram. Types 9, 10 and 12 to 16 ask the kernel
// itself, so for them the comparison checks the choice of measure and its input, not the formula.
double CFReference(const CFQuantifierParams& p, const CFWorld& w, const Values& rawPattern) {
  const Values h = CFTransform(p.histogramValueTypeID, w.h, w);
  const int32_t k = static_cast<int32_t>(h.size());
  const RefRange r = CFRange(p.fromCol, p.toCol, k);
  double largest = 0;
  for (double v : h)
    largest = std::max(largest, v);
  // Dividing by a hundredth of the total, the rows or the largest value gives a percentage: 28 out
  // of 28 is 28 / 0.28 = 100. A zero x is replaced by 1 below, so an empty histogram gives 0
  // rather than NaN.
  double x = p.valueTypeID == 1 ? Sum(h) / 100 : p.valueTypeID == 2 ? p.rows / 100.0 : p.valueTypeID == 3 ? largest / 100 : 1;
  if (x == 0)
    x = 1;
  // The minimum starts from a value inside the range, because from 0 it could never rise. The
  // maximum can start at 0, as counts are not negative.
  double sum = 0, lo = r.Empty() ? 0 : h[r.first], hi = 0;
  for (int32_t i = r.first; i <= r.last; ++i) {
    sum += h[i];
    lo = std::min(lo, h[i]);
    hi = std::max(hi, h[i]);
  }
  const int32_t size = r.Empty() ? 0 : r.last - r.first + 1;
  const CCFCetnost kernel(h);
  ColumnAttribute numbers({}, k);
  switch (p.typeID) {
    case 1: return sum / x;
    case 2: return lo / x;
    case 3: return hi / x;
    case 4: return size == 0 ? 0 : sum / size / x;
    case 8: return Sum(h) == 0 ? 0 : 1 - largest / Sum(h);
    case 9: return kernel.NominalVariation();
    case 10: return kernel.OrdinalVariation();
    // The mean category number weighted by the counts: 1 to 7 in seven categories gives 140 / 28 =
    // 5.
    case 11: {
      double m = 0;
      for (int32_t i = 0; i < k; ++i)
        m += h[i] * (i + 1);
      return Sum(h) == 0 ? 0 : m / Sum(h);
    }
    case 12: return kernel.GeometricAverage(&numbers);
    case 13: return kernel.CardinalVariance(&numbers);
    case 14: return kernel.CardinalStdDev(&numbers);
    case 15: return kernel.CardinalSkewness(&numbers);
    case 16: return kernel.CardinalAsymmetry(&numbers);
    case 17:
    case 18: {
      // The size is taken as given, as a hundredth, or as a percentage of the rows, the sum or the
      // largest value; another size type takes valuePar. With 70 rows, sum 31 and largest 9, a
      // size of 4 means 4, 0.04, 2.8, 1.24 and 0.36 in turn. A negative size counts as 0.
      const double d = std::max(0.0, p.stepSizeTypeID == 1   ? p.stepSize
                                     : p.stepSizeTypeID == 2 ? p.stepSize / 100
                                     : p.stepSizeTypeID == 3 ? p.rows * p.stepSize / 100
                                     : p.stepSizeTypeID == 4 ? Sum(h) * p.stepSize / 100
                                     : p.stepSizeTypeID == 5 ? largest * p.stepSize / 100
                                                             : p.valuePar);
      const double c = CountSteps(h, r, d, p.typeID == 17, p.stepSizeTypeID == 2, p.stepsConsecutive);
      double value = c;
      // Gives the steps as a percentage of those the range, or the whole histogram, has room for:
      // 3 steps over 7 categories are 50. One category has room for none, so 0 / 0 gives NaN,
      // which passes the last test because NaN < 0 is false.
      if (p.stepCountTypeID == 2)
        value = size == 0 ? 0 : c / (size - 1) * 100;
      else if (p.stepCountTypeID == 3)
        value = c / (k - 1) * 100;
      return value < 0 ? 0 : value;
    }
    case 19:
    case 20: {
      double running = 0;
      // The first category, counted from 1, whose running sum reaches half the total. For 4, 10,
      // 2, 0, 12, 3, 5 the half is 18 and the sums 4, 14, 16, 16, 28 stop at category 5; type 20
      // then gives 4 / 7. An empty histogram stops at category 1.
      int32_t median = k;
      for (int32_t i = 0; i < k; ++i) {
        running += h[i];
        if (running >= Sum(h) / 2 - 1e-9) {
          median = i + 1;
          break;
        }
      }
      return p.typeID == 19 ? median : (median - 1.0) / k;
    }
    case 21:
    case 22:
    case 23: {
      // Normalising divides by the pattern's own sum and comes first; the transform of the
      // histogram follows, so that both are on one scale when compared.
      Values pattern = rawPattern;
      if (p.patternNormalize)
        pattern = Percent(pattern, static_cast<int32_t>(Sum(pattern)));
      pattern = CFTransform(p.histogramValueTypeID, pattern, w);
      // Checked before the range is used, so a pattern of another size is undefined even for an
      // empty range.
      if (pattern.size() != h.size())
        return kNaN;
      double s = 0, dl = r.Empty() ? 0 : std::fabs(h[r.first] - pattern[r.first]), dh = 0;
      for (int32_t i = r.first; i <= r.last; ++i) {
        const double diff = std::fabs(h[i] - pattern[i]);
        s += diff;
        dl = std::min(dl, diff);
        dh = std::max(dh, diff);
      }
      return p.typeID == 21 ? s : p.typeID == 22 ? dl : dh;
    }
    // Among the types tested, 0, 5, 6, 7 and 24 end here.
    default: return 0;
  }
}

// Seven categories, the fourth empty in the whole matrix.
class CFValueTest : public ::testing::Test {
protected:
  // m_matrix must stay declared before m_attribute, whose initialiser reads its column. The world
  // repeats the same two lists by hand, so a change must be made in both; 70 is the sum of the
  // category sizes.
  CFValueTest()
      : m_matrix(MakeMatrix({10, 20, 5, 0, 15, 8, 12}, {4, 10, 2, 0, 12, 3, 5})),
        m_attribute(m_matrix.column, 7) {
    m_world.h = {4, 10, 2, 0, 12, 3, 5};
    m_world.categoryRows = {10, 20, 5, 0, 15, 8, 12};
    m_world.rows = 70;
  }

  // A null attribute stands for the fixture's own, whose cards are ready. The same object is
  // passed twice, for its cards and for its category numbers. zeros is the length of the pattern
  // used when there is neither a stored one nor cards.
  double Compute(const CFQuantifierParams& p, const CCFCetnost& h, const CCFCetnost* stored = nullptr,
                 const ColumnAttribute* attribute = nullptr, int32_t zeros = 10) {
    return ComputeCFQuantifierValue(p, h, stored, attribute ? attribute : &m_attribute,
                                    static_cast<const CategoryNumericValues*>(attribute ? attribute : &m_attribute),
                                    zeros);
  }

  Matrix m_matrix;
  ColumnAttribute m_attribute;
  CFWorld m_world;
};

struct Bounds {
  int32_t from;
  int32_t to;
};
// Whole, percentages, indexes, empty, past the end, a negative start read as an index.
constexpr Bounds kCFRanges[] = {{0, -100}, {-20, -60}, {1, 3}, {3, 2}, {5, 20}, {-5, 3}, {6, 6}};

TEST_F(CFValueTest, EveryTypeTransformValueTypeAndRangeMatchesTheRows) {
  const CCFCetnost h = BuildCCFCetnost(m_attribute, nullptr);
  ASSERT_TRUE(h.IsEqual(CCFCetnost(Values{10, 20, 5, 0, 15, 8, 12})));
  const CCFCetnost onCondition(m_world.h);
  for (int32_t type = 0; type <= 24; ++type)
    for (int32_t histogramType = 1; histogramType <= 3; ++histogramType)
      for (int32_t valueType = 1; valueType <= 4; ++valueType)
        for (const Bounds& b : kCFRanges) {
          CFQuantifierParams p;
          p.typeID = type;
          p.histogramValueTypeID = histogramType;
          p.valueTypeID = valueType;
          p.fromCol = b.from;
          p.toCol = b.to;
          p.rows = m_world.rows;
          SCOPED_TRACE("type " + std::to_string(type) + " hist " + std::to_string(histogramType) + " value " +
                       std::to_string(valueType) + " range " + std::to_string(b.from) + ".." + std::to_string(b.to));
          // No stored pattern is passed and the cards are ready, so the pattern types compare with
          // the category sizes of the whole matrix.
          ExpectValue(Compute(p, onCondition), CFReference(p, m_world, m_world.categoryRows));
        }
}

// Size type 6 falls through to valuePar, count types 1 and 4 both expect the bare count, and the
// size -1 checks that a negative step is treated as 0. The range 6..6 has no neighbours, so count
// type 2 must give NaN there.
TEST_F(CFValueTest, StepsFollowSizeAndCountTypes) {
  // A histogram with steps of both kinds and of several sizes.
  CFWorld world = m_world;
  world.h = {2, 6, 7, 3, 3, 9, 1};
  const CCFCetnost h(world.h);
  for (int32_t type : {17, 18})
    for (int32_t sizeType = 1; sizeType <= 6; ++sizeType)
      for (int32_t countType = 1; countType <= 4; ++countType)
        for (bool consecutive : {false, true})
          for (double stepSize : {-1.0, 1.0, 4.0, 50.0})
            for (const Bounds& b : kCFRanges) {
              CFQuantifierParams p;
              p.typeID = type;
              p.stepSizeTypeID = sizeType;
              p.stepCountTypeID = countType;
              p.stepsConsecutive = consecutive;
              p.stepSize = stepSize;
              p.valuePar = 3.0;
              p.fromCol = b.from;
              p.toCol = b.to;
              p.rows = world.rows;
              SCOPED_TRACE("type " + std::to_string(type) + " size " + std::to_string(sizeType) + " count " +
                           std::to_string(countType) + " step " + std::to_string(stepSize) + " consecutive " +
                           std::to_string(consecutive) + " range " + std::to_string(b.from) + ".." +
                           std::to_string(b.to));
              ExpectValue(Compute(p, h), CFReference(p, world, world.categoryRows));
            }
}

// Shows the order in which a pattern is found: a stored one wins though the cards are ready, cards
// come next and zeros last. A stored pattern of the wrong length is not replaced by the cards but
// gives the undefined value.
TEST_F(CFValueTest, PatternsComeFromTheStoreTheCardsOrZeros) {
  const CCFCetnost h(m_world.h);
  const Values stored = {5, 5, 5, 5, 5, 5, 5};
  const CCFCetnost storedPattern(stored);
  const CCFCetnost shortPattern(Values{1, 2, 3});
  ColumnAttribute notReady(m_matrix.column, 7, false);
  struct Source {
    const char* name;
    const CCFCetnost* stored;
    const ColumnAttribute* attribute;
    int32_t zeros;
    Values expectedPattern; // empty: another size, the undefined value
  };
  const Source sources[] = {
      {"stored", &storedPattern, nullptr, 10, stored},
      {"short stored", &shortPattern, nullptr, 10, {}},
      {"cards", nullptr, nullptr, 10, m_world.categoryRows},
      {"zeros of the first literal", nullptr, &notReady, 7, Values(7, 0.0)},
      {"ten zeros", nullptr, &notReady, 10, {}},
  };
  for (const Source& s : sources)
    for (int32_t type = 21; type <= 23; ++type)
      for (int32_t histogramType = 1; histogramType <= 3; ++histogramType)
        for (bool normalise : {false, true})
          for (const Bounds& b : kCFRanges) {
            CFQuantifierParams p;
            p.typeID = type;
            p.histogramValueTypeID = histogramType;
            p.patternNormalize = normalise;
            p.fromCol = b.from;
            p.toCol = b.to;
            SCOPED_TRACE(std::string(s.name) + " type " + std::to_string(type) + " hist " +
                         std::to_string(histogramType) + " normalise " + std::to_string(normalise));
            // Without cards the category transform has nothing to divide by.
            CFWorld world = m_world;
            if (s.attribute == &notReady)
              world.categoryRows.assign(7, 0.0);
            const double actual = Compute(p, h, s.stored, s.attribute, s.zeros);
            if (s.expectedPattern.empty())
              EXPECT_TRUE(std::isnan(actual)) << actual;
            else if (s.attribute == &notReady && histogramType == kCFHistogramRelCategory)
              EXPECT_EQ(actual, 0.0); // the histogram itself reads as zeros too
            else
              ExpectValue(actual, CFReference(p, world, s.expectedPattern));
          }
}

// The expected values do not come from CFReference, so an error shared by it and the tested code
// would show here. For instance, 28 over 200 rows is 28 / 2 = 14 percent, and 5..40 is clamped to
// 5..6, which averages (6 + 7) / 2 = 6.5.
TEST_F(CFValueTest, CasesOfTheRangesAndNormaliser) {
  struct Case {
    const char* name;
    Values h;
    CFQuantifierParams p;
    double expected;
  };
  auto params = [](int32_t type, int32_t valueType, int32_t from, int32_t to) {
    CFQuantifierParams p;
    p.typeID = type;
    p.valueTypeID = valueType;
    p.fromCol = from;
    p.toCol = to;
    p.rows = 200;
    return p;
  };
  // The range 2..2 holds one category and so no pair of neighbours: 0 steps out of 0 is NaN.
  CFQuantifierParams relRange = params(17, kCFValueAbs, 2, 2);
  relRange.stepCountTypeID = kCFStepCountRelRange;
  const Values seven = {1, 2, 3, 4, 5, 6, 7};
  const Values ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const Case cases[] = {
      {"0..-100 over 7 is 0..6", seven, params(1, kCFValueAbs, 0, -100), 28},
      {"-20..-60 over 10 is 2..6", ten, params(1, kCFValueAbs, -20, -60), 3 + 4 + 5 + 6 + 7},
      {"1..3 is categories 1 to 3", seven, params(1, kCFValueAbs, 1, 3), 2 + 3 + 4},
      {"%Cond sum of the whole is 100", seven, params(1, kCFValueRelCondition, 0, -100), 100},
      {"%Cond of an empty histogram falls back to 1", Values(7, 0.0), params(1, kCFValueRelCondition, 0, -100), 0},
      {"%All over 200 rows", seven, params(1, kCFValueRelAll, 0, -100), 14},
      {"Avg of an empty range", seven, params(4, kCFValueAbs, 3, 2), 0},
      {"Avg clamped to the histogram", seven, params(4, kCFValueAbs, 5, 40), 6.5},
      {"Max %Cond of the default task", seven, params(3, kCFValueRelCondition, 0, -100), 700.0 / 28},
      {"Some", seven, params(5, kCFValueAbs, 0, -100), 0},
      {"Var", seven, params(6, kCFValueAbs, 0, -100), 0},
      {"Usr", seven, params(7, kCFValueAbs, 0, -100), 0},
      {"RelRange steps over one category", seven, relRange, kNaN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectValue(ComputeCFQuantifierValue(c.p, CCFCetnost(c.h), CCFCetnost(), nullptr), c.expected);
  }
}

// ---- K x L reference ------------------------------------------------------

using Table = std::vector<Values>;

struct KLRange {
  int32_t fromRow = 0, fromCol = 0, toRow = -1, toCol = -1;
  bool Empty() const { return fromRow > toRow || fromCol > toCol; }
};

// Percentages are read only when both upper bounds are negative. Over 3 x 4, the bounds
// 0,-10..-50,-50 become rows 0-1 (from 1.5) and columns 0-2 (from 0.4 and 2). The bounds
// 0,0..-50,3 mix the two forms, so -50 stays a negative index and the range is empty.
KLRange KLRangeOf(const KLQuantifierParams& p, int32_t k, int32_t l) {
  KLRange r{p.fromRow, p.fromCol, p.toRow, p.toCol};
  if (r.toRow < 0 && r.toCol < 0) {
    r = {PercentBound(r.fromRow, k), PercentBound(r.fromCol, l), PercentBound(r.toRow, k), PercentBound(r.toCol, l)};
  }
  if (r.fromRow < 0 || r.fromCol < 0 || r.toRow < 0 || r.toCol < 0)
    return KLRange{};
  r.toRow = std::min(r.toRow, k - 1);
  r.toCol = std::min(r.toCol, l - 1);
  return r.Empty() ? KLRange{} : r;
}

// Sums are read from t while results go to out, so cells already transformed do not disturb later
// ones. In the 3 x 4 table of 1 to 12, the cell 6 becomes 7.69 percent of the total 78, 23.08 of
// its row's 26 or 33.33 of its column's 18.
Table KLTransform(int32_t type, const Table& t) {
  Table out = t;
  double total = 0;
  for (const Values& row : t)
    total += Sum(row);
  for (size_t i = 0; i < t.size(); ++i)
    for (size_t j = 0; j < t[i].size(); ++j) {
      double colSum = 0;
      for (const Values& row : t)
        colSum += row[j];
      const double by = type == kKLTableRelCondition ? static_cast<int32_t>(total)
                        : type == kKLTableRelRow     ? Sum(t[i])
                        : type == kKLTableRelCol     ? colSum
                                                     : 0;
      if (type >= 2 && type <= 4)
        out[i][j] = by > 0 ? t[i][j] * 100 / by : 0;
    }
  return out;
}

// The first row gives the number of columns, so all rows must be equally long; an empty t gives a
// 0 x 0 table.
CKLCetnost KernelTable(const Table& t) {
  CKLCetnost table(static_cast<int32_t>(t.size()), t.empty() ? 0 : static_cast<int32_t>(t[0].size()));
  for (size_t i = 0; i < t.size(); ++i)
    for (size_t j = 0; j < t[i].size(); ++j)
      table.SetCellValue(static_cast<int32_t>(i), static_cast<int32_t>(j), t[i][j]);
  return table;
}

// The range is cut out of the transformed table, and the association measures (7, 8, 10, 11, 13 to
// 16) are computed on that part alone. raw needs at least one row, because the first one gives the
// column count.
double KLReference(const KLQuantifierParams& p, const Table& raw, int32_t rows, const Table& rawPattern) {
  const Table t = KLTransform(p.tableValueTypeID, raw);
  const int32_t k = static_cast<int32_t>(t.size()), l = static_cast<int32_t>(t[0].size());
  double total = 0, largest = 0;
  for (const Values& row : t)
    for (double v : row) {
      total += v;
      largest = std::max(largest, v);
    }
  // Taken over the whole table, not the range. Unlike in CFReference a zero is kept, so an empty
  // table can give NaN.
  const double x = p.valueTypeID == 1 ? total / 100 : p.valueTypeID == 2 ? rows / 100.0 : p.valueTypeID == 3 ? largest / 100 : 1;
  const KLRange r = KLRangeOf(p, k, l);
  Table sub;
  for (int32_t i = r.fromRow; i <= r.toRow && !r.Empty(); ++i)
    sub.emplace_back(t[i].begin() + r.fromCol, t[i].begin() + r.toCol + 1);
  double sum = 0, lo = sub.empty() ? 0 : sub[0][0], hi = 0;
  for (const Values& row : sub)
    for (double v : row) {
      sum += v;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  const CKLCetnost part = sub.empty() ? CKLCetnost() : KernelTable(sub);
  auto measure = [&](double (CKLCetnost::*m)() const) { return sub.empty() ? (part.*m)() : (part.*m)(); };
  switch (p.typeID) {
    case 1: return sum / x;
    case 2: return lo / x;
    case 3: return hi / x;
    case 4: return sub.empty() ? 0 : sum / (sub.size() * sub[0].size()) / x;
    case 7: return measure(&CKLCetnost::ChiSq);
    // Divides the sum of the row maxima by the sum of the cells: {{0, 10}, {10, 0}} gives 20 / 20
    // = 1. With a sum of 0 the kernel's own answer is expected.
    case 8: {
      double maxima = 0;
      for (const Values& row : sub)
        maxima += *std::max_element(row.begin(), row.end());
      return sum == 0 ? part.FncS() : maxima / sum;
    }
    case 10: return measure(&CKLCetnost::CondEntropy);
    case 11: return measure(&CKLCetnost::InfoDependence);
    case 13: return measure(&CKLCetnost::MutualInfo);
    case 14: return part.TauB(p.kendallAbsolute);
    case 15: return measure(&CKLCetnost::AsymInfoCoef);
    case 16: return measure(&CKLCetnost::CramerV);
    case 17:
    case 18:
    case 19: {
      Table pattern = rawPattern;
      if (p.patternNormalize)
        pattern = KLTransform(kKLTableRelCondition, pattern);
      pattern = KLTransform(p.tableValueTypeID, pattern);
      // The row counts are compared first, so pattern[0] is read only when the pattern has as many
      // rows as t, hence at least one.
      if (pattern.size() != t.size() || pattern[0].size() != t[0].size())
        return kNaN;
      double s = 0, dl = r.Empty() ? 0 : std::fabs(t[r.fromRow][r.fromCol] - pattern[r.fromRow][r.fromCol]), dh = 0;
      for (int32_t i = r.fromRow; i <= r.toRow && !r.Empty(); ++i)
        for (int32_t j = r.fromCol; j <= r.toCol; ++j) {
          const double d = std::fabs(t[i][j] - pattern[i][j]);
          s += d;
          dl = std::min(dl, d);
          dh = std::max(dh, d);
        }
      return p.typeID == 17 ? s : p.typeID == 18 ? dl : dh;
    }
    // Among the types tested, 0, 5, 6, 9, 12 and 20 end here.
    default: return 0;
  }
}

// A 3 x 4 table: the row attribute's categories hold rows 0-5, 6-13, 14-19
// of a 20-row matrix, the column attribute cycles over its four categories;
// the condition takes every row but the multiples of 3.
class KLValueTest : public ::testing::Test {
protected:
  static std::vector<int32_t> RowColumn() {
    std::vector<int32_t> c;
    for (int32_t row = 0; row < 20; ++row)
      c.push_back(row < 6 ? 0 : row < 14 ? 1 : 2);
    return c;
  }
  static std::vector<int32_t> ColColumn() {
    std::vector<int32_t> c;
    for (int32_t row = 0; row < 20; ++row)
      c.push_back((row * row + row / 3) % 4);
    return c;
  }
  // One loop fills the expected tables and the condition card, so the two cannot drift apart. The
  // condition holds 13 of the 20 rows, as 0, 3, 6, 9, 12, 15 and 18 are left out.
  KLValueTest() : m_rowAttribute(RowColumn(), 3), m_colAttribute(ColColumn(), 4) {
    m_all.assign(3, Values(4, 0.0));
    m_onCondition.assign(3, Values(4, 0.0));
    auto condition = std::make_unique<CKartaVlastnostiBit>(20, false);
    for (int32_t row = 0; row < 20; ++row) {
      m_all[RowColumn()[row]][ColColumn()[row]] += 1;
      if (row % 3 != 0) {
        m_onCondition[RowColumn()[row]][ColColumn()[row]] += 1;
        condition->Set(row);
      }
    }
    m_condition = std::move(condition);
  }

  ColumnAttribute m_rowAttribute;
  ColumnAttribute m_colAttribute;
  std::unique_ptr<CKartaVlastnosti> m_condition;
  Table m_all;
  Table m_onCondition;
};

struct KLBounds {
  int32_t fromRow, fromCol, toRow, toCol;
};
// Over 3 x 4, in turn: the whole table, mixed signs and so empty, rows 1-2 in full, percentages
// giving rows 0-1 by columns 0-2, a 2 x 2 block, bounds clamped to 2,3, a negative start and so
// empty, and the last cell alone.
constexpr KLBounds kKLRanges[] = {{0, 0, -100, -100}, {0, 0, -50, 3},  {1, 0, 2, 3},  {0, -10, -50, -50},
                                  {0, 1, 1, 2},       {1, 1, 5, 9},    {-1, 0, 2, 3}, {2, 3, 2, 3}};

KLQuantifierParams KLParams(int32_t type, const KLBounds& b) {
  KLQuantifierParams p;
  p.typeID = type;
  p.fromRow = b.fromRow;
  p.fromCol = b.fromCol;
  p.toRow = b.toRow;
  p.toCol = b.toCol;
  p.rows = 20;
  return p;
}

TEST_F(KLValueTest, EveryTypeTransformValueTypeAndRangeMatchesTheRows) {
  const CKLCetnost table = BuildKLCetnost(m_rowAttribute, m_colAttribute, m_condition.get());
  ASSERT_TRUE(table.IsEqual(KernelTable(m_onCondition)));
  for (int32_t type = 0; type <= 20; ++type)
    for (int32_t tableType = 1; tableType <= 4; ++tableType)
      for (int32_t valueType = 1; valueType <= 4; ++valueType)
        for (bool absolute : {false, true})
          for (const KLBounds& b : kKLRanges) {
            KLQuantifierParams p = KLParams(type, b);
            p.tableValueTypeID = tableType;
            p.valueTypeID = valueType;
            p.kendallAbsolute = absolute;
            SCOPED_TRACE("type " + std::to_string(type) + " table " + std::to_string(tableType) + " value " +
                         std::to_string(valueType) + " abs " + std::to_string(absolute) + " range " +
                         std::to_string(b.fromRow) + "," + std::to_string(b.fromCol) + ".." + std::to_string(b.toRow) +
                         "," + std::to_string(b.toCol));
            // With no stored pattern the pattern types fall to the cards, which count every row
            // and not just the condition's, hence m_all in the reference. The closing 3 and 4 size
            // a zero pattern that is not needed here.
            const double actual = ComputeKLQuantifierValue(p, table, nullptr, &m_rowAttribute, &m_colAttribute, 3, 4);
            ExpectValue(actual, KLReference(p, m_onCondition, 20, m_all));
          }
}

// The column attribute's cards stay ready throughout, so the zero sources show that one attribute
// without cards is enough to lose the card pattern. The zeros have zeroRows rows and 4 columns;
// with 10 rows the height alone makes the value undefined.
TEST_F(KLValueTest, PatternsComeFromTheStoreTheCardsOrZeros) {
  const CKLCetnost table = KernelTable(m_onCondition);
  const Table stored = {{1, 2, 3, 4}, {4, 3, 2, 1}, {0, 5, 0, 5}};
  const CKLCetnost storedPattern = KernelTable(stored);
  ColumnAttribute notReady(RowColumn(), 3, false);
  struct Source {
    const char* name;
    const CKLCetnost* stored;
    const ColumnAttribute* rowAttribute;
    int32_t zeroRows;
    Table expected; // empty: other dimensions, the undefined value
  };
  const Source sources[] = {
      {"stored", &storedPattern, &m_rowAttribute, 10, stored},
      {"cards", nullptr, &m_rowAttribute, 10, m_all},
      {"zeros of the first literals", nullptr, &notReady, 3, Table(3, Values(4, 0.0))},
      {"ten by ten zeros", nullptr, &notReady, 10, {}},
  };
  for (const Source& s : sources)
    for (int32_t type = 17; type <= 19; ++type)
      for (int32_t tableType = 1; tableType <= 4; ++tableType)
        for (bool normalise : {false, true})
          for (const KLBounds& b : kKLRanges) {
            KLQuantifierParams p = KLParams(type, b);
            p.tableValueTypeID = tableType;
            p.patternNormalize = normalise;
            SCOPED_TRACE(std::string(s.name) + " type " + std::to_string(type) + " table " +
                         std::to_string(tableType) + " normalise " + std::to_string(normalise));
            const double actual =
                ComputeKLQuantifierValue(p, table, s.stored, s.rowAttribute, &m_colAttribute, s.zeroRows, 4);
            if (s.expected.empty())
              EXPECT_TRUE(std::isnan(actual)) << actual;
            else
              ExpectValue(actual, KLReference(p, m_onCondition, 20, s.expected));
          }
}

TEST(KLValueCases, RangesNormaliserAndSigns) {
  const CKLCetnost table3x4 = KernelTable({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
  // Pairs of rows from the two filled cells are all discordant, so tau-b is -1.
  const CKLCetnost negative = KernelTable({{0, 10}, {10, 0}});
  const CKLCetnost empty(2, 2);
  CKLCetnost hundred(2, 2);
  hundred.SetCellValue(0, 0, 100);
  struct Case {
    const char* name;
    const CKLCetnost* table;
    KLQuantifierParams p;
    double expected;
  };
  auto params = [](int32_t type, int32_t valueType, KLBounds b, bool absolute = true) {
    KLQuantifierParams p = KLParams(type, b);
    p.valueTypeID = valueType;
    // Replaces the 20 set by KLParams, so that a sum of 100 is 100 / 4 = 25 percent of the rows.
    p.rows = 400;
    p.kendallAbsolute = absolute;
    return p;
  };
  const Case cases[] = {
      {"the whole 3 x 4 table", &table3x4, params(1, kKLValueAbs, {0, 0, -100, -100}), 78},
      {"rows 0..-50 read as indexes are empty", &table3x4, params(1, kKLValueAbs, {0, 0, -50, 3}), 0},
      {"Avg of a 2 x 3 sub-table", &table3x4, params(4, kKLValueAbs, {1, 1, 2, 3}), (6 + 7 + 8 + 10 + 11 + 12) / 6.0},
      {"Sum %All of 100 over 400 rows", &hundred, params(1, kKLValueRelAll, {0, 0, -100, -100}), 25},
      {"tau-b of a negative association", &negative, params(14, kKLValueAbs, {0, 0, -100, -100}, false), -1},
      {"its absolute value", &negative, params(14, kKLValueAbs, {0, 0, -100, -100}, true), 1},
      {"Some", &table3x4, params(5, kKLValueAbs, {0, 0, -100, -100}), 0},
      {"Variation", &table3x4, params(6, kKLValueAbs, {0, 0, -100, -100}), 0},
      {"FncR", &table3x4, params(9, kKLValueAbs, {0, 0, -100, -100}), 0},
      {"User", &table3x4, params(12, kKLValueAbs, {0, 0, -100, -100}), 0},
      // The normaliser of an empty table stays 0: 0 / 0, or a positive sum over 0.
      {"%Cond Sum of an empty table", &empty, params(1, kKLValueRelCondition, {0, 0, -100, -100}), kNaN},
      {"%Max Avg of an empty table", &empty, params(4, kKLValueRelFrequencyMax, {0, 0, -100, -100}), kNaN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty pattern will do, because none of the listed types compares with one.
    ExpectValue(ComputeKLQuantifierValue(c.p, *c.table, CKLCetnost()), c.expected);
  }
}

} // namespace
} // namespace zelkor
