// An attribute group of the object model: the wrapper of a tmQuantityGroup
// row in the tree the attributes are filed in. A group lists its child
// groups, the attributes whose home group it is, the memberships that name
// it, and every attribute it holds either way (each once). Removing a group
// removes its subtree and every membership in it, never an attribute. Also
// the root's list of groups by name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/arrays/Borrowing.h"
#include "model/CDBWrapName.h"
#include "model/CSortDBWrapNameArray.h"
#include "model/RootWrap.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZAttributeInGroup.h"

namespace zelkor {

class CDBAttributeGroup;
class CQZAttributeGroup;

// Groups by Name, then ID. The root's array owns them; the child lists of
// the groups borrow.
class CSortQZAttributeGroupNameArray : public CSortDBWrapNameArray {
public:
  CQZAttributeGroup* GetGroup(int32_t index) const;
  CQZAttributeGroup* FindGroupByName(std::string_view name) const;
  // The group that wraps this very row, or null.
  CQZAttributeGroup* FindGroupByRecord(const CDBAttributeGroup* row) const;
  // One group per tmQuantityGroup row in tree order (a parent before its
  // children), each linked; false at the first that fails.
  [[nodiscard]] bool LoadFromDB();
};

class CQZAttributeGroup : public RootWrap<CQZAttributeGroup, CDBWrapName> {
public:
  // Over a loaded row; the parent is the registered group of the row's
  // parent row, or none.
  explicit CQZAttributeGroup(CDBAttributeGroup* record);
  // A new group under `parent` (none: a root); every "\" of the name is
  // stored as "-".
  CQZAttributeGroup(const std::string& name, CQZAttributeGroup* parent);
  ~CQZAttributeGroup() override;

  static CSortDBWrapArray* RegistryArray();
  CDBAttributeGroup* GetGroupRecord() const;
  CQZAttributeGroup* GetParentGroup() const { return m_parent; }

  // Every child group (their subtrees first) and every membership of the
  // group, each from the metabase and memory, then the own row. False at
  // the first that cannot be deleted: what was removed before stays
  // removed, the rest stays listed. The attributes are not touched.
  [[nodiscard]] bool Remove() override;
  // Into the root's array, then the parent's child list; a group without a
  // parent becomes the root group.
  void Register() override;
  void Unregister() override;
  bool IsActivityLogged() const override { return true; }
  int32_t GetLogGroup() const override { return 200; }

  // An attribute whose home group this is.
  void AddAttribute(CQZAttribute* attribute);
  void RemoveAttribute(CQZAttribute* attribute);
  // A membership naming this group.
  void AddMembership(CQZAttributeInGroup* membership);
  void RemoveMembership(CQZAttributeInGroup* membership);

  // All borrow: the root's lists and the attributes own what is listed.
  Borrowing<CSortQZAttributeGroupNameArray>& ChildGroups() { return m_childGroups; }
  Borrowing<CSortQZAttributeNameArray>& Attributes() { return m_attributes; }
  Borrowing<CSortQZAttributeInGroupArray>& Memberships() { return m_memberships; }
  // Every attribute of the group, direct or by membership, once.
  Borrowing<CSortQZAttributeNameArray>& Members() { return m_members; }

private:
  // True when another membership than `except` names the attribute.
  bool IsNamedByMembership(const CQZAttribute* attribute, const CQZAttributeInGroup* except) const;
  // Out of the members unless it is still a direct attribute or named by a
  // membership.
  void DropMemberIfUnheld(CQZAttribute* attribute, const CQZAttributeInGroup* except);

  CQZAttributeGroup* m_parent = nullptr;
  Borrowing<CSortQZAttributeGroupNameArray> m_childGroups;
  Borrowing<CSortQZAttributeNameArray> m_attributes;
  Borrowing<CSortQZAttributeInGroupArray> m_memberships;
  Borrowing<CSortQZAttributeNameArray> m_members;
};

} // namespace zelkor
