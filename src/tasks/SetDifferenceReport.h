// The pieces shared by the description reports of the set-difference and
// action-rule tasks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tasks/COutputASCII.h"

namespace zelkor {

class CDBObjectList;

// "Task parameters", then at indent 1 how the second set is built (a subset
// of the first set, or compared with it) and, for the procedures that print
// it, whether the sets must not overlap; an empty line.
void WriteSetDifferenceParameters(COutputASCII& report, bool joinedSet, std::optional<bool> strictDisjunction);

// The survey row of one quantifier: its name, then the source type's
// ShortName, the range text (when not empty), the comparison's ShortName,
// the threshold with 2 decimals and the value type's Name, single blanks
// between them.
void WriteSetQuantifierSurveyLine(COutputASCII& report, const std::string& name, const CDBObjectList* sourceType,
                                  std::string_view rangeText, const CDBObjectList* compareType, double valuePar,
                                  const CDBObjectList* valueType);

} // namespace zelkor
