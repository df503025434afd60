// The template tags a four-fold table answers, for the 4ft hypothesis and
// for each table of the Ac4ft and SD4ft pairs: its support, its confidence
// and the "QuantifierValue" loop over the 27 four-fold measures.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "counting/CFTCetnost.h"

namespace zelkor {

// The items of the "QuantifierValue" loop: every four-fold measure.
inline constexpr int32_t kFourFoldMeasureLoopCount = CFTCetnost::kValueCount;

// The answer for `rest` (the tag, or its part after a state prefix and
// dot): "QuantifierValueSupport", "QuantifierValueConfidence" or
// "QuantifierValue.<item>#<n>", whose values are trimmed of trailing zeros
// when `trimmedValues`; messages name `wholeTag`. None when `rest` is none
// of them.
std::optional<bool> FourFoldTableTag(const CFTCetnost& table, std::string_view rest, std::string_view wholeTag,
                                     bool trimmedValues, std::string& text);

} // namespace zelkor
