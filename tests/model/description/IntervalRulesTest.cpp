// The rules of one interval: membership (tolerant for value objects, exact
// for raw numbers and texts) over all five value kinds, overlap, adjoining,
// texts, and the plans for taking a value or an interval out.
#include "model/description/IntervalRules.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/description/CQZValue.h"

#include "../ValueCodeLists.h"

#include "support/ValueKind.h"

namespace zelkor {
namespace {

using test::Kind;
using enum test::Kind;

// Intervals written as text: "<1;5)", "(2.5;+inf>", "<5;5>"; the values
// they need stay alive with the fixture.
class IntervalRules : public testing::Test {
protected:
  // A text that does not parse is reported, but an empty value of the kind still takes its place,
  // so the returned reference is valid and the test can go on to its own checks.
  const CQZValue& Value(Kind kind, const std::string& text) {
    std::unique_ptr<CQZValue> value = m_lists.FromText(kind, text);
    EXPECT_NE(value, nullptr) << text;
    if (value == nullptr)
      value = m_lists.Make(kind);
    // The vector holds pointers, so when it grows only the pointers move and references handed out
    // earlier stay valid.
    m_values.push_back(std::move(value));
    return *m_values.back();
  }
  const CQZValue& NullValue(Kind kind) {
    m_values.push_back(m_lists.Make(kind));
    m_values.back()->SetNull(true);
    return *m_values.back();
  }
  // Expects a bracket at each end and a ';' between the bounds. For "(1;5>" the separator is at 2:
  // the lower bound is the 1 character from index 1, the upper bound the 5 - 2 - 2 = 1 character
  // from index 3.
  IntervalBounds Interval(Kind kind, const std::string& text) {
    const size_t separator = text.find(';');
    IntervalBounds bounds;
    // Only '<' and '>' are looked for; any other character at an end makes a round bracket, which
    // leaves the bound out.
    bounds.leftBracketID = text.front() == '<' ? kSharpBracket : kRoundBracket;
    bounds.rightBracketID = text.back() == '>' ? kSharpBracket : kRoundBracket;
    bounds.from = &Value(kind, text.substr(1, separator - 1));
    bounds.to = &Value(kind, text.substr(separator + 1, text.size() - separator - 2));
    return bounds;
  }

