// A membership of an attribute in a further group (a tmQuantityInGroup
// row). Its attribute owns it; the group only lists it. A membership whose
// group is not loaded has none and is still listed with its attribute.
// Memberships leave no activity rows.
#pragma once

#include <memory>

#include "model/CDBWrap.h"
#include "model/CSortDBWrapArray.h"

namespace zelkor {

class CDBAttributeInGroup;
class CQZAttribute;
class CQZAttributeGroup;

class CQZAttributeInGroup : public CDBWrap {
public:
  // Over a loaded row.
  CQZAttributeInGroup(CDBAttributeInGroup* record, CQZAttribute& attribute, CQZAttributeGroup* group);
  // Over a new row, owned until Add.
  CQZAttributeInGroup(std::unique_ptr<CDBAttributeInGroup> record, CQZAttribute& attribute, CQZAttributeGroup* group);

  CDBAttributeInGroup* GetMembershipRecord() const;
  CQZAttribute& GetAttribute() const { return *m_attribute; }
  CQZAttributeGroup* GetGroup() const { return m_group; }

  // Listed by its attribute.
  bool IsRegistered() const override;
  // Into the attribute's list, then the group's.
  void Register() override;
  void Unregister() override;

  // A new membership of `attribute` in `group` on a new row that copies
  // this one's texts; not added yet.
  std::unique_ptr<CQZAttributeInGroup> CopyTo(CQZAttribute& attribute, CQZAttributeGroup* group) const;

private:
  CQZAttribute* m_attribute;
  CQZAttributeGroup* m_group;
};

// Memberships by row ID; the attribute's list owns them, the group's
// borrows.
class CSortQZAttributeInGroupArray : public CSortDBWrapArray {
public:
  CQZAttributeInGroup* GetMembership(int32_t index) const { return static_cast<CQZAttributeInGroup*>(GetAt(index)); }
};

} // namespace zelkor
