/*
 * Reduces two threshold bounds to one value by compare type: 2 and 6 give 2, 6 or 4.
 */
#include "schema/system/CompareTypes.h"

namespace zelkor {

double CombineByCompareType(double a, double b, CompareType compareType) {
  switch (compareType) {
    case CompareType::Less:
    case CompareType::LessOrEqual: return a < b ? a : b;
    case CompareType::Greater:
    case CompareType::GreaterOrEqual: return a > b ? a : b;
    default: return (a + b) * 0.5;
  }
}

} // namespace zelkor
