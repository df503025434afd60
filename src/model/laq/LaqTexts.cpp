/*
 * Renders LAQ maps as text and puts those texts into source texts and generated short names.
 * LaqMapText finds each tag, resolves its name to a map type, gathers the maps of that type and
 * has LaqJoinTexts render them one by one through LaqMapGetText. LaqMakeShortName uses the same
 * rendering for quantifiers, but with short forms and without aliases. The functions work on the
 * values passed in and keep no state between calls.
 */
#include "model/laq/LaqTexts.h"

#include <algorithm>
#include <vector>

#include "core/texts/Texts.h"
#include "db/DBUnitRules.h"

namespace zelkor {

namespace {

constexpr std::string_view kTagOpen = "<#";
constexpr std::string_view kTagClose = "#>";

// A range test, so it depends on the group types having consecutive IDs from Antecedent to
// SecondSet.
bool IsGroupType(int32_t typeID) { return typeID >= LaqMapTypeID(LaqMapType::Antecedent) && typeID <= LaqMapTypeID(LaqMapType::SecondSet); }

// Both the map and the caller must ask for the alias. An empty alias is not replaced by the name:
// the map then renders as empty text.
bool ShowsAlias(const LaqMapFields& map, const SLaqMapTextOptions& options) {
  return map.useTextForMapping && options.UseAlias;
}

std::string Unmapped(const LaqMapFields& map, const SLaqMapTextOptions& options) {
  return options.UnmappedAsQuestionMark ? "?" : map.typeName;
}

std::string FilterCaption(const LaqMapFields& map, bool shortForm) {
  // The table fixes the order of the captions. With background and rejected on, the short form is
  // "BK, rej."; with all four switches off the caption is "no filter".
  const struct {
    bool on;
    const char* full;
    const char* brief;
  } switches[] = {
      {map.filterScopeBackground, "background knowledge", "BK"},
      {map.filterScopeDataSpecific, "data specific knowledge", "DS"},
      {map.filterValidityProven, "proven dependencies", "proven"},
      {map.filterValidityRejected, "rejected dependencies", "rej."},
  };
  std::string caption;
  for (const auto& filter : switches) {
    if (!filter.on)
      continue;
    if (!caption.empty())
      caption += ", ";
    caption += shortForm ? filter.brief : filter.full;
  }
  return caption.empty() ? "no filter" : caption;
}

const LaqTagType* FindMapType(std::span<const LaqTagType> mapTypes, std::string_view name) {
  // Tag names match without regard to case, and the first matching type wins. The pointer refers
  // into the caller's span, so it is valid only as long as that is.
  for (const LaqTagType& type : mapTypes)
    if (EqualsNoCase(type.name, name))
      return &type;
  return nullptr;
}

std::vector<LaqMapFields> MapsOfType(std::span<const LaqMapFields> maps, int32_t typeID) {
  std::vector<LaqMapFields> found;
  std::copy_if(maps.begin(), maps.end(), std::back_inserter(found),
               [typeID](const LaqMapFields& map) { return map.typeID == typeID; });
  return found;
}

} // namespace

bool LaqMapHasText(const LaqMapFields& map) {
  if (IsGroupType(map.typeID))
    return map.hasGroup;
  if (map.typeID == LaqMapTypeID(LaqMapType::Quantifier))
    return map.hasQuantifier;
  return map.typeID == LaqMapTypeID(LaqMapType::Filter);
}

std::string LaqMapGetText(const LaqMapFields& map, const SLaqMapTextOptions& options) {
  if (IsGroupType(map.typeID)) {
    // The missing group is tested before the alias, so an alias never hides that a map has nothing
    // assigned. The quantifier branch keeps the same order.
    if (!map.hasGroup)
      return Unmapped(map, options);
    return ShowsAlias(map, options) ? map.textAlias : map.groupName;
  }
  if (map.typeID == LaqMapTypeID(LaqMapType::Quantifier)) {
    if (!map.hasQuantifier)
      return Unmapped(map, options);
    if (ShowsAlias(map, options))
      return map.textAlias;
    return options.ShortForm ? map.quantifierShortName : map.quantifierName;
  }
  if (map.typeID == LaqMapTypeID(LaqMapType::Filter))
    return ShowsAlias(map, options) ? map.textAlias : FilterCaption(map, options.ShortForm);
  return "?";
}

std::string LaqJoinTexts(std::span<const LaqMapFields> maps) {
  std::string joined;
  for (size_t index = 0; index < maps.size(); ++index) {
    // For two maps without a group, of a type named "X", this gives "X, ?": the type's name
    // appears once and is not repeated for later gaps.
    const SLaqMapTextOptions options{index > 0, true, false};
    joined += (index > 0 ? ", " : "") + LaqMapGetText(maps[index], options);
  }
  return joined;
}

std::string LaqMakeShortName(const std::string& taskType, std::span<const LaqMapFields> maps) {
  const bool hasCondition = std::any_of(maps.begin(), maps.end(),
                                        [](const LaqMapFields& map) { return map.typeID == LaqMapTypeID(LaqMapType::Condition); });
  std::string quantifiers;
  for (const LaqMapFields& map : MapsOfType(maps, LaqMapTypeID(LaqMapType::Quantifier))) {
    // The first quantifier is led by "_", later ones by ",". For task type "T", a condition map, a
    // quantifier with short name "Q1" and a quantifier map without a quantifier, the name is
    // "LAQ_T_C_Q1,QuantT".
    quantifiers += quantifiers.empty() ? "_" : ",";
    quantifiers += map.hasQuantifier ? LaqMapGetText(map, {false, false, true}) : "Quant" + taskType;
  }
  if (quantifiers.empty())
    quantifiers = "_Quant" + taskType;
  return "LAQ_" + taskType + (hasCondition ? "_C" : "") + quantifiers;
}

LaqMappedText LaqMapText(const std::string& sourceText, std::span<const LaqTagType> mapTypes,
                         std::span<const LaqMapFields> maps) {
  std::string text = sourceText;
  size_t from = 0;
  for (;;) {
    const size_t open = text.find(kTagOpen, from);
    // npos is carried through, so the one test on `close` covers both a missing "<#" and a missing
    // "#>".
    const size_t nameStart = open == std::string::npos ? open : open + kTagOpen.size();
    const size_t close = open == std::string::npos ? open : text.find(kTagClose, nameStart);
    if (close == std::string::npos)
      return {text, true};
    const std::string name = text.substr(nameStart, close - nameStart);
    const LaqTagType* type = FindMapType(mapTypes, name);
    // The error replaces the whole text, so tags already mapped in this run are dropped with it.
    if (type == nullptr)
      return {FormatMessage("%s Unknown tag name '%s'!", {"ERROR: ", name}), false};
    const std::vector<LaqMapFields> tagged = MapsOfType(maps, type->id);
    if (tagged.empty())
      return {FormatMessage("%s No mapping found for tag '%s'!", {"ERROR: ", name}), false};
    const std::string joined = LaqJoinTexts(tagged);
    // In "a <#X#> b" the name starts at 4. Replaced by "Group1", the text becomes "a <#Group1#> b"
    // and the search goes on at 4 + 6 + 2 = 12, just behind "#>".
    text.replace(nameStart, name.size(), joined);
    // On after the inserted text and its "#>".
    from = nameStart + joined.size() + kTagClose.size();
  }
}

} // namespace zelkor
