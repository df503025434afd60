// The rules of one interval over values, kept apart from the interval's
// rows so that membership, overlap, texts and the planning of a split can
// be decided without a database: what a value lies in, where two intervals
// meet, how an interval prints, and what is left of an interval once a
// value or another interval is taken out of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelkor {

class CQZValue;

// Bracket type IDs of the interval rows: 1 includes the border value,
// 2 leaves it out. Any other ID holds nothing on that side.
inline constexpr int32_t kSharpBracket = 1;
inline constexpr int32_t kRoundBracket = 2;

// One interval as its two bounds and bracket IDs; the bounds are borrowed.
struct IntervalBounds {
  const CQZValue* from = nullptr;
  const CQZValue* to = nullptr;
  int32_t leftBracketID = kSharpBracket;
  int32_t rightBracketID = kRoundBracket;
};

// "<" / "(" and ">" / ")"; empty for an unknown bracket ID.
std::string_view LeftBracketText(int32_t bracketID);
std::string_view RightBracketText(int32_t bracketID);
// 2 for 1 and 1 for 2: the bracket that closes a rest where another
// interval begins or ends.
int32_t OppositeBracket(int32_t bracketID);

// Membership of a value object, with the tolerant comparison of reals and
// date-times; a NULL value sorts below every bound that is not NULL. A NaN
// (IsNotANumber), value or raw number, is in no interval.
bool IntervalContains(const IntervalBounds& interval, const CQZValue& value);
// Membership of a raw number, truth value or text, compared exactly. A
// NULL bound lets everything through from below and nothing from above.
bool IntervalContainsLong(const IntervalBounds& interval, int32_t n);
bool IntervalContainsDouble(const IntervalBounds& interval, double x);
bool IntervalContainsBool(const IntervalBounds& interval, bool b);
bool IntervalContainsText(const IntervalBounds& interval, std::string_view text);

// True unless one interval ends before the other starts; intervals that
// touch at a value one of them leaves out do not overlap.
bool IntervalsOverlap(const IntervalBounds& a, const IntervalBounds& b);
// The next interval continues the previous one: its start equals the
// previous end (brackets aside), or both are integers one apart.
bool IntervalsAdjoin(const IntervalBounds& previous, const IntervalBounds& next);

// "<5>" when both bounds are equal (whatever the brackets), else
// "<1;5)", "(2.5;+inf>" and so on.
std::string IntervalText(const IntervalBounds& interval);

// What taking a single value out of an interval does to it.
enum class ValueRemoval {
  NotContained, // the interval stays as it is
  WholeInterval, // the interval is that value alone: it goes
  OpenLeft, // the value was the start: the left bracket opens
  OpenRight, // the value was the end: the right bracket opens
  Split, // inside: (from; value) and (value; to)
};
ValueRemoval PlanValueRemoval(const IntervalBounds& interval, const CQZValue& value);

// One end of what is left of an interval after another was taken out.
struct RestBound {
  const CQZValue* value = nullptr;
  int32_t bracketID = kSharpBracket;
};

// What is left of an interval T once an interval I is taken out of it.
// `untouched`: the two do not meet and T stays as it is. Otherwise the
// left rest runs from T's start to `leftRestEnd`, the right rest from
// `rightRestStart` to T's end; neither means I covers T.
struct IntervalSubtraction {
  bool untouched = false;
  std::optional<RestBound> leftRestEnd;
  std::optional<RestBound> rightRestStart;
};
IntervalSubtraction PlanIntervalSubtraction(const IntervalBounds& taken, const IntervalBounds& removed);

} // namespace zelkor
