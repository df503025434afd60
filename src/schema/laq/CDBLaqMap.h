// Maps of LAQs (tqLaqMap): what fills one part of the task a LAQ
// describes. A map counts its attribute group as used.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "schema/description/CDBAttributeGroup.h"
#include "schema/laq/CDBLaq.h"
#include "schema/laq/LaqMapRow.h"

namespace zelkor {

class CDBLaqPatternMap;
class CDBLaqPatternGridItem;

inline constexpr DBTableInfo kTqLaqMap{"tqLaqMap", 252, -1};

class CDBLaqMap : public LaqMapRow<CDBLaqMap, CDBObject, CDBLaq, CDBAttributeGroup> {
public:
  static constexpr const DBTableInfo& kTable = kTqLaqMap;
  static constexpr std::string_view kOwnerColumn = "LaqID";
  static constexpr std::string_view kPartColumn = "QuantityGroupID";
  static std::span<const CountedRef> CountedRefs();
  // Listed by its LAQ.
  static std::span<const ParentLink> ParentLinks();

  using LaqMapRow::LaqMapRow;
  // A map of `laq` made from a pattern map: its settings, and where it has
  // no attribute group, for an antecedent the cell's row group and for a
  // succedent the cell's column group.
  CDBLaqMap(int32_t id, CDBLaq* laq, const CDBLaqPatternMap& patternMap, const CDBLaqPatternGridItem* gridItem);
};

class CSortDBLaqMapArray : public DBTableArray<CDBLaqMap> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
