/*
 * Answers a template tag about a pair of four-fold tables. The tag's state prefix picks the table,
 * and what follows its first dot is tried as a state name, a table value and a cell count, with
 * the indexed interest-measure loop read from the whole tag in between. Three outcomes run through
 * the steps: true with the answer in text, false for a tag that is recognised but refused, and no
 * value for a tag that is left to the caller.
 */
#include "hypotheses/FourFoldPairHypothesis.h"

namespace zelkor {
namespace {

constexpr std::string_view kPairInterestMeasure = "InterestMeasure";
constexpr size_t kPairNoState = 2;

enum class PairQuantifierItem { ID, Value, Name, ShortName, SourceType, Notice };

// The state whose prefix the tag begins with (the first prefix tested
// first), and the rest after the tag's first dot (the whole tag without
// one); no state and an empty rest otherwise.
size_t PairStateOf(std::span<const std::string_view, 2> prefixes, std::string_view tag, std::string_view& rest) {
  // With the prefixes "FirstSet" and "SecondSet", the tag "SecondSet.FreqA" gives state 1 and the
  // rest "FreqA".
  for (size_t state = 0; state < 2; ++state)
    if (StartsWithNoCase(tag, prefixes[state])) {
      const size_t dot = tag.find('.');
      rest = dot == std::string_view::npos ? tag : tag.substr(dot + 1);
      return state;
    }
  rest = {};
  return kPairNoState;
}

bool PairInterestMeasureTag(const FTCetnostPair& pair, const PairQuantifierSource* quantifiers,
                            std::string_view sourceTypeItem, const IndexedTag& tag, std::string& text) {
  // The order has to follow PairQuantifierItem, because the matched position is cast to it below:
  // position 4 is sourceTypeItem and becomes SourceType.
  const std::array<std::string_view, 6> items{"QuantifierID", "Value", "Name", "ShortName", sourceTypeItem, "Notice"};
  const int32_t item = MatchItemByBeginning(tag, items);
  if (item < 0)
    return AnswerUnknownParam(text, tag.tag);
  // The null test comes first, and the index is checked before it is narrowed to 32 bits and
  // passed on.
  if (quantifiers == nullptr || !IndexInLoop(tag, quantifiers->GetPairQuantifierCount()))
    return AnswerIndexOutOfRange(text, tag.tag);
  const auto n = static_cast<int32_t>(tag.index);
  const PairQuantifierSource::Setting setting = quantifiers->GetPairQuantifier(n);
  const CDBObjectList* type = setting.quantifierType;
  switch (static_cast<PairQuantifierItem>(item)) {
    case PairQuantifierItem::ID: text = std::to_string(setting.id); break;
    case PairQuantifierItem::Value:
      text = FormatMeasureValue(quantifiers->ComputePairQuantifierValue(n, pair), true);
      break;
    // A setting without a type still answers true, with an empty text.
    case PairQuantifierItem::Name: text = type == nullptr ? std::string() : type->GetName(); break;
    case PairQuantifierItem::ShortName: text = type == nullptr ? std::string() : type->GetShortName(); break;
    case PairQuantifierItem::SourceType:
      text = setting.sourceType == nullptr ? std::string() : setting.sourceType->GetShortName();
      break;
    case PairQuantifierItem::Notice: text = type == nullptr ? std::string() : type->GetNotice(); break;
  }
  return true;
}

// "FreqA" .. "FreqD" of a table; a lower-case letter is refused.
std::optional<bool> PairFrequencyTag(const CFTCetnost& table, std::string_view rest, std::string_view tag,
                                     std::string& text) {
  if (rest.size() != 5 || !StartsWithNoCase(rest, "Freq"))
    return std::nullopt;
  const char cell = rest[4];
  const int32_t* counts[] = {&table.a, &table.b, &table.c, &table.d};
  // The letter's distance from 'A' indexes counts, so 'C' gives 2 and reads table.c.
  if (cell >= 'A' && cell <= 'D') {
    text = std::to_string(*counts[cell - 'A']);
    return true;
  }
  // False rather than no value, so GetTagValue returns it and does not ask its base.
  if (cell >= 'a' && cell <= 'd') {
    text = "Unknow frequency identifier - " + std::string(tag);
    return false;
  }
  return std::nullopt;
}

} // namespace

std::optional<bool> FourFoldPairTag(const FTCetnostPair& pair, const PairQuantifierSource* quantifiers,
                                    std::span<const std::string_view, 2> statePrefixes, std::string_view sourceTypeItem,
                                    std::string_view tag, const std::function<std::string(size_t)>& stateText,
                                    std::string& text) {
  std::string_view rest;
  const size_t state = PairStateOf(statePrefixes, tag, rest);
  if (state != kPairNoState) {
    const CFTCetnost& table = state == 0 ? pair.First() : pair.Second();
    if (EqualsNoCase(rest, "Name")) {
      text = stateText(state);
      return true;
    }
    if (const std::optional<bool> answer = FourFoldTableTag(table, rest, tag, false, text))
      return answer;
  }
  // The loop belongs to the pair and not to one state, so the whole tag is read here, not rest.
  if (const std::optional<IndexedTag> measure = ReadIndexedTag(tag, kPairInterestMeasure))
    return PairInterestMeasureTag(pair, quantifiers, sourceTypeItem, *measure, text);
  if (state != kPairNoState)
    return PairFrequencyTag(state == 0 ? pair.First() : pair.Second(), rest, tag, text);
  return std::nullopt;
}

} // namespace zelkor
