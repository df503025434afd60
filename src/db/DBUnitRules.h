// The rules that table units share beyond their columns: child lists that
// parents keep of the rows referring to them, references that move the
// referenced row's persistent use counter, parent links, indirect references
// resolved after the load, refusals of a delete with their ways of telling,
// copying a row's own columns and removing a parent's children safely.
// A row class states them as constant tables (see DBTableUnit.h); the row
// and table templates there run them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/texts/Texts.h"
#include "db/CDBObject.h"
#include "db/CDBObjectDatabase.h"
#include "db/CDBObjectName.h"
#include "db/CSortDBObjectArray.h"
#include "db/ColumnSpec.h"
#include "db/RowKeyLookup.h"

namespace zelkor {

// ---- child lists --------------------------------------------------------

// Orders of child lists; each ends with the key so no two rows tie.
struct ByKey {
  template <class Row>
  bool operator()(const Row* a, const Row* b) const {
    return a->GetID() < b->GetID();
  }
};
struct ByName {
  bool operator()(const CDBObjectName* a, const CDBObjectName* b) const {
    const int byName = CompareNoCase(a->GetName(), b->GetName());
    return byName != 0 ? byName < 0 : a->GetID() < b->GetID();
  }
};

// The rows that refer to a parent row, sorted by `Less`; never owns them.
template <class Row, class Less = ByKey>
class DBChildList {
public:
  // Sorted insert; false when this very row is listed already.
  bool Add(Row* row) {
    if (IndexOf(row) != -1)
      return false;
    m_rows.insert(std::upper_bound(m_rows.begin(), m_rows.end(), row, Less{}), row);
    return true;
  }
  // Takes this very row out; false when it is not listed.
  bool Remove(const Row* row) {
    const int index = IndexOf(row);
    if (index == -1)
      return false;
    m_rows.erase(m_rows.begin() + index);
    return true;
  }
  int IndexOf(const Row* row) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
      if (m_rows[i] == row)
        return static_cast<int>(i);
    return -1;
  }
  bool Contains(const Row* row) const { return IndexOf(row) != -1; }
  void RemoveAll() { m_rows.clear(); }
  size_t GetSize() const { return m_rows.size(); }
  bool IsEmpty() const { return m_rows.empty(); }
  Row* GetAt(size_t index) const { return m_rows[index]; }
  auto begin() const { return m_rows.begin(); }
  auto end() const { return m_rows.end(); }
  // A copy to walk while the walk removes rows from the list.
  std::vector<Row*> Snapshot() const { return m_rows; }

private:
  std::vector<Row*> m_rows;
};

// ---- tables of the row's database ---------------------------------------

// The in-memory table of Row in `database`, or null: by its type code, or
// by its name where another table shares that code.
template <class Row>
CSortDBObjectArray* FindTableOf(const CDBObjectDatabase* database) {
  if (database == nullptr)
    return nullptr;
  if constexpr (Row::kTable.sharesTypeCode)
    return database->FindTableByName(Row::kTable.tableName);
  else
    return database->FindTable(Row::kTable.typeCode);
}

// The in-memory table of Row in `database`; the form RefCol takes.
template <class Row>
const RowKeyLookup* TableOf(CDBObjectDatabase* database) {
  return FindTableOf<Row>(database);
}

namespace unit_rules_detail {

template <class Member>
struct MemberOf;
template <class T, class Owner>
struct MemberOf<T Owner::*> {
  using Type = T;
  using Class = Owner;
};

template <auto Member>
using OwnerOf = typename MemberOf<decltype(Member)>::Class;
template <auto Member>
using TargetOf = std::remove_pointer_t<typename MemberOf<decltype(Member)>::Type>;

} // namespace unit_rules_detail

// ---- counted references -------------------------------------------------

// A reference whose target counts its referrers in "wSavedCountUsed". The
// target class gives its counter member as `int32_t& UseCounter()`.
struct CountedRef {
  CDBObject* (*target)(CDBObject& row);
  void (*raise)(CDBObject& target);
  void (*lower)(CDBObject& target);
};

template <class Target>
void RaiseUseCount(CDBObject& target) {
  auto& row = static_cast<Target&>(target);
  row.IncrementUseCount(row.UseCounter());
}
template <class Target>
void LowerUseCount(CDBObject& target) {
  auto& row = static_cast<Target&>(target);
  row.DecrementUseCount(row.UseCounter());
}

// The row pointer `Member` (`Target* Row::*`) counts its target.
template <auto Member>
constexpr CountedRef Counts() {
  using Owner = unit_rules_detail::OwnerOf<Member>;
  using Target = unit_rules_detail::TargetOf<Member>;
  return {[](CDBObject& row) -> CDBObject* { return static_cast<Owner&>(row).*Member; }, &RaiseUseCount<Target>,
          &LowerUseCount<Target>};
}

// Points the counted reference `member` of `row` at `target`. Only a row in
// its table moves the counters: the Add of a row not yet added counts what
// it refers to by then, so counting here too would count it twice. True
// when the counters moved.
template <class Target>
bool MoveCountedRef(const CDBObject& row, Target*& member, Target* target) {
  if (target == member)
    return false;
  const bool attached = row.IsAttached();
  if (attached && member != nullptr)
    LowerUseCount<Target>(*member);
  member = target;
  if (attached && member != nullptr)
    RaiseUseCount<Target>(*member);
  return attached;
}

// Raises (or lowers) the counter of every set target, one statement pair each.
void RaiseCountedRefs(CDBObject& row, std::span<const CountedRef> refs);
void LowerCountedRefs(CDBObject& row, std::span<const CountedRef> refs);

