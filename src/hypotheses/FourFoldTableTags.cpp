#include "hypotheses/FourFoldTableTags.h"

#include <array>

#include "core/Numbers.h"
#include "core/Texts.h"
#include "hypotheses/IndexedTag.h"

namespace zelkor {
namespace {

constexpr int kFourFoldRatioDecimals = 6;

enum class FourFoldMeasureItem { Name, Value, Notice };
constexpr std::array<std::string_view, 3> kFourFoldMeasureItems{"Name", "Value", "Notice"};

bool FourFoldMeasureTag(const CFTCetnost& table, const IndexedTag& tag, std::string_view wholeTag, std::string& text) {
  const int32_t item = MatchItemByBeginning(tag, kFourFoldMeasureItems);
  if (item < 0)
    return AnswerUnknownParam(text, wholeTag);
  if (!IndexInLoop(tag, kFourFoldMeasureLoopCount))
    return AnswerIndexOutOfRange(text, wholeTag);
  const auto id = static_cast<int32_t>(tag.index);
  switch (static_cast<FourFoldMeasureItem>(item)) {
  case FourFoldMeasureItem::Name:
    text = CFTCetnost::GetValueName(id);
    break;
  case FourFoldMeasureItem::Value:
    text = FormatMeasureValue(table.GetValue(id), false);
    break;
  case FourFoldMeasureItem::Notice:
    text = CFTCetnost::GetValueDescription(id);
    break;
  }
  return true;
}

} // namespace

std::optional<bool> FourFoldTableTag(const CFTCetnost& table, std::string_view rest, std::string_view wholeTag,
                                     std::string& text) {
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
  if (const std::optional<IndexedTag> tag = ReadIndexedTag(rest, "QuantifierValue"))
    return FourFoldMeasureTag(table, *tag, wholeTag, text);
  return std::nullopt;
}

} // namespace zelkor
