// Maps of LAQ patterns (tqLaqPatternMap): what fills one part of a task
// that a pattern describes. A map counts its attribute group as used.
#pragma once

#include <span>
#include <string_view>

#include "schema/description/CDBAttributeGroup.h"
#include "schema/laq/CDBLaqPattern.h"
#include "schema/laq/LaqMapRow.h"

namespace zelkor {

inline constexpr DBTableInfo kTqLaqPatternMap{"tqLaqPatternMap", 255, -1};

class CDBLaqPatternMap : public LaqMapRow<CDBLaqPatternMap, CDBObject, CDBLaqPattern, CDBAttributeGroup> {
public:
  static constexpr const DBTableInfo& kTable = kTqLaqPatternMap;
  static constexpr std::string_view kOwnerColumn = "LaqPatternID";
  static constexpr std::string_view kPartColumn = "QuantityGroupID";
  static std::span<const CountedRef> CountedRefs();
  // Listed by its pattern.
  static std::span<const ParentLink> ParentLinks();

  using LaqMapRow::LaqMapRow;
};

class CSortDBLaqPatternMapArray : public DBTableArray<CDBLaqPatternMap> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
