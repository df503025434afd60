// The form of the three LAQ group trees (LAQs, patterns, templates). Unlike
// the attribute groups, only -1 means "no parent": a group whose parent is
// not present becomes the table's root pointer, replacing any earlier one,
// and is neither moved nor saved. A group lists its members (the LAQs,
// patterns or templates it holds) by key.
#pragma once

#include <span>

#include "db/DBGroupTree.h"

namespace zelkor {

// `Member` is the class of the rows a group holds; `Base` is
// CDBObjectGroup or a form of it that keeps its own database. Self words
// its refusal as kNotEmptyMessage.
template <class Self, class Member, class Base = CDBObjectGroup>
class LaqGroupRow : public DBGroupTreeRow<Self, Base> {
  using Tree = DBGroupTreeRow<Self, Base>;

public:
  static constexpr OrphanRule kOrphanRule = OrphanRule::BecomeRoot;
  using Tree::Tree;

  static std::span<const ColumnSpec> OwnColumns() {
    static constexpr ColumnSpec kColumns[] = {Tree::ParentGroupColumn()};
    return kColumns;
  }

  // The root row; then refused while it holds members (child groups do not
  // count), told in a box whenever a window is given, also under "Quiet".
  bool CanDelete(const WindowContext* context = nullptr) override {
    if (!Tree::CanDelete(context))
      return false;
    if (!m_members.IsEmpty())
      return RefuseDeletion(context, RefusalReport::BoxAlways, Self::kNotEmptyMessage);
    return true;
  }

  DBChildList<Member>& Members() { return m_members; }

private:
  DBChildList<Member> m_members;
};

} // namespace zelkor
