/*
 * Counts the attribute group a pattern map names and enters the map in its pattern's list.
 */
#include "schema/laq/CDBLaqPatternMap.h"

namespace zelkor {

std::span<const CountedRef> CDBLaqPatternMap::CountedRefs() {
  static constexpr CountedRef kRefs[] = {Counts<&CDBLaqPatternMap::m_part>()};
  return kRefs;
}

std::span<const ParentLink> CDBLaqPatternMap::ParentLinks() {
  // The owner pointer is inherited, so the concrete class is named too.
  static constexpr ParentLink kLinks[] = {
      LinkInto<&CDBLaqPatternMap::m_owner, &CDBLaqPattern::Maps, CDBLaqPatternMap>()};
  return kLinks;
}

} // namespace zelkor
