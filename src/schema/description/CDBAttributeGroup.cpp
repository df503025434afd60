/*
 * Keeps a group's three attribute lists consistent and decides whether the group may be deleted or
 * belongs to an owner. An attribute reaches the group by home filing or by memberships, and the
 * list of all attributes is the union of both. Hence each removal checks for another route before
 * it drops an attribute from the union.
 */
#include "schema/description/CDBAttributeGroup.h"

#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBAttributeInGroup.h"

namespace zelkor {

std::span<const ColumnSpec> CDBAttributeGroup::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      ParentGroupColumn(),
      Col<&CDBAttributeGroup::m_savedCountUsed>("wSavedCountUsed", DBColumnType::Long),
  };
  return kColumns;
}

bool CDBAttributeGroup::CanDelete(const WindowContext* context) {
  if (!DBGroupTreeRow::CanDelete(context))
    return false;
  if (ReadInUse(*this, m_savedCountUsed))
    return RefuseDeletion(context, RefusalReport::LogAlwaysBoxUnlessQuiet,
                          FormatMessage("Group of attributes '%s' cannot be deleted because it is used!", {m_name}));
  if (!m_homeAttributes.IsEmpty() || !m_memberships.IsEmpty())
    return RefuseDeletion(
        context, RefusalReport::LogAlwaysBoxUnlessQuiet,
        FormatMessage("Group of attributes '%s' cannot be deleted because it is not empty!", {m_name}));
  return ChildrenCanDelete(m_childGroups, context);
}

bool CDBAttributeGroup::IsNamedByMembership(const CDBAttribute* attribute) const {
  for (const CDBAttributeInGroup* membership : m_memberships)
    if (membership->GetAttribute() == attribute)
      return true;
  return false;
}

void CDBAttributeGroup::AddAttribute(CDBAttribute* attribute) {
  m_homeAttributes.Add(attribute);
  m_allAttributes.Add(attribute);
}

void CDBAttributeGroup::RemoveAttribute(CDBAttribute* attribute) {
  m_homeAttributes.Remove(attribute);
  // An attribute filed here that also has one membership stays in the full list now and leaves it
  // when that membership goes.
  if (!IsNamedByMembership(attribute))
    m_allAttributes.Remove(attribute);
}

void CDBAttributeGroup::AddMembership(CDBAttributeInGroup* membership) {
  m_memberships.Add(membership);
  if (CDBAttribute* attribute = membership->GetAttribute())
    m_allAttributes.Add(attribute);
}

void CDBAttributeGroup::RemoveMembership(CDBAttributeInGroup* membership) {
  // Taken out first, or IsNamedByMembership would still find this membership and the attribute
  // would stay in the full list.
  m_memberships.Remove(membership);
  CDBAttribute* attribute = membership->GetAttribute();
  if (attribute != nullptr && !m_homeAttributes.Contains(attribute) && !IsNamedByMembership(attribute))
    m_allAttributes.Remove(attribute);
}

bool CDBAttributeGroup::BelongsTo(const CDBObject* owner, bool deep) const {
  if (owner == nullptr)
    return true;
  // A shallow question about a given owner is answered no; a deep one also descends the child
  // groups and stops at the first match.
  if (!deep)
    return false;
  for (const CDBAttribute* attribute : m_allAttributes)
    if (attribute->BelongsTo(owner, deep))
      return true;
  for (const CDBAttributeGroup* group : m_childGroups)
    if (group->BelongsTo(owner, deep))
      return true;
  return false;
}

} // namespace zelkor
