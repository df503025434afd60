// The fixed parts of a table unit: a row class CDB<X> states its table
// (name, type code, data group, kind) and its own column list, and derives
// from DBTableRow<CDB<X>, row base>; its table class CSortDB<X>Array derives
// from DBTableArray<CDB<X>>. Everything else (names, column list, binding,
// type code, load, adding to and removing from the in-memory table) follows
// from those two statements. The rules of DBUnitRules.h join by further
// static declarations, each optional:
//
//   class CDBThing : public DBTableRow<CDBThing, CDBObjectName> {
//   public:
//     static constexpr DBTableInfo kTable{"tmThing", 321, 1};
//     static std::span<const ColumnSpec> OwnColumns();   // "Size", "OwnerID"...
//     // Add raises, Remove lowers the owner's "wSavedCountUsed":
//     static std::span<const CountedRef> CountedRefs();  // {Counts<&CDBThing::m_owner>()}
//     // LinkToParent / UnlinkFromParent fill the owner's child list:
//     static std::span<const ParentLink> ParentLinks();  // {LinkInto<&CDBThing::m_owner, &CDBOwner::Things>()}
//     // IsValid needs this parent set and valid (declared below the member):
//     static constexpr auto kRequiredParent = &CDBThing::m_owner;
//     // BelongsToSet with a set gives this row's answer (FALSE without it):
//     static constexpr auto kSetParent = &CDBThing::m_owner;
//     // Resolved by the table's Load once all rows are read (same table):
//     static std::span<const IndirectRef> LoadIndirectRefs();
//     int32_t& UseCounter() { return m_savedCountUsed; } // when others count it
//   private:
//     friend DBTableRow;
//     int32_t m_size = 0;
//     CDBOwner* m_owner = nullptr;
//   };
//   class CSortDBThingArray : public DBTableArray<CDBThing> { using DBTableArray::DBTableArray; };
//
// CanDelete stays the unit's own, written with ReadInUse, ChildrenCanDelete
// and RefuseDeletion; Clone with CopyColumnValues; cascades with
// RemoveChildren. A reference into a table that loads later is resolved by
// the table class's RunLoaderStep (a Resolve step of its group loader)
// with ResolveIndirectRef. CDB<X>::NewID() and CDB<X>::FindDB(id) work on
// the process-wide metabase. Group trees: DBGroupTree.h.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/files/AppLog.h"
#include "db/CDBColumnArray.h"
#include "db/CDBObjectDatabase.h"
#include "db/CDBObjectList.h"
#include "db/CSortDBObjectArray.h"
#include "db/ColumnSpec.h"
#include "db/DBTableInfo.h"
#include "db/DBUnitRules.h"
#include "db/GlobalMetabase.h"

namespace zelkor {

template <class Self, class Base>
class DBTableRow : public Base {
public:
  using Base::Base;

  static std::string TableName() { return std::string(Self::kTable.tableName); }
  // The table name without its prefix, followed by "ID"; a row class whose
  // key is named otherwise hides this with its own.
  static std::string ColumnIDName() { return std::string(Self::kTable.tableName.substr(2)) + "ID"; }
  // The row base's columns, then the class's own, under the table's names.
  static void AppendColumns(CDBColumnArray& columns) {
    Base::AppendColumns(columns);
    AppendColumnSpecs(columns, Self::OwnColumns());
    columns.SetTableName(TableName());
    if (CDBColumn* key = columns.GetIDColumn())
      key->SetName(Self::ColumnIDName());
  }
  // A class without columns of its own keeps this empty list.
  static std::span<const ColumnSpec> OwnColumns() { return {}; }

  void DeclareColumns(CDBColumnArray& columns) override { AppendColumns(columns); }
  void BindColumns(CDBColumnArray& columns, size_t& index) override {
    Base::BindColumns(columns, index);
    BindColumnSpecs(columns, index, *this, Self::OwnColumns());
  }
  std::string TableNameSQL() const override { return TableName(); }
  std::string ColumnIDNameSQL() const override { return Self::ColumnIDName(); }
  int32_t GetObjectType() const override { return Self::kTable.typeCode; }
  int32_t GetDataGroup() const override { return Self::kTable.dataGroup; }

