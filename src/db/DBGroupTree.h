// The form of the group-tree tables: every group names its parent group by
// key ("ParentGroupID", 0 or -1 for none), keeps the list of its child
// groups by name, and the table keeps its root group and the built-in root
// row 1, which cannot be deleted. A group whose parent is missing is
// attached under the root (in the database as well); when row 1 itself was
// missing and another group had to stand in as root, the recreated row 1
// takes the root back and the stand-in goes under it. A tree that declares
// `kOrphanRule = OrphanRule::BecomeRoot` knows only -1 as "no parent" and
// leaves such groups where they are: the last one linked is the root.
//
//   class CDBThingGroup : public DBGroupTreeRow<CDBThingGroup> {
//   public:
//     static constexpr DBTableInfo kTable{"tmThingGroup", 399, 1};
//     static constexpr BuiltInRootRow kRootRow{"Root", "R", "The root."};
//     static std::span<const ColumnSpec> OwnColumns(); // ParentGroupColumn(), ...
//   };
//   class CSortDBThingGroupArray : public DBGroupTreeArray<CDBThingGroup> { ... };
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/CDBObjectGroup.h"
#include "db/DBTableUnit.h"

namespace zelkor {

template <class Row>
class DBGroupTreeArray;

// What a tree does with a group whose parent is not present.
enum class OrphanRule {
  AttachUnderRoot, // 0 and -1 mean no parent; the group goes (saved) under the root
  BecomeRoot,      // only -1 means no parent; the group becomes the root, in memory only
};

// The texts of a tree's built-in root row (key 1).
struct BuiltInRootRow {
  std::string_view name;
  std::string_view shortName;
  std::string_view notice;
};

// `Base` is CDBObjectGroup or a form of it that keeps its own database.
template <class Self, class Base = CDBObjectGroup>
class DBGroupTreeRow : public DBTableRow<Self, Base> {
  using Row = DBTableRow<Self, Base>;

public:
  DBGroupTreeRow() = default;
  // A new group under `parent` (none: -1).
  DBGroupTreeRow(int32_t id, std::string name, const CDBObjectGroup* parent)
      : Row(id, std::move(name)), m_parentGroupID(parent == nullptr ? -1 : parent->GetID()) {}

  static constexpr OrphanRule TreeOrphanRule() {
    if constexpr (requires { Self::kOrphanRule; })
      return Self::kOrphanRule;
    else
      return OrphanRule::AttachUnderRoot;
  }

  int32_t GetParentGroupID() const { return m_parentGroupID; }
  bool IsRootRow() const override {
    return m_parentGroupID == -1 || (m_parentGroupID == 0 && TreeOrphanRule() == OrphanRule::AttachUnderRoot);
  }
  void MakeRoot() override { m_parentGroupID = -1; }

  // The parent row in the table, or null for none or a missing one (a group
  // never counts as its own parent).
  Self* GetParentGroup() const {
    if (IsRootRow() || m_parentGroupID == this->GetID())
      return nullptr;
    const CSortDBObjectArray* table = this->GetTable();
    return table == nullptr ? nullptr : static_cast<Self*>(table->FindByID(m_parentGroupID));
  }
  // The number of ancestors present; a cycle stops after as many steps as
  // the table has rows.
  int32_t GetLevel() const {
    const CSortDBObjectArray* table = this->GetTable();
    const int64_t limit = table == nullptr ? 0 : static_cast<int64_t>(table->GetSize());
    int32_t level = 0;
    for (const Self* parent = GetParentGroup(); parent != nullptr && level < limit; parent = parent->GetParentGroup())
      ++level;
    return level;
  }

  // Into the parent's child list; an orphan becomes the root or goes (and
  // is saved) under it, as the tree's rule says.
  void LinkToParent() override {
    Row::LinkToParent();
    if (Self* parent = GetParentGroup()) {
      parent->m_childGroups.Add(AsSelf());
      return;
    }
    DBGroupTreeArray<Self>* tree = Tree();
    if (tree == nullptr)
      return;
    Self* root = tree->GetRoot();
    if (root == nullptr || root == this || TreeOrphanRule() == OrphanRule::BecomeRoot) {
      tree->SetRoot(AsSelf());
    } else if (this->GetID() == 1 && root->GetID() != 1) {
      tree->SetRoot(AsSelf());
      root->SetParentGroup(AsSelf());
      (void)root->Save(); // a failed UPDATE is reported by the row; the next load links it again
    } else {
      SetParentGroup(root);
      (void)this->Save(); // a failed UPDATE is reported by the row; the next load links it again
    }
  }
  void UnlinkFromParent() override {
    if (Self* parent = GetParentGroup())
      parent->m_childGroups.Remove(AsSelf());
    else if (DBGroupTreeArray<Self>* tree = Tree(); tree != nullptr && tree->GetRoot() == this)
      tree->SetRoot(nullptr);
    Row::UnlinkFromParent();
  }
  // Moves the group under `group` (null: no parent), in memory only.
  void SetParentGroup(Self* group) {
    const int32_t id = group == nullptr ? -1 : group->GetID();
    if (id == m_parentGroupID)
      return;
    if (Self* parent = GetParentGroup())
      parent->m_childGroups.Remove(AsSelf());
    m_parentGroupID = id;
    if (Self* parent = GetParentGroup())
      parent->m_childGroups.Add(AsSelf());
  }