// Re-reads the row's "wSavedCountUsed" into `counter`: true when the row is
// in use. Off the main thread or without database access nothing is read
// and the member decides.
bool ReadInUse(CDBObject& row, int32_t& counter);

// The number of records of `table` meeting `condition` in the row's
// database, for rules that must hold whatever the program loaded; -1 when
// the database cannot be asked (access off, off the main thread, failure).
int32_t CountInDatabase(const CDBObject& row, std::string_view table, std::string_view condition);

// ---- parent links -------------------------------------------------------

// The row pointer `Parent` (`P* Row::*`) puts the row into the parent's child
// list `List` (a data member or a getter of P returning the list). `Owner`
// is the row class the list holds, when `Parent` is a member of its base.
struct ParentLink {
  void (*link)(CDBObject& row);
  void (*unlink)(CDBObject& row);
};

template <auto Parent, auto List, class Owner = unit_rules_detail::OwnerOf<Parent>>
constexpr ParentLink LinkInto() {
  return {[](CDBObject& row) {
            auto& child = static_cast<Owner&>(row);
            if (auto* parent = child.*Parent)
              std::invoke(List, *parent).Add(&child);
          },
          [](CDBObject& row) {
            auto& child = static_cast<Owner&>(row);
            if (auto* parent = child.*Parent)
              std::invoke(List, *parent).Remove(&child);
          }};
}

// ---- indirect references resolved after the load ------------------------

// A key kept as a number (`Id`, `int32_t Row::*`) that a pass after the
// load turns into the row pointer `Resolved` (`Target* Row::*`). `missing`
// words the failure for a row and the ID that matched nothing. A counted
// one moves the counters when the pass changes the pointer.
struct IndirectRef {
  int32_t& (*id)(CDBObject& row);
  RowRefSlot (*resolved)(CDBObject& row);
  const RowKeyLookup* (*table)(CDBObjectDatabase* database);
  std::string (*missing)(const CDBObject& row, int32_t id);
  void (*raise)(CDBObject& target) = nullptr;
  void (*lower)(CDBObject& target) = nullptr;
};

template <auto Id, auto Resolved>
constexpr IndirectRef Indirect(std::string (*missing)(const CDBObject&, int32_t)) {
  using Owner = unit_rules_detail::OwnerOf<Id>;
  using Target = unit_rules_detail::TargetOf<Resolved>;
  return {[](CDBObject& row) -> int32_t& { return static_cast<Owner&>(row).*Id; },
          [](CDBObject& row) { return BindRowRef(static_cast<Owner&>(row).*Resolved); }, &TableOf<Target>, missing};
}
// The same for a reference whose target counts its referrers.
template <auto Id, auto Resolved>
constexpr IndirectRef IndirectCounted(std::string (*missing)(const CDBObject&, int32_t)) {
  using Target = unit_rules_detail::TargetOf<Resolved>;
  IndirectRef ref = Indirect<Id, Resolved>(missing);
  ref.raise = &RaiseUseCount<Target>;
  ref.lower = &LowerUseCount<Target>;
  return ref;
}

// Resolves `ref` for every row of `table` in key order: -1 is no reference;
// a found row is stored (a counted reference that changes moves the counters
// from the old row to the new one and stores the found ID back); 0 matching nothing is
// left alone; any other ID matching nothing is logged and shown (unless
// "Quiet") with the unit's text, and the pass stops with false.
[[nodiscard]] bool ResolveIndirectRef(const CSortDBObjectArray& table, const IndirectRef& ref);
// Every reference in turn; false at the first that fails.
[[nodiscard]] bool ResolveIndirectRefs(const CSortDBObjectArray& table, std::span<const IndirectRef> refs);

// "%d" and "%s" of `format` replaced by the arguments in order (numbers
// locale-free); the texts the units word their messages with.
using MessageArg = std::variant<int32_t, std::string_view>;
std::string FormatMessage(std::string_view format, std::initializer_list<MessageArg> args);

// ---- refusals of a delete -----------------------------------------------

// How a table tells a refused delete when the caller asks for a reason.
enum class RefusalReport {
  LogAndBoxUnlessQuiet,    // error log and box, neither under "Quiet"
  LogAlwaysBoxUnlessQuiet, // error log even under "Quiet", box without it
  BoxUnlessQuiet,          // box only, not under "Quiet"
  BoxAlways,               // box only, even under "Quiet"
};

// Tells the refusal when a context is given, in the table's way; false.
bool RefuseDeletion(const WindowContext* context, RefusalReport report, std::string_view text);

// Asks each child with the same context; false at the first refusal.
template <class List>
bool ChildrenCanDelete(const List& children, const WindowContext* context) {
  for (auto* child : children)
    if (!child->CanDelete(context))
      return false;
  return true;
}

// Removes every child of a list whose Remove takes it out of that list. The
// walk goes over a copy, so it ends after one pass; it stops at the first
// child that refuses (CanDelete) or whose Remove fails, names it in
// `failed` and answers false. Removed rows stay alive in their table's
// retired rows, so nothing still listed is freed.
template <class List>
bool RemoveChildren(const List& children, const WindowContext* context, CDBObject** failed = nullptr) {
  for (auto* child : children.Snapshot()) {
    if (!child->CanDelete(context) || !child->Remove()) {
      if (failed != nullptr)
        *failed = child;
      return false;
    }
  }
  return true;
}

// ---- copying ------------------------------------------------------------

// Copies the values of the listed columns from one row to another of the
// same class, passing over the named columns.
void CopyColumnValues(CDBObject& from, CDBObject& to, std::span<const ColumnSpec> specs,
                      std::initializer_list<std::string_view> except = {});

} // namespace zelkor