  // Declared before m_values so that the values made from it are destroyed first.
  ValueCodeLists m_lists;
  std::vector<std::unique_ptr<CQZValue>> m_values;
};

struct MembershipCase {
  Kind kind;
  const char* interval;
  const char* value;
  bool contained;
};

TEST_F(IntervalRules, MembershipOfValueObjectsOverAllKinds) {
  // Tolerance works both ways. 2.0000000001 counts as 2 and so belongs to "<0;2>", but
  // 1.9999999999 also counts as 2 and is therefore shut out of "<0;2)". Texts compare without
  // regard to case, and infinity itself is a member where the bracket at it is sharp.
  const MembershipCase cases[] = {
      {Integer, "<5;5>", "5", true},
      {Integer, "<5;5>", "4", false},
      {Integer, "<5;5>", "6", false},
      {Integer, "<1;5)", "1", true},
      {Integer, "<1;5)", "5", false},
      {Integer, "(1;5>", "1", false},
      {Integer, "(1;5>", "5", true},
      {Integer, "(-inf;0)", "-2147483648", true},
      {Integer, "<0;+inf>", "+inf", true},
      {Float, "<0;2>", "2.0000000001", true},
      {Float, "<0;2)", "1.9999999999", false},
      {Float, "(2.5;+inf>", "2.5", false},
      {Float, "(2.5;+inf>", "1e300", true},
      {String, "<b;d)", "B", true},
      {String, "<b;d)", "c", true},
      {String, "<b;d)", "d", false},
      {String, "<b;d)", "a", false},
      {Boolean, "<no;no>", "no", true},
      {Boolean, "<no;no>", "yes", false},
      {Boolean, "(no;yes>", "yes", true},
      {DateTime, "<1000;2000)", "1000.0000000001", true},
      {DateTime, "<1000;2000)", "2000", false},
  };
  for (const MembershipCase& test : cases) {
    SCOPED_TRACE(std::string(test.interval) + " " + test.value);
    EXPECT_EQ(IntervalContains(Interval(test.kind, test.interval), Value(test.kind, test.value)), test.contained);
  }
}

// NULL is no member even between -inf and +inf. A bracket ID that is neither sharp nor round makes
// the interval hold nothing, whichever side it is on.
TEST_F(IntervalRules, NullValueAndUnknownBracketsHoldNothing) {
  for (Kind kind : {Integer, Float, String, Boolean, DateTime}) {
    SCOPED_TRACE(kind);
    IntervalBounds everything;
    everything.from = &Value(kind, "-inf");
    everything.to = &Value(kind, "+inf");
    everything.rightBracketID = kSharpBracket;
    EXPECT_FALSE(IntervalContains(everything, NullValue(kind)));
  }
  IntervalBounds odd = Interval(Integer, "<1;5>");
  // The value 3 lies well inside "<1;5>", so only the bracket can be the cause of the refusal.
  odd.leftBracketID = 3;
  EXPECT_FALSE(IntervalContains(odd, Value(Integer, "3")));
  EXPECT_FALSE(IntervalContainsLong(odd, 3));
  // The left bracket is restored first, so that the right one is tested alone.
  odd.leftBracketID = kSharpBracket;
  odd.rightBracketID = 0;
  EXPECT_FALSE(IntervalContains(odd, Value(Integer, "3")));
  EXPECT_FALSE(IntervalContainsLong(odd, 3));
}

// The raw forms compare without tolerance: 2.0000000001 is refused by "<0;2>", though the value
// object of the same number is accepted above. Raw texts still ignore case, as "C" in "<b;d)"
// shows.
TEST_F(IntervalRules, RawMembershipIsExact) {
  const IntervalBounds reals = Interval(Float, "<0;2>");
  EXPECT_TRUE(IntervalContainsDouble(reals, 2.0));
  EXPECT_FALSE(IntervalContainsDouble(reals, 2.0000000001));
  EXPECT_FALSE(IntervalContainsDouble(Interval(Float, "<0;2)"), 2.0));
  EXPECT_TRUE(IntervalContainsDouble(Interval(Float, "(-inf;+inf)"), 1e308));

  const IntervalBounds integers = Interval(Integer, "(1;5>");
  EXPECT_FALSE(IntervalContainsLong(integers, 1));
  EXPECT_TRUE(IntervalContainsLong(integers, 2));
  EXPECT_TRUE(IntervalContainsLong(integers, 5));
  EXPECT_FALSE(IntervalContainsLong(integers, 6));

  EXPECT_TRUE(IntervalContainsText(Interval(String, "<b;d)"), "C"));
  EXPECT_FALSE(IntervalContainsText(Interval(String, "<b;d)"), "d"));
  EXPECT_TRUE(IntervalContainsBool(Interval(Boolean, "<no;yes>"), true));
  EXPECT_FALSE(IntervalContainsBool(Interval(Boolean, "(no;yes)"), false));
}

// A NaN read from a double column sorts among the numbers but lies between
// no two of them; nor does a raw NaN.
TEST_F(IntervalRules, ANaNIsInNoInterval) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (Kind kind : {Float, DateTime}) {
    SCOPED_TRACE(kind);
    // The list includes the widest intervals, sharp and round. Comparisons with NaN are false, so
    // a test written as "not below and not above" would let it in.
    for (const char* interval : {"<1;1e308>", "<-inf;+inf>", "(-inf;+inf)", "<0;0>", "(1;+inf>"}) {
      SCOPED_TRACE(interval);
      std::unique_ptr<CQZValue> value = m_lists.Make(kind);
      value->SetDouble(nan);
      // Makes sure the value kept the NaN; otherwise the refusals below would prove nothing.
      ASSERT_TRUE(IsNotANumber(*value));
      EXPECT_FALSE(IntervalContains(Interval(kind, interval), *value));
      EXPECT_FALSE(IntervalContainsDouble(Interval(kind, interval), nan));
    }
  }
}

TEST_F(IntervalRules, RawMembershipWithNullBounds) {
  // A NULL bound lets everything through from below and nothing from above.
  IntervalBounds openBelow = Interval(Integer, "<1;5>");
  // Replaces the bound 1, below which -100 would have been refused.
  openBelow.from = &NullValue(Integer);
  EXPECT_TRUE(IntervalContainsLong(openBelow, -100));
  IntervalBounds openAbove = Interval(Integer, "<1;5>");
  // The value 3 lay inside the interval before this, so its refusal comes from the NULL bound
  // alone.
  openAbove.to = &NullValue(Integer);
  EXPECT_FALSE(IntervalContainsLong(openAbove, 3));
}

struct OverlapCase {
  Kind kind;
  const char* a;
  const char* b;
  bool overlap;
};

TEST_F(IntervalRules, OverlapBothWays) {
  // A shared border counts as overlap only if both brackets at it are sharp: "<1;3>" and "<3;5)"
  // share 3, while "<1;3)" and "<3;5)" share nothing. "<a;c>" meets "<C;e>" because case is
  // ignored.
  const OverlapCase cases[] = {
      {Integer, "<1;3>", "(3;5)", false},
      {Integer, "<1;3>", "<3;5)", true},
      {Integer, "<1;3)", "<3;5)", false},
      {Integer, "<1;3>", "<4;6>", false},
      {Integer, "<1;9>", "<4;6>", true},
      {Float, "(-inf;0)", "<0;+inf>", false},
      {Float, "(-inf;0>", "<0;+inf>", true},
      {String, "<a;c>", "<C;e>", true},
      {DateTime, "<1;2)", "<2;3)", false},
  };
  for (const OverlapCase& test : cases) {
    SCOPED_TRACE(std::string(test.a) + " " + test.b);
    EXPECT_EQ(IntervalsOverlap(Interval(test.kind, test.a), Interval(test.kind, test.b)), test.overlap);
    // The same pair with its sides swapped must give the same answer, so the table lists each pair
    // once.
    EXPECT_EQ(IntervalsOverlap(Interval(test.kind, test.b), Interval(test.kind, test.a)), test.overlap);
  }
}

// The last case guards the successor at the top of the range: 2147483647 plus 1, wrapped in 32
// bits, would be -2147483648, exactly where the second interval starts, and the two would seem to
// adjoin.
TEST_F(IntervalRules, AdjoiningNeedsEqualBordersOrConsecutiveIntegers) {
  // No integer lies between 3 and 4. The same borders as Float do not adjoin, since 3.5 would fall
  // in the gap.
  EXPECT_TRUE(IntervalsAdjoin(Interval(Integer, "<1;3>"), Interval(Integer, "<4;6>")));
  // Equal borders are enough even when both brackets are round, although 3 then belongs to neither
  // interval.
  EXPECT_TRUE(IntervalsAdjoin(Interval(Integer, "<1;3)"), Interval(Integer, "(3;6>")));
  EXPECT_FALSE(IntervalsAdjoin(Interval(Integer, "<1;3>"), Interval(Integer, "<5;6>")));
  EXPECT_FALSE(IntervalsAdjoin(Interval(Float, "<1;3>"), Interval(Float, "<4;6>")));
  EXPECT_TRUE(IntervalsAdjoin(Interval(Float, "<1;3)"), Interval(Float, "<3;6>")));
  // The largest integer has no successor.
  EXPECT_FALSE(IntervalsAdjoin(Interval(Integer, "<1;2147483647>"), Interval(Integer, "<-2147483648;0>")));
}

struct IntervalTextCase {
  Kind kind;
  const char* interval;
  const char* text;
};

TEST_F(IntervalRules, Texts) {
  // Equal bounds are written as a single value in sharp brackets whatever the brackets were, so
  // "(5;5)" reads "<5>" as well.
  const IntervalTextCase cases[] = {
      {Integer, "<5;5>", "<5>"},
      {Integer, "(5;5)", "<5>"},
      {Integer, "<1;5)", "<1;5)"},
      {Float, "(2.5;+inf>", "(2.5;+inf>"},
      {Float, "(-inf;0)", "(-inf;0)"},
      {String, "<a;b>", "<a;b>"},
      {Boolean, "<no;yes)", "<no;yes)"},
  };
  for (const IntervalTextCase& test : cases) {
    SCOPED_TRACE(test.interval);
    EXPECT_EQ(IntervalText(Interval(test.kind, test.interval)), test.text);
  }
}

// Names the change that takes the value out; the plan itself alters no interval.
struct RemovalCase {
  const char* interval;
  const char* value;
  ValueRemoval removal;
};

TEST_F(IntervalRules, PlansForTakingOneValueOut) {
  // Removing a border value only opens its bracket, so "<1;5>" without 1 becomes "(1;5>". Removing
  // 3 from the middle needs two intervals. A value already shut out by a round bracket is not
  // contained.
  const RemovalCase cases[] = {
      {"<5;5>", "5", ValueRemoval::WholeInterval}, {"<5;5>", "4", ValueRemoval::NotContained},
      {"<1;5>", "1", ValueRemoval::OpenLeft},      {"<1;5>", "5", ValueRemoval::OpenRight},
      {"<1;5>", "3", ValueRemoval::Split},         {"(1;5>", "1", ValueRemoval::NotContained},
  };
  for (const RemovalCase& test : cases) {
    SCOPED_TRACE(std::string(test.interval) + " " + test.value);
    EXPECT_EQ(PlanValueRemoval(Interval(Integer, test.interval), Value(Integer, test.value)), test.removal);
  }
}

struct SubtractionCase {
  const char* taken;
  const char* removed;
  // "untouched", "covered", or the rests as intervals joined by a space.
  const char* rests;
};

TEST_F(IntervalRules, PlansForTakingAnIntervalOut) {
  // Where the removed interval ends, the bracket turns over: taking "(3;9>" leaves 3 behind and
  // gives "<1;3>", taking "<3;9>" gives "<1;3)". Taking "(1;5)" out of "<1;5>" leaves just the two
  // border points.
  const SubtractionCase cases[] = {
      {"<1;5>", "<2;4>", "<1;2) (4;5>"},
      {"<1;5>", "(1;5)", "<1> <5>"},
      {"<1;5>", "<1;5>", "covered"},
      {"<2;4>", "<1;5>", "covered"},
      {"<1;5>", "<3;9>", "<1;3)"},
      {"<1;5>", "(3;9>", "<1;3>"},
      {"<3;9>", "<1;5>", "(5;9>"},
      {"<1;2>", "<3;4>", "untouched"},
      {"<3;4>", "<1;2>", "untouched"},
  };
  for (const SubtractionCase& test : cases) {
    SCOPED_TRACE(std::string(test.taken) + " - " + test.removed);
    // Kept in a variable because the rests reuse its outer bounds and brackets; the plan supplies
    // only the inner borders.
    const IntervalBounds taken = Interval(Integer, test.taken);
    const IntervalSubtraction plan = PlanIntervalSubtraction(taken, Interval(Integer, test.removed));
    std::string rests;
    // The flag is asked first, because no rest on either side otherwise means that nothing
    // remains.
    if (plan.untouched)
      rests = "untouched";
    else if (!plan.leftRestEnd && !plan.rightRestStart)
      rests = "covered";
    // For "<1;5>" less "<2;4>" the left rest keeps "<1" and ends at 2 with a round bracket, giving
    // "<1;2)".
    if (plan.leftRestEnd)
      rests = IntervalText({taken.from, plan.leftRestEnd->value, taken.leftBracketID, plan.leftRestEnd->bracketID});
    // In the same example the right rest starts at 4 with a round bracket and keeps "5>", giving
    // "(4;5>".
    if (plan.rightRestStart) {
      const IntervalBounds right{plan.rightRestStart->value, taken.to, plan.rightRestStart->bracketID,
                                 taken.rightBracketID};
      rests += (rests.empty() ? "" : " ") + IntervalText(right);
    }
    EXPECT_EQ(rests, test.rests);
  }
}

} // namespace
} // namespace zelkor