  DBChildList<Self, ByName>& ChildGroups() { return m_childGroups; }

  // The "ParentGroupID" column: the parent's key as a plain number, looked
  // up whenever it is needed; the first of the class's own columns.
  static constexpr ColumnSpec ParentGroupColumn() {
    return Col<&DBGroupTreeRow::m_parentGroupID>("ParentGroupID", DBColumnType::Long);
  }

protected:
  int32_t m_parentGroupID = 0;
  DBChildList<Self, ByName> m_childGroups;

private:
  Self* AsSelf() { return static_cast<Self*>(this); }
  DBGroupTreeArray<Self>* Tree() const { return static_cast<DBGroupTreeArray<Self>*>(this->GetTable()); }
};

template <class Row>
class DBGroupTreeArray : public DBTableArray<Row, CSortDBObjectGroupArray> {
public:
  using DBTableArray<Row, CSortDBObjectGroupArray>::DBTableArray;

  // The root group: null until a group without a parent was linked.
  Row* GetRoot() const { return m_root; }
  void SetRoot(Row* root) { m_root = root; }
  void ClearRootReference() override { m_root = nullptr; }

  // Ensures the built-in root row 1; a stand-in root goes under it when it
  // is made anew. True when the table then holds a row.
  [[nodiscard]] bool SetDefaultRows() override {
    if constexpr (Row::TreeOrphanRule() == OrphanRule::BecomeRoot)
      return SetRootRowKeepingRoot();
    Row* standIn = m_root != nullptr && m_root->GetID() != 1 && this->FindByID(1) == nullptr ? m_root : nullptr;
    if (standIn != nullptr)
      m_root = nullptr; // row 1 links as the root
    CDBObjectGroup* made = this->SetDefaultRow(1, std::string(Row::kRootRow.name), std::string(Row::kRootRow.shortName),
                                               std::string(Row::kRootRow.notice));
    if (standIn != nullptr) {
      if (made != nullptr) {
        standIn->SetParentGroup(static_cast<Row*>(made));
        (void)standIn->Save(); // a failed UPDATE is reported by the row; the next load links it again
      } else {
        m_root = standIn;
      }
    }
    return this->GetSize() >= 1;
  }

private:
  // Row 1 made anew links as the root and takes in the groups that name it
  // as their parent, which were linked while it was missing. An existing
  // row 1 is relinked only to keep its parent's list sorted, so the root
  // stays what it was.
  bool SetRootRowKeepingRoot() {
    Row* root = m_root;
    auto* made = static_cast<Row*>(this->SetDefaultRow(
        1, std::string(Row::kRootRow.name), std::string(Row::kRootRow.shortName), std::string(Row::kRootRow.notice)));
    if (made == nullptr) {
      m_root = root;
      return this->GetSize() >= 1;
    }
    for (decltype(this->GetSize()) i = 0; i < this->GetSize(); ++i)
      if (auto* group = static_cast<Row*>(this->GetAt(i)); group != made && group->GetParentGroupID() == 1)
        made->ChildGroups().Add(group);
    return true;
  }

  Row* m_root = nullptr;
};

// Tree order: every group after its ancestors, siblings by name (case
// ignored), then by key; the list the groups are shown in.
template <class Row>
int CompareTreeOrder(const Row* a, const Row* b) {
  int32_t levelA = a->GetLevel();
  int32_t levelB = b->GetLevel();
  if (levelA == 0 && levelB > 0)
    return -1;
  if (levelA > 0 && levelB == 0)
    return 1;
  while (levelA > levelB) {
    a = a->GetParentGroup();
    if (a == b)
      return 1;
    --levelA;
  }
  while (levelB > levelA) {
    b = b->GetParentGroup();
    if (b == a)
      return -1;
    --levelB;
  }
  // Up to two different roots where a tree has several.
  while (levelA > 0 && a->GetParentGroup() != b->GetParentGroup()) {
    a = a->GetParentGroup();
    b = b->GetParentGroup();
    --levelA;
  }
  const int byName = CompareNoCase(a->GetName(), b->GetName());
  if (byName != 0)
    return byName;
  return a->GetID() < b->GetID() ? -1 : (a->GetID() > b->GetID() ? 1 : 0);
}

template <class Row>
struct TreeOrder {
  bool operator()(const Row* a, const Row* b) const { return CompareTreeOrder(a, b) < 0; }
};

} // namespace zelkor
