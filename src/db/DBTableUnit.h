// The fixed parts of a table unit: a row class CDB<X> states its table
// (name, type code, data group, kind) and its own column list, and derives
// from DBTableRow<CDB<X>, row base>; its table class CSortDB<X>Array derives
// from DBTableArray<CDB<X>>. Everything else (names, column list, binding,
// type code, load, adding to and removing from the in-memory table) follows
// from those two statements:
//
//   class CDBThing : public DBTableRow<CDBThing, CDBObjectName> {
//   public:
//     static constexpr DBTableInfo kTable{"tmThing", 321, 1};
//     static std::span<const ColumnSpec> OwnColumns();   // "Size", "ParentID"...
//   private:
//     friend DBTableRow;
//     int32_t m_size = 0;
//   };
//   class CSortDBThingArray : public DBTableArray<CDBThing> { using DBTableArray::DBTableArray; };
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/AppLog.h"
#include "db/CDBColumnArray.h"
#include "db/CDBMetabase.h"
#include "db/CDBObjectDatabase.h"
#include "db/CDBObjectList.h"
#include "db/CSortDBObjectArray.h"
#include "db/ColumnSpec.h"

namespace zelkor {

// What the three kind queries of a table answer (system, code, user data).
enum class TableKind {
  UserData,       // false, false, true
  Code,           // false, true, false
  System,         // true, false, false
  SystemUserData, // true, false, true
};

struct DBTableInfo {
  std::string_view tableName; // with its two-letter kind prefix
  int32_t typeCode;
  int32_t dataGroup = -1;
  TableKind kind = TableKind::UserData;
};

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
  // ownership of it. False when the INSERT failed: the row is unlinked
  // again and stays with the caller, outside the table.
  [[nodiscard]] bool Add() override {
    CSortDBObjectArray* table = GetTable();
    if (table == nullptr) {
      LogError("The table '" + TableName() + "' is not attached to the database of the row!");
      return false;
    }
    if (!Base::Add() || !table->AdoptSorted(this)) {
      this->UnlinkFromParent();
      return false;
    }
    return true;
  }
  // The base Remove (DELETE, unlink); only when it succeeded does the row
  // leave its table, so a row whose DELETE failed can still be found.
  [[nodiscard]] bool Remove() override {
    if (!Base::Remove())
      return false;
    if (CSortDBObjectArray* table = GetTable())
      table->RetireRow(this);
    return true;
  }

  // The table of this class in the row's database, or null.
  CSortDBObjectArray* GetTable() const {
    CDBObjectDatabase* database = this->GetDatabase();
    return database == nullptr ? nullptr : database->FindTable(Self::kTable.typeCode);
  }
};

template <class Row, class BaseArray = CSortDBObjectArray>
class DBTableArray : public BaseArray {
public:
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
    return this->DBLoad(columns);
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
  if (database == nullptr)
    return nullptr;
  const CSortDBObjectArray* table = database->FindTable(Row::kTable.typeCode);
  return table == nullptr ? nullptr : static_cast<Row*>(table->FindByID(id));
}

// Adds a new row: on success its table owns it and it is returned; when
// its INSERT failed it is destroyed (unlinked first) and null is returned.
template <class Row>
Row* AddNewRow(std::unique_ptr<Row> row) {
  Row* added = row.get();
  if (!added->Add())
    return nullptr;
  (void)row.release();
  return added;
}

} // namespace zelkor