  // The base Add (link, INSERT), then the row enters its database's table
  // at its final key (an INSERT may move it to another key), which takes
  // ownership of it, and the rows it counts are counted up. False when the
  // INSERT failed: the row is unlinked again and stays with the caller,
  // outside the table, and no counter moved.
  [[nodiscard]] bool Add() override {
    CSortDBObjectArray* table = GetTable();
    if (table == nullptr) {
      LogError("The table '" + TableName() + "' is not attached to the database of the row!");
      return false;
    }
    if (!Base::Add() || !this->EnterTable(*table)) {
      this->UnlinkFromParent();
      return false;
    }
    if constexpr (requires { Self::CountedRefs(); })
      RaiseCountedRefs(*this, Self::CountedRefs());
    return true;
  }
  // The base Remove (DELETE, unlink); only when it succeeded are the counted
  // rows counted down and does the row leave its table, so a row whose
  // DELETE failed can still be found. The row object stays alive with the
  // table's retired rows.
  [[nodiscard]] bool Remove() override {
    if (!Base::Remove())
      return false;
    if constexpr (requires { Self::CountedRefs(); })
      LowerCountedRefs(*this, Self::CountedRefs());
    if (CSortDBObjectArray* table = GetTable())
      table->RetireRow(this);
    return true;
  }
  void LinkToParent() override {
    Base::LinkToParent();
    if constexpr (requires { Self::ParentLinks(); })
      for (const ParentLink& link : Self::ParentLinks())
        link.link(*this);
  }
  void UnlinkFromParent() override {
    if constexpr (requires { Self::ParentLinks(); })
      for (const ParentLink& link : Self::ParentLinks())
        link.unlink(*this);
    Base::UnlinkFromParent();
  }
  // The base answer, and where the class needs a parent, that parent set
  // and valid.
  bool IsValid() const override {
    if (!Base::IsValid())
      return false;
    if constexpr (requires { Self::kRequiredParent; }) {
      const auto* parent = static_cast<const Self*>(this)->*Self::kRequiredParent;
      return parent != nullptr && parent->IsValid();
    }
    return true;
  }
  // Without a set TRUE. Where the class names the row that answers for it
  // (kSetParent), that row's answer, FALSE while it has none; otherwise the
  // base answer.
  bool BelongsToSet(const CDBObject* set) const override {
    if constexpr (requires { Self::kSetParent; }) {
      if (set == nullptr)
        return true;
      const auto* parent = static_cast<const Self*>(this)->*Self::kSetParent;
      return parent != nullptr && parent->BelongsToSet(set);
    } else {
      return Base::BelongsToSet(set);
    }
  }
  // True while the row is in its table.
  bool IsAttached() const override {
    const CSortDBObjectArray* table = GetTable();
    return table != nullptr && table->IndexOf(this) != -1;
  }

  // The next free key of the table in the process-wide metabase (1 when
  // the table is empty or missing).
  static int32_t NewID() {
    const CSortDBObjectArray* table = FindTableOf<Self>(GetGlobalMetabaseTables());
    return table == nullptr ? 1 : table->NewID();
  }
  // The row with this key in the process-wide metabase, or null.
  static Self* FindDB(int32_t id);

  // The table of this class in the row's database, or null.
  CSortDBObjectArray* GetTable() const { return FindTableOf<Self>(this->GetDatabase()); }
};

template <class Row, class BaseArray = CSortDBObjectArray>
class DBTableArray : public BaseArray {
public:
  using TableRow = Row;

  // Attached to `database` when one is given.
  explicit DBTableArray(CDBObjectDatabase* database = nullptr) {
    this->SetTableInfo(Row::kTable.typeCode, Row::TableName());
    if (database != nullptr)
      this->AttachDatabase(database);
  }

  // A row that keeps its database belongs to the database of its table.
  std::unique_ptr<CDBObject> NewObject() const override {
    auto row = std::make_unique<Row>();
    if constexpr (requires { row->SetDatabase(this->GetDatabase()); })
      row->SetDatabase(this->GetDatabase());
    return row;
  }
  [[nodiscard]] bool Load() override {
    CDBColumnArray columns(this->GetDatabase());
    Row::AppendColumns(columns);
    if (!this->DBLoad(columns))
      return false;
    if constexpr (requires { Row::LoadIndirectRefs(); })
      return ResolveIndirectRefs(*this, Row::LoadIndirectRefs());
    return true;
  }
  int32_t GetDataGroup() const override { return Row::kTable.dataGroup; }
  bool IsSystemTable() const override {
    return Row::kTable.kind == TableKind::System || Row::kTable.kind == TableKind::SystemUserData;
  }
  bool IsCodeTable() const override { return Row::kTable.kind == TableKind::Code; }
  bool IsUserDataTable() const override {
    return Row::kTable.kind == TableKind::UserData || Row::kTable.kind == TableKind::SystemUserData;
  }

  Row* FindRow(int32_t id) const { return static_cast<Row*>(this->FindByID(id)); }
  Row* GetRow(int32_t index) const { return static_cast<Row*>(this->GetAt(index)); }
};

// The row of table Row with this key in the given database, or null.
template <class Row>
Row* FindDBRow(int32_t id, const CDBObjectDatabase* database) {
  const CSortDBObjectArray* table = FindTableOf<Row>(database);
  return table == nullptr ? nullptr : static_cast<Row*>(table->FindByID(id));
}

template <class Self, class Base>
Self* DBTableRow<Self, Base>::FindDB(int32_t id) {
  return FindDBRow<Self>(id, GetGlobalMetabaseTables());
}

} // namespace zelkor
