/*
 * Enters grid rows and grid columns in separate lists of their pattern.
 */
#include "schema/laq/CDBLaqPatternGridLine.h"

namespace zelkor {

std::span<const ParentLink> CDBLaqPatternGridRow::ParentLinks() {
  // The pattern pointer is inherited from the shared line template, so the concrete row class is
  // named as the last argument.
  static constexpr ParentLink kLinks[] = {
      LinkInto<&CDBLaqPatternGridRow::m_pattern, &CDBLaqPattern::GridRows, CDBLaqPatternGridRow>()};
  return kLinks;
}

std::span<const ParentLink> CDBLaqPatternGridCol::ParentLinks() {
  static constexpr ParentLink kLinks[] = {
      LinkInto<&CDBLaqPatternGridCol::m_pattern, &CDBLaqPattern::GridCols, CDBLaqPatternGridCol>()};
  return kLinks;
}

} // namespace zelkor
