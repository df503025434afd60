/*
 * Keeps a group's place in the tree and its lists of attributes in step. Register files the group
 * in the root's array and then either under its parent or as the root group, and Unregister undoes
 * both. Attributes and memberships report themselves through the Add and Remove pairs. Each such
 * call also maintains m_members, the union of the home attributes and those named by memberships,
 * so an attribute leaves it only when neither list holds it any longer.
 */
#include "model/description/CQZAttributeGroup.h"

#include <algorithm>
#include <memory>

#include "db/CDBMetabase.h"
#include "db/DBUnitRules.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/WrapLoading.h"
#include "schema/description/CDBAttributeGroup.h"

namespace zelkor {

namespace {

// Backslashes would read as path separators where group names make paths.
std::string WithoutBackslashes(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '-');
  return name;
}

std::unique_ptr<CDBAttributeGroup> NewGroupRow(const std::string& name, CQZAttributeGroup* parent) {
  return std::make_unique<CDBAttributeGroup>(CDBAttributeGroup::NewID(), WithoutBackslashes(name),
                                             parent == nullptr ? nullptr : parent->GetGroupRecord());
}

// Finds only groups that are already registered. A child built before its parent would get a null
// parent, and Register would then make it the root group. A null row or no current metabase also
// gives null.
CQZAttributeGroup* RegisteredGroupOf(const CDBAttributeGroup* row) {
  CQZMetabase* root = CQZMetabase::Current();
  return row == nullptr || root == nullptr ? nullptr : root->AttributeGroups().FindGroupByRecord(row);
}

} // namespace

CQZAttributeGroup* CSortQZAttributeGroupNameArray::GetGroup(int32_t index) const {
  return static_cast<CQZAttributeGroup*>(GetAt(index));
}

CQZAttributeGroup* CSortQZAttributeGroupNameArray::FindGroupByName(std::string_view name) const {
  return static_cast<CQZAttributeGroup*>(FindByName(name));
}

CQZAttributeGroup* CSortQZAttributeGroupNameArray::FindGroupByRecord(const CDBAttributeGroup* row) const {
  return static_cast<CQZAttributeGroup*>(FindByRecord(row));
}

// Rows are taken by level, then name, because the constructor looks its parent up among the groups
// registered so far.
bool CSortQZAttributeGroupNameArray::LoadFromDB() {
  return LoadTreeWrappers<CDBAttributeGroup, CSortDBAttributeGroupLevelNameArray>(
      [](CDBAttributeGroup* row) { return std::make_unique<CQZAttributeGroup>(row); });
}

CQZAttributeGroup::CQZAttributeGroup(CDBAttributeGroup* record)
    : RootWrap(record), m_parent(RegisteredGroupOf(record->GetParentGroup())) {}

CQZAttributeGroup::CQZAttributeGroup(const std::string& name, CQZAttributeGroup* parent)
    : RootWrap(NewGroupRow(name, parent)), m_parent(parent) {}

CQZAttributeGroup::~CQZAttributeGroup() = default;

CSortDBWrapArray* CQZAttributeGroup::RegistryArray() { return RootArray(&CQZMetabase::AttributeGroups); }

CDBAttributeGroup* CQZAttributeGroup::GetGroupRecord() const { return static_cast<CDBAttributeGroup*>(GetRecord()); }

bool CQZAttributeGroup::Remove() {
  // A membership's Remove makes its attribute let go of it.
  return RemoveAndDestroyAll(m_childGroups) && RemoveAndDestroyAll(m_memberships) && RootWrap::Remove();
}

void CQZAttributeGroup::Register() {
  RootWrap::Register();
  if (m_parent != nullptr)
    ListIn(m_parent->m_childGroups);
  else if (CQZMetabase* root = CQZMetabase::Current())
    root->SetRootAttributeGroup(this);
}

void CQZAttributeGroup::Unregister() {
  // Another parentless group may have become the root group since, so the root's pointer is
  // cleared only while it still names this one.
  if (m_parent != nullptr)
    UnlistFrom(m_parent->m_childGroups);
  else if (CQZMetabase* root = CQZMetabase::Current(); root != nullptr && root->GetRootAttributeGroup() == this)
    root->SetRootAttributeGroup(nullptr);
  RootWrap::Unregister();
}

void CQZAttributeGroup::AddAttribute(CQZAttribute* attribute) {
  (void)m_attributes.InsertElement(attribute);
  (void)m_members.InsertElement(attribute);
}

void CQZAttributeGroup::RemoveAttribute(CQZAttribute* attribute) {
  // The attribute must leave m_attributes first: DropMemberIfUnheld looks there and would
  // otherwise still count it as held.
  m_attributes.RemoveElement(attribute);
  DropMemberIfUnheld(attribute, nullptr);
}

void CQZAttributeGroup::AddMembership(CQZAttributeInGroup* membership) {
  (void)m_memberships.InsertElement(membership);
  (void)m_members.InsertElement(&membership->GetAttribute());
}

void CQZAttributeGroup::RemoveMembership(CQZAttributeInGroup* membership) {
  m_memberships.RemoveElement(membership);
  // The membership is read here for its attribute, so it must still be alive when it is removed.
  DropMemberIfUnheld(&membership->GetAttribute(), membership);
}

bool CQZAttributeGroup::IsNamedByMembership(const CQZAttribute* attribute, const CQZAttributeInGroup* except) const {
  for (const CDBWrap* element : m_memberships) {
    const auto* membership = static_cast<const CQZAttributeInGroup*>(element);
    if (membership != except && &membership->GetAttribute() == attribute)
      return true;
  }
  return false;
}

// Take an attribute at home here that also has a membership here: removing the membership keeps it
// in m_members because m_attributes still holds it, and a later RemoveAttribute finds neither and
// drops it.
void CQZAttributeGroup::DropMemberIfUnheld(CQZAttribute* attribute, const CQZAttributeInGroup* except) {
  if (m_attributes.IndexOfElement(attribute) == -1 && !IsNamedByMembership(attribute, except))
    m_members.RemoveElement(attribute);
}

} // namespace zelkor
