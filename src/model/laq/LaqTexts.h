// The texts of LAQ maps and of their owners (patterns and LAQs): what a map
// renders for a tag, the joined texts of several maps, the generated short
// name and the mapping of a source text's tags. They work on what a map
// shows of itself, so both map kinds (and their owners) share them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "schema/system/BuiltInRows.h"

namespace zelkor {

constexpr int32_t LaqMapTypeID(LaqMapType type) { return static_cast<int32_t>(type); }

// A map type row: its ID and Name (the tag).
struct LaqTagType {
  int32_t id = 0;
  std::string name;
};

// What a map shows of itself.
struct LaqMapFields {
  int32_t typeID = 0;
  // The Name of the map type row.
  std::string typeName;
  bool useTextForMapping = false;
  std::string textAlias;
  // The attribute group's Name; types 1 to 5.
  bool hasGroup = false;
  std::string groupName;
  // The quantifier type's Name and ShortName; type 6.
  bool hasQuantifier = false;
  std::string quantifierName;
  std::string quantifierShortName;
  bool filterScopeBackground = true;
  bool filterScopeDataSpecific = true;
  bool filterValidityProven = true;
  bool filterValidityRejected = true;
};

struct SLaqMapTextOptions {
  bool UnmappedAsQuestionMark = false;
  bool UseAlias = false;
  bool ShortForm = false;
};

// A group for types 1 to 5, a quantifier for 6, always for 7.
bool LaqMapHasText(const LaqMapFields& map);
std::string LaqMapGetText(const LaqMapFields& map, const SLaqMapTextOptions& options);
// The texts of the maps in order, separated by ", ": the first with
// unmapped shown by its type's name, the later ones as "?"; aliases used,
// long forms.
std::string LaqJoinTexts(std::span<const LaqMapFields> maps);
// "LAQ_<task type><_C when a condition map><_quantifiers>", the task
// type's ShortName being `taskType`.
std::string LaqMakeShortName(const std::string& taskType, std::span<const LaqMapFields> maps);

// The outcome of mapping a source text: the mapped text (or the error text
// that takes its place) and whether every tag was mapped.
struct LaqMappedText {
  std::string text;
  bool mapped = true;
};

// Replaces each tag name between "<#" and "#>" by the joined texts of the
// maps of that type (the brackets stay). The search goes on after the
// inserted text, so a group name or alias holding "<#" is never mapped
// again. An unclosed "<#" ends the mapping.
LaqMappedText LaqMapText(const std::string& sourceText, std::span<const LaqTagType> mapTypes,
                         std::span<const LaqMapFields> maps);

} // namespace zelkor
