/*
 * Ties an attribute to a further group by linking one row into lists on both sides. Either
 * reference may be null, and that side is then skipped.
 */
#include "schema/description/CDBAttributeInGroup.h"

#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBAttributeGroup.h"

namespace zelkor {

std::span<const ColumnSpec> CDBAttributeInGroup::OwnColumns() {
  using Row = CDBAttributeInGroup;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_attribute>("QuantityID", &TableOf<CDBAttribute>),
      RefCol<&Row::m_group>("QuantityGroupID", &TableOf<CDBAttributeGroup>),
      Col<&Row::m_description>("Description", DBColumnType::Memo),
      Col<&Row::m_notice>("Notice", DBColumnType::Memo),
  };
  return kColumns;
}

// The texts are copied but both references come from the caller, so a membership can be carried
// over to another attribute or group.
std::unique_ptr<CDBAttributeInGroup> CDBAttributeInGroup::Clone(CDBAttribute* attribute,
                                                                CDBAttributeGroup* group) const {
  auto clone = std::make_unique<CDBAttributeInGroup>(NewID(), attribute, group);
  clone->m_description = m_description;
  clone->m_notice = m_notice;
  return clone;
}

void CDBAttributeInGroup::LinkToParent() {
  DBTableRow::LinkToParent();
  if (m_attribute != nullptr)
    m_attribute->AddGroupMembership(this);
  if (m_group != nullptr)
    m_group->AddMembership(this);
}

void CDBAttributeInGroup::UnlinkFromParent() {
  if (m_attribute != nullptr)
    m_attribute->RemoveGroupMembership(this);
  // RemoveMembership reads this row's attribute, so m_attribute must still be what it was when the
  // row was linked.
  if (m_group != nullptr)
    m_group->RemoveMembership(this);
  DBTableRow::UnlinkFromParent();
}

bool CDBAttributeInGroup::BelongsTo(const CDBObject* owner, bool deep) const {
  return owner == nullptr || (deep && m_attribute != nullptr && m_attribute->BelongsTo(owner, deep));
}

} // namespace zelkor
