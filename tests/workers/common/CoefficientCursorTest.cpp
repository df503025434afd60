/*
 * Walks a CoefficientCursor to its end under many rules and compares what it hands out with lists
 * worked out here. The rule says which coefficients are wanted, while the cursor holds the
 * position, so the caller sets the starting negation or the leader first and then alternates
 * HasNextCoefficient with AdvanceCoefficient. Whole index lists or letter strings are compared, so
 * the order counts as much as the content. Small category counts are covered in full against a
 * reference generator, and the written examples pin the same orders in readable form.
 */
#include "workers/common/CoefficientCursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "schema/system/BuiltInRows.h"

namespace zelkor {
namespace {

using Coefficient = std::vector<int32_t>;
using Coefficients = std::vector<Coefficient>;

// The fields not set here keep the defaults of CoefficientRule; tests that need a selected
// category, bool categories or a gace type set them afterwards.
CoefficientRule CoefficientRuleOf(CoefficientType type, int32_t n, int32_t lo, int32_t hi) {
  CoefficientRule rule;
  rule.coefficientType = CodeID(type);
  rule.categoryCount = n;
  rule.minLen = lo;
  rule.maxLen = hi;
  return rule;
}

// Walks the cursor to its end; checks at each step that "has next"
// answers true exactly when another coefficient follows.
Coefficients WalkCoefficients(CoefficientCursor& cursor, const CoefficientRule& rule, std::vector<bool>* negations) {
  Coefficients seen;
  std::vector<bool> hasNext;
  // The limit stops a cursor that never reports its end from hanging the test. The largest
  // reference walk, all subsets of six categories, has 63 entries, so 1000 cuts no correct walk
  // short.
  while (cursor.HasNextCoefficient(rule) && seen.size() < 1000) {
    cursor.AdvanceCoefficient(rule);
    seen.push_back(cursor.Indices());
    if (negations != nullptr)
      negations->push_back(cursor.IsNegated());
  }
  return seen;
}

Coefficients Walk(const CoefficientRule& rule) {
  CoefficientCursor cursor;
  // The cursor is told its starting pass from outside: a negative-only rule has to begin negated.
  cursor.SetNegated(rule.gaceType == CodeID(GaceType::Negative));
  return WalkCoefficients(cursor, rule, nullptr);
}

// The coefficients from their definitions.
Coefficient Run(int32_t first, int32_t length, int32_t step, int32_t n) {
  // The indices wrap around n: first 2, length 3, step 1 and n 4 give 2, 3, 0. The addition of n
  // and second remainder keep a negative value in range, because C++ gives -1 % 4 as -1.
  Coefficient run;
  for (int32_t i = 0; i < length; ++i)
    run.push_back(((first + i * step) % n + n) % n);
  return run;
}

Coefficients ReferenceCoefficients(CoefficientType type, int32_t n, int32_t lo, int32_t hi) {
  // Lengths above the category count are capped, not refused.
  const int32_t top = std::min(hi, n);
  Coefficients all;
  switch (type) {
    case CoefficientType::Subset:
      // Bit k of the mask stands for category k, so the masks 1 to 2^n - 1 give each non-empty
      // subset once; mask 5 is categories 0 and 2.
      for (uint32_t mask = 1; mask < (1U << n); ++mask) {
        Coefficient subset;
        for (int32_t k = 0; k < n; ++k)
          if ((mask >> k) & 1U)
            subset.push_back(k);
        if (static_cast<int32_t>(subset.size()) >= lo && static_cast<int32_t>(subset.size()) <= top)
          all.push_back(subset);
      }
      // Mask order would give A, B, AB. Comparing the vectors element by element puts a prefix
      // before its extensions, which gives the expected A, AB, B.
      std::sort(all.begin(), all.end());
      break;
    case CoefficientType::Sequence:
      // A run must not pass the last category: with n 4 and lengths 1..2, start 3 gives D alone.
      for (int32_t start = 0; start < n; ++start)
        for (int32_t length = lo; length <= top && start + length <= n; ++length)
          all.push_back(Run(start, length, 1, n));
      break;
    case CoefficientType::CyclicalSequence:
      // A run over all n categories is the same set from each start, so it is kept for start 0
      // only. With n 4 and lengths 3..4, ABCD appears once but BCD, CDA and DAB stay.
      for (int32_t start = 0; start < n; ++start)
        for (int32_t length = lo; length <= top; ++length)
          if (length < n || start == 0)
            all.push_back(Run(start, length, 1, n));
      break;
    case CoefficientType::LeftCut:
    case CoefficientType::Cuts:
      // Cuts leaves the full length out of its left half, because the right half produces the same
      // set. For n 4 and lengths 4..4 the left half is empty and only DCBA remains.
      for (int32_t length = lo; length <= (type == CoefficientType::Cuts ? std::min(top, n - 1) : top); ++length)
        all.push_back(Run(0, length, 1, n));
      if (type == CoefficientType::LeftCut)
        break;
      [[fallthrough]];
    case CoefficientType::RightCut:
      // Right cuts start at the last category and go down, so their indices are in descending
      // order.
      for (int32_t length = lo; length <= top; ++length)
        all.push_back(Run(n - 1, length, -1, n));
      break;
    default: break;
  }
  return all;
}

TEST(CoefficientCursorTest, EveryLengthTypeGivesTheDefinedCoefficientsInOrder) {
  const CoefficientType types[] = {CoefficientType::Subset,           CoefficientType::Sequence,
                                   CoefficientType::CyclicalSequence, CoefficientType::Cuts,
                                   CoefficientType::LeftCut,          CoefficientType::RightCut};
  for (CoefficientType type : types)
    for (int32_t n = 1; n <= 6; ++n)
      for (int32_t lo = 1; lo <= n; ++lo)
        for (int32_t hi = lo; hi <= n + 1; ++hi) { // n + 1: lengths above n are capped
          SCOPED_TRACE(testing::Message() << "type " << CodeID(type) << " n " << n << " lo " << lo << " hi " << hi);
          const Coefficients expected = ReferenceCoefficients(type, n, lo, hi);
          const Coefficients walked = Walk(CoefficientRuleOf(type, n, lo, hi));
          ASSERT_EQ(walked, expected);
          std::set<Coefficient> distinct;
          // Sorting a copy makes AB and BA equal, so a repeated set is found even when its
          // categories come in another order.
          for (Coefficient c : walked) {
            std::sort(c.begin(), c.end());
            distinct.insert(c);
          }
          EXPECT_EQ(distinct.size(), walked.size()) << "a set of categories came twice";
        }
}

// The orders written out over A, B, C, D.
std::string Letters(const Coefficients& coefficients) {
  std::string text;
  for (const Coefficient& c : coefficients) {
    if (!text.empty())
      text += ", ";
    for (int32_t k : c)
      text += static_cast<char>('A' + k);
  }
  return text;
}

TEST(CoefficientCursorTest, ExampleOrdersOverFourCategories) {
  const struct {
    CoefficientType type;
    int32_t lo, hi;
    const char* order;
  } cases[] = {
      {CoefficientType::Subset, 1, 2, "A, AB, AC, AD, B, BC, BD, C, CD, D"},
      {CoefficientType::Subset, 2, 3, "AB, ABC, ABD, AC, ACD, AD, BC, BCD, BD, CD"},
      {CoefficientType::Subset, 4, 4, "ABCD"},
      {CoefficientType::Sequence, 1, 2, "A, AB, B, BC, C, CD, D"},
      {CoefficientType::CyclicalSequence, 2, 3, "AB, ABC, BC, BCD, CD, CDA, DA, DAB"},
      {CoefficientType::CyclicalSequence, 3, 9, "ABC, ABCD, BCD, CDA, DAB"},
      {CoefficientType::LeftCut, 1, 3, "A, AB, ABC"},
      {CoefficientType::RightCut, 1, 3, "D, DC, DCB"},
      {CoefficientType::Cuts, 1, 4, "A, AB, ABC, D, DC, DCB, DCBA"},
      {CoefficientType::Cuts, 4, 4, "DCBA"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Letters(Walk(CoefficientRuleOf(c.type, 4, c.lo, c.hi))), c.order) << CodeID(c.type);
}

TEST(CoefficientCursorTest, SingleCategoryTypesTakeTheirCategoryOrNothing) {
  const struct {
    CoefficientType type;
    int32_t selected, firstTrue, firstFalse;
    const char* order;
  } cases[] = {
      {CoefficientType::OneCategory, 2, -1, -1, "C"},
      {CoefficientType::OneCategory, -1, 0, 1, ""},
      {CoefficientType::BooleanTrue, -1, 1, 0, "B"},
      {CoefficientType::BooleanFalse, -1, 1, 0, "A"},
      {CoefficientType::BooleanBoth, -1, 1, 0, "B, A"},
      // No category of the bool type asked for: no coefficient, never an empty one.
      {CoefficientType::BooleanTrue, -1, -1, 0, ""},
      {CoefficientType::BooleanFalse, -1, 1, -1, ""},
      {CoefficientType::BooleanBoth, -1, -1, 0, "A"},
      {CoefficientType::BooleanBoth, -1, 1, -1, "B"},
  };
  // An index of -1 means there is no such category. Each type uses its own field: OneCategory
  // without a selection gives nothing although both bool categories are set. BooleanBoth puts the
  // true category first, even when its index is higher.
  for (const auto& c : cases) {
    CoefficientRule rule = CoefficientRuleOf(c.type, 3, 1, 1);
    rule.selected = c.selected;
    rule.firstTrue = c.firstTrue;
    rule.firstFalse = c.firstFalse;
    EXPECT_EQ(Letters(Walk(rule)), c.order) << CodeID(c.type);
  }
}

TEST(CoefficientCursorTest, GaceDecidesTheNegationPasses) {
  const struct {
    GaceType gace;
    const char* order;
    std::vector<bool> negations;
  } cases[] = {
      {GaceType::Positive, "A, B, C", {false, false, false}},
      {GaceType::Negative, "A, B, C", {true, true, true}},
      {GaceType::Both, "A, B, C, A, B, C", {false, false, false, true, true, true}},
  };
  for (const auto& c : cases) {
    CoefficientRule rule = CoefficientRuleOf(CoefficientType::Sequence, 3, 1, 1);
    rule.gaceType = CodeID(c.gace);
    CoefficientCursor cursor;
    // For Both the cursor starts positive and must switch to negated by itself after the first
    // full pass, so three coefficients become six steps.
    cursor.SetNegated(c.gace == GaceType::Negative);
    std::vector<bool> negations;
    EXPECT_EQ(Letters(WalkCoefficients(cursor, rule, &negations)), c.order);
    EXPECT_EQ(negations, c.negations);
  }
  CoefficientRule unknown = CoefficientRuleOf(CoefficientType::Sequence, 3, 1, 1);
  // A gace type outside the three above must yield no coefficient, not fall back to a positive
  // pass.
  unknown.gaceType = 7;
  EXPECT_TRUE(Walk(unknown).empty());
}

TEST(CoefficientCursorTest, LinkedPositionsCopyTheLeaderOnce) {
  const CoefficientRule rule = CoefficientRuleOf(CoefficientType::Sequence, 3, 1, 2);
  CoefficientCursor leader;
  CoefficientCursor follower;
  follower.FollowLeader(&leader);
  EXPECT_FALSE(follower.HasNextCoefficient(rule)) << "nothing to copy before the leader moves";
  while (leader.HasNextCoefficient(rule)) {
    leader.AdvanceCoefficient(rule);
    // After one copy the follower reports no more, so it has to be reset each time the leader
    // moves before it can copy again.
    follower.ResetCoefficient();
    ASSERT_TRUE(follower.HasNextCoefficient(rule));
    follower.AdvanceCoefficient(rule);
    EXPECT_EQ(follower.Indices(), leader.Indices());
    EXPECT_FALSE(follower.HasNextCoefficient(rule));
  }
}

} // namespace
} // namespace zelkor
