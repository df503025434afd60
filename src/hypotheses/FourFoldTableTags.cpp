/*
 * Turns one tag of a four-fold table into text by comparing it with two fixed names and then
 * reading it as an indexed item of the measure loop, and gives no value when none fits.
 */
#include "hypotheses/FourFoldTableTags.h"

#include "core/values/Numbers.h"
#include "core/texts/Texts.h"
#include "hypotheses/IndexedTag.h"

namespace zelkor {
namespace {

constexpr int kFourFoldRatioDecimals = 6;

} // namespace

std::optional<bool> FourFoldTableTag(const CFTCetnost& table, std::string_view rest, std::string_view wholeTag,
                                     bool trimmedValues, std::string& text) {
  if (EqualsNoCase(rest, "QuantifierValueSupport")) {
    text = FormatDouble(table.Support(), kFourFoldRatioDecimals);
    return true;
  }
  if (EqualsNoCase(rest, "QuantifierValueConfidence")) {
    // Without a + b the confidence has no value and prints as such.
    const double confidence = table.ConfidenceOrUndefined();
    text = IsNaN(confidence) ? "undef." : FormatDouble(confidence, kFourFoldRatioDecimals);
    return true;
  }
  // Both fixed names begin with this loop's name as well, so they are settled first.
  if (const std::optional<IndexedTag> tag = ReadIndexedTag(rest, "QuantifierValue"))
    return MeasureLoopTag(table, *tag, wholeTag, trimmedValues, text);
  return std::nullopt;
}

} // namespace zelkor
