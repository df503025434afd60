// Free texts of a task's results (tiHypothesisExt): one JSON text per row.
// The rows are written only: the column list has no key column, so no row
// can be updated, deleted or read back by key, and none is kept in memory.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "db/CDBObject.h"
#include "db/DBTableUnit.h"

namespace zelkor {

class CDBTask;

inline constexpr DBTableInfo kTiHypothesisExt{"tiHypothesisExt", 506, 3};

class CDBHypothesisExt : public DBTableRow<CDBHypothesisExt, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTiHypothesisExt;
  static std::span<const ColumnSpec> OwnColumns();
  // The columns, then the key column cleared (it is still written).
  static void AppendColumns(CDBColumnArray& columns);

  CDBHypothesisExt() = default;
  CDBHypothesisExt(int32_t id, CDBTask* task, std::string json);

  void DeclareColumns(CDBColumnArray& columns) override { AppendColumns(columns); }
  // The INSERT only; the row never enters the in-memory table.
  [[nodiscard]] bool Add() override { return CDBObject::Add(); }
  // The base Remove only; without a key column no DELETE can name the row.
  [[nodiscard]] bool Remove() override { return CDBObject::Remove(); }
  bool IsAttached() const override { return false; }
  bool BelongsTo(const CDBObject*, bool) const override { return false; }

  CDBTask* GetTask() const { return m_task; }
  const std::string& GetJSONTxt() const { return m_json; }

private:
  friend DBTableRow;

  CDBTask* m_task = nullptr;
  std::string m_json;
};

class CSortDBHypothesisExtArray : public DBTableArray<CDBHypothesisExt> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
