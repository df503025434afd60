// The task export's second view of the hypotheses: the array
// "HypothesisByValue", the task's hypotheses ordered by the value of the
// task's first quantifier, the largest first, so that a report can list
// the strongest hypotheses first ("HypothesisInGroup" keeps their order
// of generation).
#pragma once

#include <string_view>

namespace zelkor {

class CQZObjectArray;
class TagArray;

inline constexpr std::string_view kHypothesisByValueArray = "HypothesisByValue";

// Fills `sorted` (a borrowing array, emptied first) with the items of
// `hypotheses`, stably ordered by the number each answers for the tag
// "InterestMeasure.Value#0", the largest first. Items without such a
// number (no quantifier, an undefined value) follow the others in their
// own order.
void SortByFirstQuantifierValue(const TagArray& hypotheses, CQZObjectArray& sorted);

} // namespace zelkor
