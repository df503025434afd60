// The SD4ft quantifiers' arithmetic: values by type, thresholds by units,
// the modes comparing both sets, and the minimal frequency an "a" lower
// bound gives the cedent generators.
#include <gtest/gtest.h>

#include <cmath>

#include "workers/sd4ft/CDFKvantifikator.h"

namespace zelkor {
namespace {

// Types, modes, relations and units by ID.
constexpr int32_t kSum = 1, kPIM = 4, kLCI = 7, kABase = 20, kB = 21, kADF = 28;
constexpr int32_t kFirstSet = 1, kSecondSet = 2, kDeltaAbs = 3, kDiffVal = 5, kDiffValAbs = 6, kRatioVal = 7,
                  kRatioValMax = 8;
constexpr int32_t kEq = 1, kLess = 2, kGreater = 4, kAtLeast = 5, kNotEqual = 6;
// The first three units are percentages: of the table's own total, of the matrix rows, and of the
// table's largest cell. The fourth takes the value as it stands.
constexpr int32_t kCond = 1, kAll = 2, kMax = 3, kAbs = 4;

// The value comes before the units here but after them in the aggregate, so the initializer's
// order matters. The row count is the base of the kAll percentages only.
DFQuantifierParams DFParams(int32_t type, int32_t mode, int32_t relation, double value, int32_t units,
                            int32_t rows = 1000) {
  return {type, mode, relation, units, value, rows};
}

CDFCetnost DFPair(CFTCetnost first, CFTCetnost second) { return CDFCetnost(first, second); }

// The mode logic calls back for each value it needs. The callback must use the table pair it is
// handed, not the outer one, since the evaluation chooses what to measure.
bool DFEvaluate(const DFQuantifierParams& params, const CDFCetnost& pair) {
  return EvaluateDFByMode(params, pair, [&](const CDFCetnost& table, int32_t source) {
    return DFQuantifierValue(params.typeID, source, table);
  });
}

TEST(DFQuantifierTest, MinimalFrequencyOnlyFromALowerBoundOnOneSet) {
  struct Case {
    DFQuantifierParams params;
    int32_t expected;
  };
  // An absolute bound gives itself for >= and one more for >, and 10 % of 1000 rows gives 100. A
  // percentage of the table's total is unknown beforehand, but a > bound still needs one row,
  // hence 1. A result of 0 means no bound: it comes from the largest-cell units, the two-set
  // modes, an upper bound, or a quantifier on another cell. The fraction of 30.9 is dropped, which
  // only loosens the bound.
  const Case cases[] = {
      {DFParams(kABase, kFirstSet, kAtLeast, 30, kAbs), 30},
      {DFParams(kABase, kFirstSet, kGreater, 30, kAbs), 31},
      {DFParams(kABase, kSecondSet, kAtLeast, 10, kAll, 1000), 100},
      {DFParams(kABase, kFirstSet, kGreater, 50, kCond), 1},
      {DFParams(kABase, kFirstSet, kAtLeast, 50, kMax), 0},
      {DFParams(kABase, kDiffVal, kAtLeast, 30, kAbs), 0},
      {DFParams(kABase, kDeltaAbs, kAtLeast, 30, kAbs), 0},
      {DFParams(kABase, kFirstSet, kLess, 30, kAbs), 0},
      {DFParams(kB, kFirstSet, kAtLeast, 30, kAbs), 0},
      {DFParams(kABase, kFirstSet, kAtLeast, 30.9, kAbs), 30},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DFMinimalFrequency(c.params), c.expected)
        << "type " << c.params.typeID << " mode " << c.params.sourceTypeID << " relation " << c.params.relationID
        << " units " << c.params.valueTypeID;
}

TEST(DFQuantifierTest, KindsAndCellValuesByType) {
  for (int32_t type : {1, 2, 3, 20, 21, 22, 23, 24, 25, 26, 27})
    EXPECT_EQ(GetDFQuantifierKind(type), DFQuantifierKind::Aggregate) << type;
  for (int32_t type : {4, 7, 12, 19, 28, 29})
    EXPECT_EQ(GetDFQuantifierKind(type), DFQuantifierKind::Function) << type;
  // IDs just outside the range, on either side, have no kind.
  for (int32_t type : {0, 30, -1})
    EXPECT_EQ(GetDFQuantifierKind(type), DFQuantifierKind::None) << type;

  const CDFCetnost pair = DFPair({1, 2, 3, 4}, {5, 6, 7, 8});
  // a b c d, then r = a+b, s = c+d, k = a+c, l = b+d, on either set.
  const double first[] = {1, 2, 3, 4, 3, 7, 4, 6};
  const double second[] = {5, 6, 7, 8, 11, 15, 12, 14};
  // Types 20 to 27 follow the order of the arrays, so the type is kABase plus the index.
  for (int32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(DFQuantifierValue(kABase + i, kFirstSet, pair), first[i]) << kABase + i;
    EXPECT_EQ(DFQuantifierValue(kABase + i, kSecondSet, pair), second[i]) << kABase + i;
  }
  // The sum runs over the four cells only: 5 + 6 + 7 + 8 = 26.
  EXPECT_EQ(DFQuantifierValue(kSum, kSecondSet, pair), 26);
  // The value is a / (a + b) = 1 / (1 + 2).
  EXPECT_DOUBLE_EQ(DFQuantifierValue(kPIM, kFirstSet, pair), 1.0 / 3.0);
  // The statistical types the worker does not compute are undefined.
  for (int32_t type : {7, 8, 10, 11, 13, 14, 15, 16, 17, 18, 19})
    EXPECT_TRUE(std::isnan(DFQuantifierValue(type, kFirstSet, pair))) << type;
}

TEST(DFQuantifierTest, ThresholdsByUnits) {
  // The totals are 100 and 4, so a percentage taken from the wrong set shows at once.
  const CDFCetnost pair = DFPair({10, 20, 30, 40}, {1, 1, 1, 1});
  EXPECT_DOUBLE_EQ(DFQuantifierThreshold(DFParams(kABase, kFirstSet, kAtLeast, 10, kCond), pair), 10.0);
  // The mode selects the base: 50 % of the second set's 4, not of the first set's 100.
  EXPECT_DOUBLE_EQ(DFQuantifierThreshold(DFParams(kABase, kSecondSet, kAtLeast, 50, kCond), pair), 2.0);
  // The base is the 500 matrix rows given in the parameters, whatever the tables hold.
  EXPECT_DOUBLE_EQ(DFQuantifierThreshold(DFParams(kABase, kFirstSet, kAtLeast, 10, kAll, 500), pair), 50.0);
  // Half of the largest cell, 40.
  EXPECT_DOUBLE_EQ(DFQuantifierThreshold(DFParams(kABase, kFirstSet, kAtLeast, 50, kMax), pair), 20.0);
  EXPECT_DOUBLE_EQ(DFQuantifierThreshold(DFParams(kABase, kFirstSet, kAtLeast, 7, kAbs), pair), 7.0);
  // Unknown units count as absolute.
  EXPECT_DOUBLE_EQ(DFQuantifierThreshold(DFParams(kABase, kFirstSet, kAtLeast, 7, 9), pair), 7.0);
}

TEST(DFQuantifierTest, EvaluationByModeWithUndefinedValues) {
  struct Case {
    const char* what;
    DFQuantifierParams params;
    CDFCetnost pair;
    bool expected;
  };
  // Here a + b is 0, so PIM is 0 / 0 and undefined although the table holds ten rows.
  const CFTCetnost empty(0, 0, 5, 5);
  // An undefined value behaves as NaN does in a comparison: it fails >= and passes <>. A zero
  // value in a ratio is different, since the setting is refused before any comparison, even under
  // <>. RatioValMax divides the larger value by the smaller, so 2 and 4 give 2 in either order. In
  // the %Cond cases the total is 10, so a = 5 meets 50 % and misses 60 %. Mode 9 is paired with a
  // relation that a = 1 would satisfy, so the refusal can come only from the mode.
  const Case cases[] = {
      {"PIM ratio over an undefined m2 fails >=", DFParams(kPIM, kRatioVal, kAtLeast, 0, kAbs),
       DFPair({2, 2, 0, 0}, empty), false},
      {"PIM ratio over an undefined m2 passes <>", DFParams(kPIM, kRatioVal, kNotEqual, 1, kAbs),
       DFPair({2, 2, 0, 0}, empty), true},
      {"SUM totals 60 apart", DFParams(kSum, kDiffValAbs, kAtLeast, 50, kAbs),
       DFPair({40, 30, 20, 10}, {10, 10, 10, 10}), true},
      {"SUM totals 40 apart, reversed", DFParams(kSum, kDiffValAbs, kAtLeast, 50, kAbs),
       DFPair({10, 10, 10, 30}, {20, 20, 20, 20}), false},
      {"DiffVal keeps the sign", DFParams(kSum, kDiffVal, kAtLeast, 50, kAbs),
       DFPair({10, 10, 10, 10}, {40, 30, 20, 10}), false},
      {"LCI rejects under >=", DFParams(kLCI, kFirstSet, kAtLeast, 0, kAbs), DFPair({9, 1, 1, 9}, {9, 1, 1, 9}), false},
      {"LCI accepts under <>", DFParams(kLCI, kFirstSet, kNotEqual, 0, kAbs), DFPair({9, 1, 1, 9}, {9, 1, 1, 9}), true},
      {"%Cond on the first set's n", DFParams(kABase, kFirstSet, kAtLeast, 50, kCond), DFPair({5, 1, 1, 3}, empty),
       true},
      {"%Cond on the first set's n, below", DFParams(kABase, kFirstSet, kAtLeast, 60, kCond),
       DFPair({5, 1, 1, 3}, empty), false},
      {"RatioValMax 2 over 4 compares 2", DFParams(kABase, kRatioValMax, kEq, 2, kAbs),
       DFPair({2, 0, 0, 0}, {4, 0, 0, 0}), true},
      {"RatioValMax 4 over 2 compares 2", DFParams(kABase, kRatioValMax, kEq, 2, kAbs),
       DFPair({4, 0, 0, 0}, {2, 0, 0, 0}), true},
      {"RatioValMax with m1 0 fails even <>", DFParams(kABase, kRatioValMax, kNotEqual, 2, kAbs),
       DFPair({0, 1, 0, 0}, {2, 0, 0, 0}), false},
      {"RatioVal with m2 0 fails", DFParams(kABase, kRatioVal, kNotEqual, 2, kAbs), DFPair({3, 0, 0, 0}, {0, 1, 0, 0}),
       false},
      {"RatioVal 3 over 2", DFParams(kABase, kRatioVal, kGreater, 1.4, kAbs), DFPair({3, 0, 0, 0}, {2, 0, 0, 0}), true},
      {"difference table mode", DFParams(kABase, kDeltaAbs, kAtLeast, 3, kAbs), DFPair({5, 0, 0, 0}, {2, 0, 0, 0}),
       true},
      {"ADF on the second set", DFParams(kADF, kSecondSet, kGreater, 0, kAbs), DFPair({1, 1, 1, 1}, {8, 1, 1, 8}),
       true},
      {"unknown mode fails", DFParams(kABase, 9, kNotEqual, -1, kAbs), DFPair({1, 1, 1, 1}, {1, 1, 1, 1}), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DFEvaluate(c.params, c.pair), c.expected) << c.what;
}

} // namespace
} // namespace zelkor
