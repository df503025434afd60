/*
 * Decides what lies in an interval, how two intervals relate, how one is written, and what is left
 * when a value or another interval is taken out. The answers rest on the sign of a comparison
 * between a bound and a value, with the bracket deciding at the border: sharp includes it, round
 * leaves it out. The two Plan functions change nothing themselves; they return a description for
 * the caller to carry out. The functions that compare dereference `from` and `to` unchecked, so
 * both bounds must be set.
 */
#include "model/description/IntervalRules.h"

#include <array>
#include <cmath>

#include "model/description/CQZValue.h"
#include "schema/system/CDBValue.h"

namespace zelkor {

namespace {

constexpr int32_t kIntegerSubType = 1;

struct BracketTexts {
  int32_t id;
  std::string_view left;
  std::string_view right;
};
constexpr std::array<BracketTexts, 2> kBracketTexts{{
    {kSharpBracket, "<", ">"},
    {kRoundBracket, "(", ")"},
}};

const BracketTexts* FindBracket(int32_t bracketID) {
  for (const BracketTexts& bracket : kBracketTexts)
    if (bracket.id == bracketID)
      return &bracket;
  return nullptr;
}

// Whether a comparison result passes one side: a sharp bracket lets the
// border through, a round one does not, an unknown one nothing.
bool PassesBorder(int32_t bracketID, int order) {
  if (bracketID == kSharpBracket)
    return order <= 0;
  if (bracketID == kRoundBracket)
    return order < 0;
  return false;
}

// `compareRaw(bound)` gives the sign of (bound - raw value).
template <typename CompareRaw>
bool ContainsRaw(const IntervalBounds& interval, CompareRaw compareRaw) {
  // The right side needs the sign of (raw value - bound), hence the minus. For (3;7> and 7, the
  // left order is negative and passes the round bracket, and the right order is 0 and passes the
  // sharp one.
  return PassesBorder(interval.leftBracketID, compareRaw(*interval.from)) &&
         PassesBorder(interval.rightBracketID, -compareRaw(*interval.to));
}

// `first` ends before `second` starts (at a shared border one of them
// leaves out, too).
bool EndsBefore(const IntervalBounds& first, const IntervalBounds& second) {
  const int order = CompareValues(*second.from, *first.to);
  if (order != 0)
    return order > 0;
  return !(first.rightBracketID == kSharpBracket && second.leftBracketID == kSharpBracket);
}

bool IsFiniteInteger(const CQZValue& value) {
  return value.GetSubTypeID() == kIntegerSubType && !value.IsNull() && value.IsFinite();
}

} // namespace

std::string_view LeftBracketText(int32_t bracketID) {
  // An unknown bracket gives an empty text, not an error.
  const BracketTexts* bracket = FindBracket(bracketID);
  return bracket == nullptr ? std::string_view() : bracket->left;
}

std::string_view RightBracketText(int32_t bracketID) {
  const BracketTexts* bracket = FindBracket(bracketID);
  return bracket == nullptr ? std::string_view() : bracket->right;
}

// Where an interval is cut, the border belongs to exactly one side, so the rest gets the bracket
// the removed part does not have.
int32_t OppositeBracket(int32_t bracketID) { return bracketID == kSharpBracket ? kRoundBracket : kSharpBracket; }

bool IntervalContains(const IntervalBounds& interval, const CQZValue& value) {
  // A NaN sorts among the numbers but lies between no two of them.
  if (IsNotANumber(value))
    return false;
  return PassesBorder(interval.leftBracketID, CompareValues(*interval.from, value)) &&
         PassesBorder(interval.rightBracketID, CompareValues(value, *interval.to));
}

bool IntervalContainsLong(const IntervalBounds& interval, int32_t n) {
  return ContainsRaw(interval, [n](const CQZValue& bound) { return CompareValueWithLong(bound, n); });
}

bool IntervalContainsDouble(const IntervalBounds& interval, double x) {
  // As in IntervalContains, a NaN is turned away before comparing, because its place in the sort
  // order could put it between two bounds.
  if (std::isnan(x))
    return false;
  return ContainsRaw(interval, [x](const CQZValue& bound) { return CompareValueWithDouble(bound, x); });
}

bool IntervalContainsBool(const IntervalBounds& interval, bool b) {
  return ContainsRaw(interval, [b](const CQZValue& bound) { return CompareValueWithBool(bound, b); });
}

bool IntervalContainsText(const IntervalBounds& interval, std::string_view text) {
  return ContainsRaw(interval, [text](const CQZValue& bound) { return CompareValueWithText(bound, text); });
}

bool IntervalsOverlap(const IntervalBounds& a, const IntervalBounds& b) {
  // Two intervals overlap when neither ends before the other starts: <1;5> and <5;9> share 5,
  // while <1;5) and <5;9> share nothing.
  return !EndsBefore(a, b) && !EndsBefore(b, a);
}

bool IntervalsAdjoin(const IntervalBounds& previous, const IntervalBounds& next) {
  // Equal borders adjoin whatever their brackets are.
  if (CompareValues(*previous.to, *next.from) == 0)
    return true;
  // Only integers have a next value, so <1;4> and <5;9> adjoin through 4 + 1 = 5. The test also
  // has to come before valueLong is read below.
  if (!IsFiniteInteger(*previous.to) || !IsFiniteInteger(*next.from))
    return false;
  // Widened so that the largest integer has no successor instead of
  // wrapping round to the smallest.
  return int64_t{previous.to->GetValueRecord()->valueLong} + 1 == next.from->GetValueRecord()->valueLong;
}

std::string IntervalText(const IntervalBounds& interval) {
  const std::string fromText = interval.from->GetText();
  // An interval of a single value is written with sharp brackets around that one value, such as
  // <5>, whatever its own brackets; others look like <1;5).
  if (CompareValues(*interval.from, *interval.to) == 0)
    return "<" + fromText + ">";
  std::string text(LeftBracketText(interval.leftBracketID));
  text += fromText;
  text += ';';
  text += interval.to->GetText();
  text += RightBracketText(interval.rightBracketID);
  return text;
}

ValueRemoval PlanValueRemoval(const IntervalBounds& interval, const CQZValue& value) {
  // The order of the tests matters: once the value is known to be inside, equality with a border
  // means that border is included. For <1;5>, removing 1 gives OpenLeft, 5 gives OpenRight and 3
  // gives Split.
  if (!IntervalContains(interval, value))
    return ValueRemoval::NotContained;
  if (CompareValues(*interval.from, *interval.to) == 0)
    return ValueRemoval::WholeInterval;
  if (CompareValues(value, *interval.from) == 0)
    return ValueRemoval::OpenLeft;
  if (CompareValues(value, *interval.to) == 0)
    return ValueRemoval::OpenRight;
  return ValueRemoval::Split;
}

// Describes `taken` without `removed` as up to two rests: one from the start of `taken` to
// leftRestEnd, one from rightRestStart to its end. <1;9> without <3;5> gives the ends 3 and 5 with
// round brackets, so <1;3) and (5;9> remain. If neither bound is set and `untouched` is false,
// nothing remains, as for <3;5> without <1;9>.
IntervalSubtraction PlanIntervalSubtraction(const IntervalBounds& taken, const IntervalBounds& removed) {
  IntervalSubtraction plan;
  const int startOrder = CompareValues(*taken.from, *removed.from);
  if (startOrder < 0) {
    if (CompareValues(*taken.to, *removed.from) < 0) {
      plan.untouched = true;
      return plan;
    }
    plan.leftRestEnd = RestBound{removed.from, OppositeBracket(removed.leftBracketID)};
  } else if (startOrder == 0 && removed.leftBracketID == kRoundBracket && taken.leftBracketID == kSharpBracket) {
    // Both start at the same value, but only `taken` includes it, so that single value is the left
    // rest: <3;9> without (3;5> keeps <3;3>.
    plan.leftRestEnd = RestBound{taken.from, kSharpBracket};
  }
  const int endOrder = CompareValues(*removed.to, *taken.to);
  if (endOrder < 0) {
    if (CompareValues(*removed.to, *taken.from) < 0) {
      // The plan starts over, so an untouched interval carries no rest bounds.
      plan = IntervalSubtraction{};
      plan.untouched = true;
      return plan;
    }
    plan.rightRestStart = RestBound{removed.to, OppositeBracket(removed.rightBracketID)};
  } else if (endOrder == 0 && removed.rightBracketID == kRoundBracket && taken.rightBracketID == kSharpBracket) {
    // The mirror case at the right end: <1;9> without <5;9) keeps <9;9> as its right rest.
    plan.rightRestStart = RestBound{taken.to, kSharpBracket};
  }
  return plan;
}

} // namespace zelkor
