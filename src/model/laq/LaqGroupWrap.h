// The shape of both LAQ group trees (pattern groups and LAQ groups): a node
// with its parent, child groups and members, registered in the root's
// array of its kind; the group without a parent is the root's top group.
// Self names its place in the root:
//   static CSortDBWrapArray* RegistryArray();
//   static Self** TopGroup();  (null while no root lives)
#pragma once

#include <memory>

#include "core/arrays/Borrowing.h"
#include "model/CDBWrapName.h"
#include "model/CSortDBWrapNameArray.h"
#include "model/RootWrap.h"
#include "model/WrapLoading.h"

namespace zelkor {

template <class Self, class Row, class MemberArray>
class LaqGroupWrap : public RootWrap<Self, CDBWrapName> {
  using Base = RootWrap<Self, CDBWrapName>;

public:
  // The parent is the registered group over the row's parent row.
  explicit LaqGroupWrap(Row* record) : Base(record), m_parent(RegisteredGroupOf(record->GetParentGroup())) {}

  Row* GetGroupRecord() const { return static_cast<Row*>(this->GetRecord()); }
  Self* GetParentGroup() const { return m_parent; }
  // Both borrow: the root's lists own the groups and their members.
  Borrowing<CSortDBWrapNameArray>& ChildGroups() { return m_children; }
  Borrowing<MemberArray>& Members() { return m_members; }

  // Into the root's array; under its parent, or the root's top group.
  void Register() override {
    if (m_parent != nullptr)
      this->ListIn(m_parent->ChildGroups());
    else if (Self** top = Self::TopGroup())
      *top = static_cast<Self*>(this);
    Base::Register();
  }
  void Unregister() override {
    if (m_parent != nullptr)
      this->UnlistFrom(m_parent->ChildGroups());
    else if (Self** top = Self::TopGroup(); top != nullptr && *top == this)
      *top = nullptr;
    Base::Unregister();
  }

  // One group per row, parents before their children (the level order of
  // `LevelArray`), each linked; false at the first that fails.
  template <class LevelArray>
  [[nodiscard]] static bool LoadTree() {
    return LoadTreeWrappers<Row, LevelArray>([](Row* row) { return std::make_unique<Self>(row); });
  }

private:
  static Self* RegisteredGroupOf(const Row* row) {
    const CSortDBWrapArray* array = Self::RegistryArray();
    return row == nullptr || array == nullptr ? nullptr : static_cast<Self*>(array->FindByRecord(row));
  }

  Self* m_parent;
  Borrowing<CSortDBWrapNameArray> m_children;
  Borrowing<MemberArray> m_members;
};

} // namespace zelkor
