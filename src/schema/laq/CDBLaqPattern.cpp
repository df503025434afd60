/*
 * Describes a pattern's columns and parent to the table layer and copies patterns. Clone leaves
 * the maps out, so a full copy also needs CopyMapsFrom.
 */
#include "schema/laq/CDBLaqPattern.h"

#include "schema/laq/CDBLaqPatternMap.h"

namespace zelkor {

std::span<const ColumnSpec> CDBLaqPattern::OwnColumns() {
  // Static, so that the returned span does not outlive the array.
  static constexpr auto kColumns = JoinColumns(LeadingColumns(), TrailingColumns());
  return kColumns;
}

std::span<const ParentLink> CDBLaqPattern::ParentLinks() {
  static constexpr ParentLink kLinks[] = {
      LinkInto<&CDBLaqPattern::m_group, &CDBLaqPatternGroup::Members, CDBLaqPattern>()};
  return kLinks;
}

std::unique_ptr<CDBLaqPattern> CDBLaqPattern::Clone() const {
  auto copy = std::make_unique<CDBLaqPattern>(NewID(), m_name, m_taskType, m_group);
  // The constructor call above passes no texts, so they are carried over here.
  CopyTextsTo(*copy);
  return copy;
}

bool CDBLaqPattern::CopyMapsFrom(const CDBLaqPattern& source) { return CopyMapsInto(*this, source.m_maps); }

} // namespace zelkor
