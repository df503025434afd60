/*
 * Holds one typed value together with its kind, its infinity type and the database it belongs to.
 * The constructor takes the database from the kind, while NewObject sets it from the table; a
 * value with neither falls back to the metabase. An ID is given only in Add, so new values and
 * clones carry -1 until they are saved.
 */
#include "schema/system/CDBValue.h"

namespace zelkor {

namespace {

// Both lookups need a database that is not null.
const RowKeyLookup* ValueSubTypes(CDBObjectDatabase* database) { return database->FindTable(kTsValueSubType.typeCode); }
const RowKeyLookup* InfinityTypes(CDBObjectDatabase* database) { return database->FindTable(kTsInfinityType.typeCode); }

} // namespace

std::span<const ColumnSpec> CDBValue::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&CDBValue::m_valueSubType>("ValueSubTypeID", &ValueSubTypes),
      Col<&CDBValue::valueLong>("ValueLong", DBColumnType::Long),
      Col<&CDBValue::valueFloat>("ValueFloat", DBColumnType::Double),
      Col<&CDBValue::valueString>("ValueString", DBColumnType::Text),
      Col<&CDBValue::valueBool>("ValueBool", DBColumnType::Boolean),
      RefCol<&CDBValue::m_infinityType>("InfinityTypeID", &InfinityTypes),
      Col<&CDBValue::isNULLValue>("IsNULLValue", DBColumnType::Boolean),
  };
  return kColumns;
}

CDBValue::CDBValue(CDBValueSubType* valueSubType) : m_valueSubType(valueSubType) {
  SetID(-1);
  if (valueSubType != nullptr) {
    m_database = valueSubType->GetDatabase();
    // Runs after m_database is set, so the infinity row comes from the same database as the kind.
    m_infinityType = FindDBInfinityType(static_cast<int32_t>(InfinityType::Finite), GetDatabase());
  }
}

std::unique_ptr<CDBValue> CDBValue::Clone() const {
  auto copy = std::make_unique<CDBValue>(m_valueSubType);
  // Replaces the database the constructor took from the kind, as SetDatabase may have given the
  // source another one. The ID is deliberately not copied and stays -1.
  copy->m_database = m_database;
  copy->valueLong = valueLong;
  copy->valueFloat = valueFloat;
  copy->valueString = valueString;
  copy->valueBool = valueBool;
  copy->m_infinityType = m_infinityType;
  copy->isNULLValue = isNULLValue;
  return copy;
}

bool CDBValue::Add() {
  // Any earlier ID is overwritten; without a table it stays as it was.
  if (const CSortDBObjectArray* table = GetTable())
    SetID(table->NewID());
  return DBTableRow::Add();
}

bool CDBValue::IsAttached() const {
  const CSortDBObjectArray* table = GetTable();
  return table != nullptr && table->FindByID(GetID()) == this;
}

bool CDBValue::BelongsTo(const CDBObject*, bool) const { return true; }

bool CDBValue::BelongsToSet(const CDBObject*) const { return true; }

CDBObjectDatabase* CDBValue::GetDatabase() const {
  return m_database != nullptr ? m_database : GetGlobalMetabaseTables();
}

std::unique_ptr<CDBObject> CSortDBValueArray::NewObject() const {
  auto value = std::make_unique<CDBValue>();
  value->SetDatabase(GetDatabase());
  return value;
}

} // namespace zelkor
