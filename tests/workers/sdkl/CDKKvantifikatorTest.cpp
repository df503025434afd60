// The SDKL evaluation of one quantifier setting on a pair of K x L tables,
// and the checks of a setting against the row and column attributes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/values/Numbers.h"
#include "workers/sdkl/CDKDKQuantifierSettings.h"
#include "workers/sdkl/CDKKvantifikator.h"

namespace zelkor {
namespace {

constexpr int32_t kEq = 1, kLt = 2, kGe = 5, kNe = 6;
// Percentages are taken of the table's sum, of the matrix rows and of the largest cell, in that
// order; the last unit is absolute.
constexpr int32_t kCond = 1, kAll = 2, kMax = 3, kAbs = 4;

// A pair of tables given row by row.
CDKCetnost DKTestPair(const std::vector<std::vector<double>>& first, const std::vector<std::vector<double>>& second) {
  CDKCetnost pair;
  // The size is read from the first table alone. It needs at least one row, and the second table
  // must have at least the same shape, because the loop indexes both.
  const auto k = static_cast<int32_t>(first.size());
  const auto l = static_cast<int32_t>(first[0].size());
  // The tables must have their size before any cell is written.
  pair.SetSize(k, l);
  for (int32_t i = 0; i < k; ++i)
    for (int32_t j = 0; j < l; ++j) {
      pair.First().SetCellValue(i, j, first[static_cast<size_t>(i)][static_cast<size_t>(j)]);
      pair.Second().SetCellValue(i, j, second[static_cast<size_t>(i)][static_cast<size_t>(j)]);
    }
  return pair;
}

// The defaults give absolute units and a range over the whole table: an upper bound of -100 means
// 100 %, the last row or column.
DKQuantifierRule DKTestRule(int32_t type, int32_t mode, int32_t relation, double value, int32_t units = kAbs,
                            DKCellRange range = {0, 0, -100, -100}, double threshold = 0.0) {
  DKQuantifierRule rule;
  rule.params.typeID = type;
  rule.params.sourceTypeID = mode;
  rule.params.valueTypeID = units;
  rule.params.fromRow = range.fromRow;
  rule.params.fromCol = range.fromCol;
  rule.params.toRow = range.toRow;
  rule.params.toCol = range.toCol;
  // The base for the kAll units: 22.5 % of 40 is 9.
  rule.params.rows = 40;
  rule.relationID = relation;
  rule.valuePar = value;
  rule.threshold = threshold;
  return rule;
}

// The pair is held by value, so a case may be built from a temporary, as the 1 x 1 tables are.
struct DKEvaluationCase {
  const char* what;
  DKQuantifierRule rule;
  CDKCetnost pair;
  bool expected;
};

TEST(CDKKvantifikatorTest, EvaluationByTypeModeAndRange) {
  // First set sums to 2, second to 4.
  const CDKCetnost twoFour = DKTestPair({{1, 0}, {0, 1}}, {{2, 1}, {0, 1}});
  const CDKCetnost fourTwo = DKTestPair({{2, 1}, {0, 1}}, {{1, 0}, {0, 1}});
  const CDKCetnost zeroFirst = DKTestPair({{0, 0}, {0, 0}}, {{1, 1}, {1, 1}});
  // The ratio would be 4 / 0.000001, far from 1, so <> would accept it unless a divisor this close
  // to 0 is refused.
  const CDKCetnost nearZeroSecond = DKTestPair({{1, 1}, {1, 1}}, {{0.000001, 0}, {0, 0}});
  // The expectations rest on these figures of the first table: sum 45, mean 5, largest cell 9,
  // last row 7 + 8 + 9 = 24.
  const CDKCetnost threeByThree = DKTestPair({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  // FncR: rows 0 and 2 are dominated by one cell, row 1 is empty.
  const CDKCetnost dominated = DKTestPair({{9, 1}, {0, 0}, {0, 10}}, {{0, 0}, {0, 0}, {0, 0}});
  const CDKCetnost zeros = DKTestPair({{0, 0}, {0, 0}}, {{0, 0}, {0, 0}});
  const DKCellRange all{0, 0, -100, -100};
  // Range bounds are inclusive and run from row, from column, to row, to column. The range {2, 0,
  // 1, 2} ends before it starts and is empty: a sum over it is 0, while "Some" finds no cell and
  // fails. For the units, 20 % of 45 is 9, which the largest cell just meets, and 21 % is 9.45; 12
  // % of 9 is 1.08, just above the smallest cell. In FncR, row 0 has a largest share of 9 / 10 =
  // 90 % and a remainder of 1, which is 5 % of the table's sum of 20, so a threshold of 5 passes
  // and 4 fails.
  const DKEvaluationCase cases[] = {
      {"RatioValMax 2/4 compares 2", DKTestRule(kDKTypeSum, 8, kEq, 2), twoFour, true},
      {"RatioValMax 4/2 compares 2", DKTestRule(kDKTypeSum, 8, kEq, 2), fourTwo, true},
      {"RatioValMax with m1 = 0 fails under <>", DKTestRule(kDKTypeSum, 8, kNe, 7), zeroFirst, false},
      {"RatioVal 2/4", DKTestRule(kDKTypeSum, 7, kEq, 0.5), twoFour, true},
      {"RatioVal with m2 = 0 fails", DKTestRule(kDKTypeSum, 7, kNe, 1), DKTestPair({{1}}, {{0}}), false},
      {"RatioVal with m2 near 0 fails", DKTestRule(kDKTypeSum, 7, kNe, 1), nearZeroSecond, false},
      {"DiffVal 2 - 4", DKTestRule(kDKTypeSum, 5, kEq, -2), twoFour, true},
      {"DiffValAbs |2 - 4|", DKTestRule(kDKTypeSum, 6, kEq, 2), twoFour, true},
      {"FreqDeltaAbs sums |f1 - f2|", DKTestRule(kDKTypeSum, 3, kEq, 2), twoFour, true},
      {"a mode outside 1..8 fails", DKTestRule(kDKTypeSum, 9, kNe, 100), twoFour, false},
      {"Min of the second table", DKTestRule(kDKTypeMin, 2, kEq, 0), twoFour, true},
      {"Max of the first table", DKTestRule(kDKTypeMax, 1, kEq, 1), twoFour, true},
      {"Avg over one cell is the cell", DKTestRule(kDKTypeAvg, 1, kEq, 5, kAbs, {1, 1, 1, 1}), threeByThree, true},
      {"Avg over the whole table", DKTestRule(kDKTypeAvg, 1, kEq, 5), threeByThree, true},
      {"Some finds a cell", DKTestRule(kDKTypeSome, 1, kGe, 9), threeByThree, true},
      {"Some over an empty range refuses", DKTestRule(kDKTypeSome, 1, kGe, 0, kAbs, {2, 0, 1, 2}), threeByThree,
       false},
      {"Some within its range only", DKTestRule(kDKTypeSome, 1, kGe, 7, kAbs, {0, 0, 1, 2}), threeByThree, false},
      // Only ToCol negative: the bounds stay unconverted, the range is empty.
      {"one negative upper bound leaves the range empty", DKTestRule(kDKTypeSum, 1, kEq, 0, kAbs, {0, 0, 1, -100}),
       threeByThree, true},
      {"both negative upper bounds convert", DKTestRule(kDKTypeSum, 1, kEq, 45, kAbs, all), threeByThree, true},
      {"percent bounds select the last row", DKTestRule(kDKTypeSum, 1, kEq, 24, kAbs, {-100, 0, -100, -100}),
       threeByThree, true},
      {"%Cond: percent of the table's sum", DKTestRule(kDKTypeMax, 1, kGe, 20, kCond), threeByThree, true},
      {"%Cond: above the largest cell", DKTestRule(kDKTypeMax, 1, kGe, 21, kCond), threeByThree, false},
      {"%All: percent of the matrix rows", DKTestRule(kDKTypeMax, 1, kEq, 22.5, kAll), threeByThree, true},
      {"%Max: percent of the largest cell", DKTestRule(kDKTypeMin, 1, kLt, 12, kMax), threeByThree, true},
      {"FncR on an all-zero table refuses", DKTestRule(kDKTypeFncR, 1, kGe, 0, kAbs, all, 100), zeros, false},
      {"FncR skips the empty row", DKTestRule(kDKTypeFncR, 1, kGe, 90, kAbs, all, 5), dominated, true},
      {"FncR: a row's largest share too small", DKTestRule(kDKTypeFncR, 1, kGe, 95, kAbs, all, 5), dominated, false},
      {"FncR: a row's remainder too large", DKTestRule(kDKTypeFncR, 1, kGe, 90, kAbs, all, 4), dominated, false},
  };
  for (const DKEvaluationCase& c : cases)
    EXPECT_EQ(EvaluateDKQuantifier(c.rule, c.pair), c.expected) << c.what;
}

// An undefined value passes no relation, "<>" included, on one table and
// as either value of the two sets.
TEST(CDKKvantifikatorTest, UndefinedValuesNeverPass) {
  // Only the second table is empty, so a measure can be undefined on one set and defined on the
  // other.
  const CDKCetnost pair = DKTestPair({{1, 2}, {3, 4}}, {{0, 0}, {0, 0}});
  // The measure is searched for rather than named: the loop ends at the first type that gives NaN
  // on the empty table.
  int32_t undefinedType = 0;
  for (int32_t type = kDKTypeChiSq; type <= kDKTypeLast && undefinedType == 0; ++type)
    if (type != kDKTypeFncR && IsNaN(DKQuantifierValue(DKTestRule(type, 2, kNe, 0), 2, pair)))
      undefinedType = type;
  // With type 0 the evaluations below would be refused for lack of a measure and would prove
  // nothing about undefined values.
  ASSERT_NE(undefinedType, 0) << "no measure is undefined on an empty table";
  // The measure must be defined on the first table, so that the refusals below come from the
  // second value alone.
  ASSERT_FALSE(IsNaN(DKQuantifierValue(DKTestRule(undefinedType, 1, kNe, 0), 1, pair)));
  // Mode 2 reads the empty table directly, and modes 5 to 8 combine it with the first. An ordinary
  // number would pass "<> 12345", so a failure shows that NaN is refused before the relation is
  // applied. The SD4ft evaluation differs: there an undefined value passes <>.
  for (const int32_t mode : {2, 5, 6, 7, 8})
    EXPECT_FALSE(EvaluateDKQuantifier(DKTestRule(undefinedType, mode, kNe, 12345), pair)) << "mode " << mode;
  // "Some" has no value of its own.
  EXPECT_TRUE(IsNaN(DKQuantifierValue(DKTestRule(kDKTypeSome, 1, kNe, 0), 1, pair)));
}

// "FncS": the relation on the measure, and on one table also the
// Threshold percentage against 1 - value; with two sets the relation alone.
TEST(CDKKvantifikatorTest, FncSAddsItsThresholdOnOneTableOnly) {
  const CDKCetnost pair = DKTestPair({{5, 1}, {1, 5}}, {{3, 3}, {3, 3}});
  const double value = DKQuantifierValue(DKTestRule(kDKTypeFncS, 1, kGe, 0), 1, pair);
  ASSERT_FALSE(IsNaN(value));
  // The threshold at which the second condition just holds. If the value were 0.6, this would be
  // 40: a threshold of 41 passes and 39 fails. The test steps one point to either side, so it does
  // not depend on rounding at the boundary.
  const double slack = (1.0 - value) * 100.0;
  const DKCellRange all{0, 0, -100, -100};
  EXPECT_TRUE(EvaluateDKQuantifier(DKTestRule(kDKTypeFncS, 1, kGe, 0, kAbs, all, slack + 1), pair));
  EXPECT_FALSE(EvaluateDKQuantifier(DKTestRule(kDKTypeFncS, 1, kGe, 0, kAbs, all, slack - 1), pair));
  // The threshold of 100 is generous here, but the relation misses by 0.01, so both conditions are
  // needed on one table.
  EXPECT_FALSE(EvaluateDKQuantifier(DKTestRule(kDKTypeFncS, 1, kGe, value + 0.01, kAbs, all, 100), pair));
  // Mode 6 takes the absolute difference of the two sets' values. The relation is met exactly, and
  // the threshold of 0 must have no say.
  const double difference = DKQuantifierValue(DKTestRule(kDKTypeFncS, 6, kGe, 0), 6, pair);
  ASSERT_FALSE(IsNaN(difference));
  EXPECT_TRUE(EvaluateDKQuantifier(DKTestRule(kDKTypeFncS, 6, kGe, difference, kAbs, all, 0), pair));
}

TEST(CDKKvantifikatorTest, EvaluatorKindsByType) {
  // Indexed by type ID, from 0 to 7; the gaps at 2 and 3 have no evaluator.
  const DKQuantifierKind kinds[] = {DKQuantifierKind::None,      DKQuantifierKind::Aggregate, DKQuantifierKind::None,
                                    DKQuantifierKind::None,      DKQuantifierKind::Aggregate, DKQuantifierKind::Aggregate,
                                    DKQuantifierKind::Aggregate, DKQuantifierKind::Aggregate};
  for (int32_t type = 0; type <= 7; ++type)
    EXPECT_EQ(GetDKQuantifierKind(type), kinds[type]) << type;
  // The function kinds form one unbroken run, and 17 is the first ID past it.
  for (int32_t type = 8; type <= 16; ++type)
    EXPECT_EQ(GetDKQuantifierKind(type), DKQuantifierKind::Function) << type;
  EXPECT_EQ(GetDKQuantifierKind(17), DKQuantifierKind::None);
}

struct DKBoundCase {
  int32_t bound, n;
  bool lower;
  int32_t expected;
};

TEST(CDKKvantifikatorTest, CheckBoundsResolvePercentages) {
  // A bound that is not negative is returned as it is, even 7 of 4 categories, so that the caller
  // can report it. A negative one is a percentage of n: 50 % of 4 gives 2 as an upper bound and 3
  // as a lower one, so two adjoining ranges share no category. In the same way 10 % of 4, which is
  // 0.4, gives 0 and 1. The result is capped at the last index, so 100 % of 4 is 3 for both and
  // 100 % of 1 is 0.
  const DKBoundCase cases[] = {
      {2, 4, true, 2}, {7, 4, false, 7}, {-50, 4, true, 3}, {-50, 4, false, 2}, {-100, 4, false, 3},
      {-100, 4, true, 3}, {0, 4, true, 0}, {-10, 4, true, 1}, {-10, 4, false, 0}, {-100, 1, true, 0},
  };
  for (const DKBoundCase& c : cases)
    EXPECT_EQ(ResolveCheckBound(c.bound, c.n, c.lower), c.expected) << c.bound << " of " << c.n << " " << c.lower;
}

// An empty message means that the setting is accepted.
struct DKCheckCase {
  DKQuantifierRule rule;
  bool primaryIM;
  const char* message;
};

TEST(CDKKvantifikatorTest, ChecksOfOneSettingInOrder) {
  // Each name is a distinct word, so a message shows which of them went into which place.
  const DKRuleNames names{"TYPE", "MODE", "UNITS", "RANGE"};
  // The row bounds must suit every row attribute: a last row of 4 fits the six categories of Rows6
  // but exceeds index 3 of Rows4, and the message names Rows4.
  const std::vector<DKRangeAttribute> rows{{"Rows4", 4}, {"Rows6", 6}};
  const std::vector<DKRangeAttribute> columns{{"Cols3", 3}};
  const DKCellRange all{0, 0, -100, -100};
  // The range -50 to -50 fails because the same percentage resolves to row 3 as the lower bound
  // and row 2 as the upper one. The column cases keep their row bounds valid, since a row fault
  // would otherwise claim the message. "Some" and "FncR" are refused only as the primary IM, and
  // the last case repeats the FncR setting without that role to show it.
  const DKCheckCase cases[] = {
      {DKTestRule(kDKTypeSum, 3, kGe, 5), true, ""},
      // "Avg" takes relative units in modes 1-4.
      {DKTestRule(kDKTypeAvg, 1, kGe, 5, kCond), false, ""},
      {DKTestRule(kDKTypeChiSq, 1, kGe, 5, kCond), false,
       "Statistical quantifiers must have value of absolute units only!"},
      {DKTestRule(kDKTypeUser, 1, kGe, 5, kAll), false,
       "Statistical quantifiers must have value of absolute units only!"},
      {DKTestRule(kDKTypeFncS, 3, kGe, 5), false, "Mode of 'MODE' is not available for the quantifier of type 'TYPE'!"},
      {DKTestRule(kDKTypeSome, 5, kGe, 5), false, "Mode of 'MODE' is not available for the quantifier of type 'TYPE'!"},
      {DKTestRule(kDKTypeSum, 5, kGe, 5, kMax), false,
       "Mode of 'MODE' is compatible with absolute threshold units only, while there is 'UNITS' set!"},
      {DKTestRule(kDKTypeSum, 1, kGe, 5, kAbs, {-50, 0, -50, -100}), false,
       "Quantifier TYPE range of RANGE: FROM row is greater than TO row in the attribute Rows4!"},
      {DKTestRule(kDKTypeSum, 1, kGe, 5, kAbs, {0, 0, 4, 2}), false,
       "Quantifier TYPE range of RANGE: row exceeds number of categories in the attribute Rows4!"},
      {DKTestRule(kDKTypeSum, 1, kGe, 5, kAbs, {0, 2, 3, 1}), false,
       "Quantifier TYPE range of RANGE: FROM column is greater than TO column in the attribute Cols3!"},
      {DKTestRule(kDKTypeSum, 1, kGe, 5, kAbs, {0, 0, -100, 3}), false,
       "Quantifier TYPE range of RANGE: column exceeds number of categories in the attribute Cols3!"},
      // Each negative bound converts on its own in the checks.
      {DKTestRule(kDKTypeSum, 1, kGe, 5, kAbs, {0, 0, 3, -100}), false, ""},
      {DKTestRule(kDKTypeSome, 1, kGe, 5, kAbs, all), true, "Quantifier 'TYPE' cannot be as the primary IM!"},
      {DKTestRule(kDKTypeFncR, 1, kGe, 5, kAbs, all), true, "Quantifier 'TYPE' cannot be as the primary IM!"},
      {DKTestRule(kDKTypeFncR, 1, kGe, 5, kAbs, all), false, ""},
  };
  for (const DKCheckCase& c : cases)
    EXPECT_EQ(DKQuantifierCheckMessage(c.rule, c.primaryIM, names, rows, columns), c.message)
        << "type " << c.rule.params.typeID << ", mode " << c.rule.params.sourceTypeID;
}

} // namespace
} // namespace zelkor
