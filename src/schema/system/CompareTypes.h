// Rules that follow from a compare type (tsCompareType): how two bounds of a
// threshold combine into the one value a quantifier's text shows.
#pragma once

#include "schema/system/BuiltInRows.h"

namespace zelkor {

// The value that stands for the bounds a and b under the compare type: the
// smaller for "<" and "<=", the larger for ">" and ">=", their mean for any
// other type (also an ID no built-in row has).
double CombineByCompareType(double a, double b, CompareType compareType);

} // namespace zelkor
