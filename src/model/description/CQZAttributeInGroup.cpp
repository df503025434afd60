/*
 * Ties one attribute to one further group and keeps both sides' lists in step. Register lists the
 * membership with its attribute and, if it has a group, with that group, which then counts the
 * attribute among its members; Unregister takes it out of both. Being registered is judged by the
 * attribute's list alone, so a membership without a group still counts.
 */
#include "model/description/CQZAttributeInGroup.h"

#include "model/description/CQZAttribute.h"
#include "model/description/CQZAttributeGroup.h"
#include "schema/description/CDBAttributeInGroup.h"

namespace zelkor {

CQZAttributeInGroup::CQZAttributeInGroup(CDBAttributeInGroup* record, CQZAttribute& attribute,
                                         CQZAttributeGroup* group)
    : CDBWrap(record), m_attribute(&attribute), m_group(group) {}

CQZAttributeInGroup::CQZAttributeInGroup(std::unique_ptr<CDBAttributeInGroup> record, CQZAttribute& attribute,
                                         CQZAttributeGroup* group)
    : CDBWrap(std::move(record)), m_attribute(&attribute), m_group(group) {}

CDBAttributeInGroup* CQZAttributeInGroup::GetMembershipRecord() const {
  return static_cast<CDBAttributeInGroup*>(GetRecord());
}

bool CQZAttributeInGroup::IsRegistered() const { return m_attribute->GroupMemberships().IndexOfElement(this) != -1; }

void CQZAttributeInGroup::Register() {
  ListIn(m_attribute->GroupMemberships());
  if (m_group != nullptr)
    m_group->AddMembership(this);
  CDBWrap::Register();
}

// The group's list only borrows, so the membership has to leave it before it is destroyed, or the
// group would keep a dangling pointer.
void CQZAttributeInGroup::Unregister() {
  UnlistFrom(m_attribute->GroupMemberships());
  if (m_group != nullptr)
    m_group->RemoveMembership(this);
  CDBWrap::Unregister();
}

std::unique_ptr<CQZAttributeInGroup> CQZAttributeInGroup::CopyTo(CQZAttribute& attribute,
                                                                 CQZAttributeGroup* group) const {
  // The cloned row is handed to the owning constructor. A null group gives a row without a group
  // row and a membership that no group lists.
  return std::make_unique<CQZAttributeInGroup>(
      GetMembershipRecord()->Clone(attribute.GetAttributeRecord(), group == nullptr ? nullptr : group->GetGroupRecord()),
      attribute, group);
}

} // namespace zelkor
