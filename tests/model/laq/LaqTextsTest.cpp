// The texts of LAQ maps and their owners: a map's text under its options,
// joined texts, short names and the mapping of a source text's tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/laq/LaqTexts.h"

namespace zelkor {
namespace {

// Checks the text rules on plain LaqMapFields values, without a database or loaded objects. The
// builder functions fill the fields for a group, quantifier or filter map, and the tests pass them
// singly or in lists to the functions that render, join, name and map them. The expected strings
// are exact, so a change of wording or separator shows up here.
const std::string kLaqTextsAge = "Age";
// The name itself contains a tag, which shows that inserted text is not searched for tags again.
const std::string kLaqTextsIncome = "Income <#Succedent#>";
const std::string kLaqTextsPim = "p-Implication";
const std::string kLaqTextsPimShort = "PIM";

// The IDs have to run from 1 without gaps, because LaqTextsMap finds a name at index type - 1.
const std::vector<LaqTagType> kLaqTextsTypes = {{1, "Antecedent"}, {2, "Succedent"}, {3, "Condition"},
                                                {4, "FirstSet"},   {5, "SecondSet"}, {6, "Quantifier"},
                                                {7, "Filter"}};

// The type has to be 1 to 7. A null group leaves the map unmapped, and an alias also turns on
// useTextForMapping, without which the map would not ask for it.
LaqMapFields LaqTextsMap(int32_t type, const std::string* group = nullptr, const std::string* alias = nullptr) {
  LaqMapFields map;
  map.typeID = type;
  map.typeName = kLaqTextsTypes[type - 1].name;
  map.hasGroup = group != nullptr;
  map.groupName = group == nullptr ? std::string() : *group;
  if (alias != nullptr) {
    map.useTextForMapping = true;
    map.textAlias = *alias;
  }
  return map;
}

LaqMapFields LaqTextsQuantifier(bool set) {
  LaqMapFields map = LaqTextsMap(LaqMapTypeID(LaqMapType::Quantifier));
  if (set) {
    map.hasQuantifier = true;
    map.quantifierName = kLaqTextsPim;
    map.quantifierShortName = kLaqTextsPimShort;
  }
  return map;
}

// The four flags are independent of each other. With none set the map still has a text, "no
// filter", unlike an unmapped group or quantifier.
LaqMapFields LaqTextsFilter(bool background, bool dataSpecific, bool proven, bool rejected) {
  LaqMapFields map = LaqTextsMap(LaqMapTypeID(LaqMapType::Filter));
  map.filterScopeBackground = background;
  map.filterScopeDataSpecific = dataSpecific;
  map.filterValidityProven = proven;
  map.filterValidityRejected = rejected;
  return map;
}

TEST(LaqTexts, AMapRendersUnderItsOptions) {
  const std::string alias = "the age";
  // The options are positional: question mark for an unmapped map, use of the alias, short names.
  const SLaqMapTextOptions plain{}, question{true, false, false}, aliased{false, true, false}, brief{false, false, true};
  // The numbers in the filter cases are flag positions: 1 is background and 4 is rejected. The
  // texts follow the order of the flags.
  const struct {
    const char* name;
    LaqMapFields map;
    SLaqMapTextOptions options;
    const char* text;
    bool hasText;
  } cases[] = {
      {"group unmapped", LaqTextsMap(1), plain, "Antecedent", false},
      {"group unmapped, ?", LaqTextsMap(4), question, "?", false},
      {"group", LaqTextsMap(2, &kLaqTextsAge), plain, "Age", true},
      {"group with alias, alias off", LaqTextsMap(2, &kLaqTextsAge, &alias), plain, "Age", true},
      {"group with alias", LaqTextsMap(2, &kLaqTextsAge, &alias), aliased, "the age", true},
      {"quantifier unmapped", LaqTextsQuantifier(false), plain, "Quantifier", false},
      {"quantifier", LaqTextsQuantifier(true), plain, "p-Implication", true},
      {"quantifier short", LaqTextsQuantifier(true), brief, "PIM", true},
      {"no filter", LaqTextsFilter(false, false, false, false), plain, "no filter", true},
      {"filter 1 and 4", LaqTextsFilter(true, false, false, true), plain,
       "background knowledge, rejected dependencies", true},
      {"filter 1 and 4 short", LaqTextsFilter(true, false, false, true), brief, "BK, rej.", true},
      {"filter all short", LaqTextsFilter(true, true, true, true), brief, "BK, DS, proven, rej.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LaqMapGetText(c.map, c.options), c.text);
    EXPECT_EQ(LaqMapHasText(c.map), c.hasText);
  }
  // The builder gave this map the name Antecedent, but type 9 is none of the known ones, so it
  // counts as having no text.
  LaqMapFields unknown = LaqTextsMap(1);
  unknown.typeID = 9;
  EXPECT_EQ(LaqMapGetText(unknown, question), "?");
  EXPECT_FALSE(LaqMapHasText(unknown));
}

TEST(LaqTexts, JoinedTextsShowOnlyTheFirstUnmappedByName) {
  const std::string alias = "A";
  // In turn these give the type name, "?" for the second unmapped map, the alias A instead of Age,
  // and the long quantifier name. Joining therefore uses aliases but not short names.
  const std::vector<LaqMapFields> maps = {LaqTextsQuantifier(false), LaqTextsQuantifier(false),
                                          LaqTextsMap(1, &kLaqTextsAge, &alias), LaqTextsQuantifier(true)};
  EXPECT_EQ(LaqJoinTexts(maps), "Quantifier, ?, A, p-Implication");
  EXPECT_EQ(LaqJoinTexts({}), "");
}

TEST(LaqTexts, ShortNamesNameConditionAndQuantifiers) {
  // A condition map adds C even without a group. A set quantifier adds its short name and an unset
  // one Quant plus the task type, joined by a comma; without a quantifier map the name still ends
  // in Quant4ft.
  const struct {
    const char* taskType;
    std::vector<LaqMapFields> maps;
    const char* name;
  } cases[] = {
      {"4ft",
       {LaqTextsMap(1), LaqTextsMap(2), LaqTextsMap(3), LaqTextsQuantifier(false)},
       "LAQ_4ft_C_Quant4ft"},
      {"4ft", {LaqTextsMap(1), LaqTextsMap(2), LaqTextsQuantifier(false)}, "LAQ_4ft_Quant4ft"},
      {"4ft", {LaqTextsMap(1)}, "LAQ_4ft_Quant4ft"},
      {"SD4ft",
       {LaqTextsMap(3), LaqTextsQuantifier(true), LaqTextsQuantifier(false)},
       "LAQ_SD4ft_C_PIM,QuantSD4ft"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LaqMakeShortName(c.taskType, c.maps), c.name);
}

TEST(LaqTexts, TagsMapToTheJoinedTextsOfTheirMaps) {
  // Two antecedent maps make the joined text "Age, ?": the unmapped one does not come first in the
  // list, so it shows as "?" and not by its type name.
  const std::vector<LaqMapFields> maps = {LaqTextsMap(1, &kLaqTextsAge), LaqTextsMap(2, &kLaqTextsIncome),
                                          LaqTextsMap(1)};
  // Tag names match regardless of case. An unknown name and a known type without a map give
  // different errors, and both report false. A tag that is never closed stays as plain text and is
  // no error.
  const struct {
    const char* source;
    const char* text;
    bool mapped;
  } cases[] = {
      {"no tags at all", "no tags at all", true},
      {"If <#Antecedent#> then <#Succedent#>", "If <#Age, ?#> then <#Income <#Succedent#>#>", true},
      {"<#antecedent#>", "<#Age, ?#>", true},
      {"<#Foo#> x", "ERROR:  Unknown tag name 'Foo'!", false},
      {"<#Condition#>", "ERROR:  No mapping found for tag 'Condition'!", false},
      {"<#Succedent#> and <#Antecedent", "<#Income <#Succedent#>#> and <#Antecedent", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const LaqMappedText mapped = LaqMapText(c.source, kLaqTextsTypes, maps);
    EXPECT_EQ(mapped.text, c.text);
    EXPECT_EQ(mapped.mapped, c.mapped);
  }
}

} // namespace
} // namespace zelkor
