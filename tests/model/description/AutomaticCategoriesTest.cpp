// The arithmetic of the automatic category methods: equal-width intervals
// over integers and reals, the choice of the most frequent values, the
// equifrequency walk, and the built-in names by language.
#include "model/description/AutomaticCategories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/values/Numbers.h"

namespace zelkor {
namespace {

// Bracket ID 1 stands for a closed end and is shown as < or >, any other as a round bracket. One
// string thus checks both bounds and both brackets of an interval.
template <typename Number>
std::string Text(const PlannedInterval<Number>& interval) {
  auto number = [](Number x) {
    if constexpr (std::is_same_v<Number, double>)
      return FormatDoubleTrimmed(x, 6);
    else
      return IntToString(x);
  };
  return std::string(interval.leftBracketID == 1 ? "<" : "(") + number(interval.from) + ";" + number(interval.to) +
         (interval.rightBracketID == 1 ? ">" : ")");
}

// Works with any plan that has GetCount and At. A plan without intervals gives an empty string,
// which is how the refused cases are expressed.
template <typename Plan>
std::string AllTexts(const Plan& plan) {
  std::string texts;
  for (int64_t k = 0; k < plan.GetCount(); ++k)
    texts += (k == 0 ? "" : " ") + Text(plan.At(k));
  return texts;
}

// Length and count are alternatives: a case gives one and leaves the other 0. With both 0 there is
// no step, so no intervals.
struct EquidistantCase {
  int32_t low;
  int32_t high;
  double length;
  int32_t count;
  bool closeLeft;
  const char* intervals;
};

// Integer neighbours do not share a bound when closed on the left: length 3 gives <0;2> and <3;5>.
// The last interval is closed on both sides and may pass the top, as <9;12> does for a top of 10.
// A length of 3.9 acts as 3 and 0.5 as 0, which makes nothing. From 0 to 4 by 1 there are four
// intervals, not five, because the last one takes in the top: <3;4>.
TEST(AutomaticCategories, EquidistantIntegers) {
  const EquidistantCase cases[] = {
      {0, 10, 3, 0, true, "<0;2> <3;5> <6;8> <9;12>"},
      {0, 10, 3, 0, false, "<0;3> (3;6> (6;9> (9;12>"},
      {0, 10, 0, 4, true, "<0;2> <3;5> <6;8> <9;12>"},
      {0, 10, 3.9, 0, false, "<0;3> (3;6> (6;9> (9;12>"},
      {0, 10, 0, 0, true, ""},
      {0, 10, 0.5, 0, true, ""},
      {5, 5, 1, 0, true, ""},
      {0, 4, 1, 0, true, "<0;0> <1;1> <2;2> <3;4>"},
      {-3, 3, 0, 2, false, "<-3;0> (0;3>"},
      // Negative arguments are refused by the callers; here they make nothing.
      {0, 10, -3, 0, true, ""},
      {0, 10, 0, -4, true, ""},
      // The top of the range is kept at the largest integer.
      {2147483640, 2147483647, 5, 0, false, "<2147483640;2147483645> (2147483645;2147483647>"},
  };
  for (const EquidistantCase& test : cases) {
    SCOPED_TRACE(test.intervals);
    EXPECT_EQ(AllTexts(EquidistantIntegers(test.low, test.high, test.length, test.count, test.closeLeft)),
              test.intervals);
  }
  // 10 / 4 is 2.5, and the step comes out as 3; a step of 2 would end four intervals at 8, short
  // of the top.
  EXPECT_EQ(EquidistantIntegers(0, 10, 0, 4, true).GetStep(), 3);
}

TEST(AutomaticCategories, EquidistantReals) {
  // Over reals neighbouring intervals share a bound, so one side has to be open: 0.25 belongs to
  // the second interval only. The last is closed on both sides so that 1 is not lost.
  const EquidistantReals quarters(0.0, 1.0, 0, 4, true);
  EXPECT_DOUBLE_EQ(quarters.GetLength(), 0.25);
  EXPECT_EQ(AllTexts(quarters), "<0;0.25) <0.25;0.5) <0.5;0.75) <0.75;1>");
  EXPECT_EQ(AllTexts(EquidistantReals(0.0, 1.0, 0.5, 0, false)), "<0;0.5> (0.5;1>");
  EXPECT_EQ(AllTexts(EquidistantReals(0.0, 1.0, 0, 0, false)), "");
  EXPECT_EQ(AllTexts(EquidistantReals(0.0, 1.0, -0.5, 0, false)), "");
  // An empty range with a count still makes one interval of width 1.
  EXPECT_EQ(AllTexts(EquidistantReals(2.0, 2.0, 0, 3, true)), "<2;3) <3;4) <4;5>");
  // The last interval reaches the top even when the steps fall short.
  const EquidistantReals thirds(0.0, 1.0, 0, 3, true);
  EXPECT_EQ(thirds.GetCount(), 3);
  EXPECT_GE(thirds.At(2).to, 1.0);
}

// The expected result holds positions in counts, in the order they were chosen. A frequency bound
// of 0 sets no limit, while a countMax of 0 chooses nothing.
struct SelectionCase {
  std::vector<uint32_t> counts;
  int32_t countMax;
  uint32_t frequencyMin;
  uint32_t frequencyMax;
  std::vector<size_t> selected;
};

// For counts 5, 7, 5 position 1 comes first, then the tie goes to position 2 before 0. A minimum
// of 6 leaves only the 7, and a maximum of 6 leaves only the two fives.
TEST(AutomaticCategories, MostFrequentValuesWithLaterFirstAmongEqualCounts) {
  const SelectionCase cases[] = {
      {{5, 7, 5}, 2, 0, 0, {1, 2}},
      {{5, 7, 5}, 3, 0, 0, {1, 2, 0}},
      {{5, 7, 5}, 0, 0, 0, {}},
      {{5, 7, 5}, 10, 6, 0, {1}},
      {{5, 7, 5}, 10, 0, 6, {2, 0}},
      {{1, 2, 3, 4}, 2, 0, 0, {3, 2}},
  };
  for (const SelectionCase& test : cases) {
    std::vector<ValueCount> values;
    for (uint32_t count : test.counts)
      values.push_back({count, true});
    EXPECT_EQ(SelectMostFrequent(values, test.countMax, test.frequencyMin, test.frequencyMax), test.selected);
  }
  // The entry with false is passed over although its count of 9 is the largest, and the remaining
  // position is still counted from the full list.
  const std::vector<ValueCount> withNull{{9, false}, {1, true}};
  EXPECT_EQ(SelectMostFrequent(withNull, 5, 0, 0), std::vector<size_t>{1});
}

// Each end is one past the last position of its group, so {1, 4} means position 0 alone and then
// positions 1 to 3.
struct SplitCase {
  std::vector<uint32_t> counts;
  int32_t categoryCount;
  std::vector<size_t> groupEnds;
};

TEST(AutomaticCategories, EquifrequencyWalk) {
  // Four ones in two groups have a target of 2; the second value would reach it exactly, so it
  // opens the next group and the last group takes the rest. Two values cannot fill five groups, so
  // only two come back.
  const SplitCase cases[] = {
      {{1, 1, 1, 1}, 2, {1, 4}},
      {{10, 10, 10, 10, 10, 10}, 3, {1, 3, 6}},
      {{100, 1, 1}, 3, {1, 2, 3}},
      {{1, 1}, 5, {1, 2}},
      {{3}, 1, {1}},
      {{}, 2, {}},
      {{4, 4}, 0, {}},
  };
  for (const SplitCase& test : cases) {
    std::vector<size_t> ends;
    // Each group must start where the one before ended and hold at least one value, so no value is
    // skipped or counted twice.
    size_t expectedFirst = 0;
    for (const FrequencyGroup& group : SplitEquifrequent(test.counts, test.categoryCount)) {
      EXPECT_EQ(group.first, expectedFirst);
      EXPECT_LT(group.first, group.end);
      ends.push_back(group.end);
      expectedFirst = group.end;
    }
    EXPECT_EQ(ends, test.groupEnds);
  }
}

// An empty piece, an index past the end and a negative index all give an empty string, so a caller
// cannot tell them apart.
TEST(AutomaticCategories, NamePiecesAndBuiltInNames) {
  EXPECT_EQ(NamePiece("a||c", 0), "a");
  EXPECT_EQ(NamePiece("a||c", 1), "");
  EXPECT_EQ(NamePiece("a||c", 2), "c");
  EXPECT_EQ(NamePiece("a||c", 3), "");
  EXPECT_EQ(NamePiece("a||c", -1), "");
  EXPECT_EQ(NamePiece("", 0), "");

  EXPECT_EQ(OthersCategoryName(0), "Others");
  EXPECT_EQ(OthersCategoryName(1), "Ostatní");
  EXPECT_EQ(OthersCategoryName(5), "Ostatni");
  EXPECT_EQ(NamePiece(MonthNames(1), 1), "únor");
  EXPECT_EQ(NamePiece(MonthNames(2), 11), "prosinec");
  EXPECT_EQ(NamePiece(WeekdayNames(1), 3), "Čt");
  EXPECT_EQ(NamePiece(WeekdayNames(0), WeekdayNameIndex(0, 1)), "Mon");
  EXPECT_EQ(NamePiece(WeekdayNames(0), WeekdayNameIndex(6, 1)), "Sun");
  EXPECT_EQ(NamePiece(EquifrequencyNames(0, 3), 1), "avg");
  EXPECT_EQ(NamePiece(EquifrequencyNames(1, 7), 3), "průměr");
  // Built-in names exist for 2 to 7 categories; the counts just outside, 1 and 8, give an empty
  // list.
  EXPECT_EQ(EquifrequencyNames(0, 1), "");
  EXPECT_EQ(EquifrequencyNames(0, 8), "");
  // The piece at count - 1 must have text and the one at count must not, so no list is too short
  // or too long. A trace of 42 means count 4, language 2.
  for (int32_t count = 2; count <= 7; ++count)
    for (int32_t language = 0; language < 3; ++language) {
      SCOPED_TRACE(count * 10 + language);
      EXPECT_EQ(NamePiece(EquifrequencyNames(language, count), count - 1).empty(), false);
      EXPECT_EQ(NamePiece(EquifrequencyNames(language, count), count), "");
    }
}

} // namespace
} // namespace zelkor
