// KL procedure rows (taTaskKL): the parameters only that procedure has for
// one task, and the lists of its definition rows.
#pragma once

#include <cstdint>
#include <span>

#include "db/CDBObjectList.h"
#include "schema/system/BuiltInRows.h"
#include "schema/tasks/DBTaskProcedureRow.h"

namespace zelkor {

class CDBKLCedentSettings;
class CDBKLQuantifierSettings;

inline constexpr DBTableInfo kTaTaskKL{"taTaskKL", 205, 2};

class CDBTaskKL : public DBTaskProcedureRow<CDBTaskKL, TaskProcedure::KL> {
public:
  static constexpr const DBTableInfo& kTable = kTaTaskKL;
  static std::span<const ColumnSpec> OwnColumns();

  CDBTaskKL() = default;
  // A new row of `task` with the defaults of a new row.
  CDBTaskKL(int32_t id, CDBTask* task);

  // Copies the definition of `source`'s KL row into this row's task:
  // the row cedents, then the column cedents (each with its literals), then the quantifiers. False at the first copy
  // that fails (rows copied before stay), and when this row has no task or `source` no KL row.
  [[nodiscard]] bool CopyDefinitionFrom(const CDBTask& source);

  CDBAttribute* GetAggregateAttribute() const { return m_aggregateAttribute; }
  // Moves the attribute's count and the task's reference with it.
  void SetAggregateAttribute(CDBAttribute* attribute) { MoveAttributeRef(*this, m_aggregateAttribute, attribute, m_task); }
  CDBObjectList* GetAggregateType() const { return m_aggregateType; }
  bool GetAggregateIndexNormalize() const { return m_aggregateIndexNormalize; }

  // The row cedents (tdKLCedentD of every type but Succedent and KLAttributeCol).
  DBChildList<CDBKLCedentSettings>& RowCedents() { return m_rowCedents; }
  // The column cedents (tdKLCedentD of types Succedent and KLAttributeCol).
  DBChildList<CDBKLCedentSettings>& ColumnCedents() { return m_columnCedents; }
  // The quantifiers (tdKLQuantifier).
  DBChildList<CDBKLQuantifierSettings>& Quantifiers() { return m_quantifiers; }
  // The cedent list of a cedent type (tsCedentType key).
  DBChildList<CDBKLCedentSettings>& CedentList(int32_t cedentTypeID) {
    const bool isColumn =
        cedentTypeID == CodeID(CedentType::Succedent) || cedentTypeID == CodeID(CedentType::KLAttributeCol);
    return isColumn ? m_columnCedents : m_rowCedents;
  }

private:
  friend DBTableRow;
  friend DBTaskProcedureRow;

  CDBAttribute* m_aggregateAttribute = nullptr;
  CDBObjectList* m_aggregateType = nullptr;
  bool m_aggregateIndexNormalize = true;
  DBChildList<CDBKLCedentSettings> m_rowCedents;
  DBChildList<CDBKLCedentSettings> m_columnCedents;
  DBChildList<CDBKLQuantifierSettings> m_quantifiers;

public:
  // The attribute the row counts and holds in its task.
  static constexpr auto kAttribute = &CDBTaskKL::m_aggregateAttribute;
};

class CSortDBTaskKLArray : public DBTableArray<CDBTaskKL> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
