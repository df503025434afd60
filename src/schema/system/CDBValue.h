// Stored single values (tmValue), held by every object database: category
// members, interval borders and other values of the data description refer
// to them by ID. A value keeps its kind and its infinity type as rows of
// its own database, and its content in the one member its kind names (a
// date-time as its day number).
#pragma once

#include <memory>
#include <span>
#include <string>

#include "db/DBTableUnit.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

inline constexpr DBTableInfo kTmValue{"tmValue", 406, 1, TableKind::UserData};

class CDBValue : public DBTableRow<CDBValue, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTmValue;
  static std::span<const ColumnSpec> OwnColumns();

  // A new, unsaved value of the kind: ID -1, the kind's database, empty
  // content, finite (row 1 of that database, or of the metabase when the
  // kind has no database).
  explicit CDBValue(CDBValueSubType* valueSubType = nullptr);

  // A new, unsaved copy of kind, content, infinity type and NULL flag.
  std::unique_ptr<CDBValue> Clone() const;

  // Takes the next ID of its database's table, then the INSERT; the row
  // then enters the table.
  [[nodiscard]] bool Add() override;
  bool IsAttached() const override;
  // A value goes with every owner and with every export set.
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override;
  bool BelongsToSet(const CDBObject* set) const override;
  CDBObjectDatabase* GetDatabase() const override;
  void SetDatabase(CDBObjectDatabase* database) { m_database = database; }

  CDBValueSubType* GetValueSubType() const { return m_valueSubType; }
  CDBInfinityType* GetInfinityType() const { return m_infinityType; }
  void SetInfinityType(CDBInfinityType* infinityType) {
    if (m_infinityType != infinityType)
      m_infinityType = infinityType;
  }

  // The content; only the member that the kind names is used.
  int32_t valueLong = 0;
  double valueFloat = 0.0;
  std::string valueString;
  bool valueBool = false;
  bool isNULLValue = false;

private:
  CDBObjectDatabase* m_database = nullptr;
  CDBValueSubType* m_valueSubType = nullptr;
  CDBInfinityType* m_infinityType = nullptr;
};

class CSortDBValueArray : public DBTableArray<CDBValue> {
public:
  using DBTableArray::DBTableArray;
  // A value of the table's database.
  std::unique_ptr<CDBObject> NewObject() const override;
};

} // namespace zelkor
