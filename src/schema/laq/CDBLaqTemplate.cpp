/*
 * Describes a template's columns and its parent group to the table layer.
 */
#include "schema/laq/CDBLaqTemplate.h"

namespace zelkor {

std::span<const ColumnSpec> CDBLaqTemplate::OwnColumns() {
  // Leading and trailing columns join with nothing between them, as for a pattern.
  static constexpr auto kColumns = JoinColumns(LeadingColumns(), TrailingColumns());
  return kColumns;
}

std::span<const ParentLink> CDBLaqTemplate::ParentLinks() {
  static constexpr ParentLink kLinks[] = {
      LinkInto<&CDBLaqTemplate::m_group, &CDBLaqTemplateGroup::Members, CDBLaqTemplate>()};
  return kLinks;
}

} // namespace zelkor
