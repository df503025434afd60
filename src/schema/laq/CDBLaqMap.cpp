/*
 * Turns a pattern's map into a LAQ's map, choosing the attribute group that fills the part, and
 * declares how a map is counted and listed. The choice is made once, in the constructor; the
 * finished map holds just the resulting group and keeps no link to the pattern map.
 */
#include "schema/laq/CDBLaqMap.h"

#include "schema/laq/CDBLaqPatternGridItem.h"
#include "schema/laq/CDBLaqPatternMap.h"
#include "schema/system/BuiltInRows.h"

namespace zelkor {

namespace {

// The attribute group a map made from `patternMap` fills its part with.
CDBAttributeGroup* PartFromPattern(const CDBLaqPatternMap& patternMap, const CDBLaqPatternGridItem* gridItem) {
  // The pattern map's own group wins over the cell: an antecedent map that names group A gives A,
  // and one that names none gives the cell's row group.
  if (CDBAttributeGroup* group = patternMap.GetPart())
    return group;
  const CDBObjectList* mapType = patternMap.GetMapType();
  // Both pointers are dereferenced below, and without a map type there is no side of the cell to
  // choose.
  if (gridItem == nullptr || mapType == nullptr)
    return nullptr;
  if (mapType->GetID() == CodeID(LaqMapType::Antecedent))
    return gridItem->GetRowGroup();
  if (mapType->GetID() == CodeID(LaqMapType::Succedent))
    return gridItem->GetColGroup();
  // Other map types have no matching side in the grid, so the part stays empty.
  return nullptr;
}

} // namespace

CDBLaqMap::CDBLaqMap(int32_t id, CDBLaq* laq, const CDBLaqPatternMap& patternMap, const CDBLaqPatternGridItem* gridItem)
    : LaqMapRow(id, laq, patternMap.GetMapType()) {
  TakeSettings(patternMap, PartFromPattern(patternMap, gridItem));
}

std::span<const CountedRef> CDBLaqMap::CountedRefs() {
  static constexpr CountedRef kRefs[] = {Counts<&CDBLaqMap::m_part>()};
  return kRefs;
}

std::span<const ParentLink> CDBLaqMap::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBLaqMap::m_owner, &CDBLaq::Maps, CDBLaqMap>()};
  return kLinks;
}

} // namespace zelkor
