/*
 * Computes the ratio of two counts and offers the counts and the ratio by numeric id, together
 * with their names and descriptions.
 */
#include "counting/CETCetnost.h"

#include <array>

#include "core/values/Numbers.h"

namespace zelkor {

namespace {

struct ETCountName {
  const char* name;
  const char* description;
};
// The position is the id used by GetValue, so the order must match its cases, and a new row also
// needs the limits of 3 below raised.
constexpr std::array<ETCountName, 3> kETCountNames = {{
    {"All", "Number of all cases"},
    {"Correct", "Number of correct cases"},
    {"Accuracy", "Ratio of correct cases to the all cases"},
}};

} // namespace

double ETRatio(int32_t numerator, int32_t denominator) {
  // The cast avoids integer division: 3 of 4 gives 0.75, not 0.
  return denominator == 0 ? kUndefinedValue : static_cast<double>(numerator) / denominator;
}

std::string FormatETRatio(double ratio) { return IsNaN(ratio) ? "-" : FormatDouble(ratio, 3); }

double CETCetnost::GetRatio() const { return ETRatio(m_correct, m_all); }

double CETCetnost::GetValue(int32_t id) const {
  switch (id) {
    case 0: return m_all;
    case 1: return m_correct;
    // Undefined when m_all is 0, so callers must expect that as well as numbers.
    case 2: return GetRatio();
    default: return 0;
  }
}

std::string CETCetnost::GetValueName(int32_t id) {
  return id >= 0 && id < 3 ? kETCountNames[static_cast<size_t>(id)].name : "";
}

std::string CETCetnost::GetValueDescription(int32_t id) {
  return id >= 0 && id < 3 ? kETCountNames[static_cast<size_t>(id)].description : "";
}

} // namespace zelkor
