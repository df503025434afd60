// SDKL procedure rows (taTaskDK): the parameters only that procedure has for
// one task, and the lists of its definition rows.
#pragma once

#include <cstdint>
#include <span>

#include "db/CDBObjectList.h"
#include "schema/system/BuiltInRows.h"
#include "schema/tasks/DBTaskProcedureRow.h"

namespace zelkor {

class CDBDKQuantifierSettings;
class CDBKLCedentSettings;

inline constexpr DBTableInfo kTaTaskDK{"taTaskDK", 207, 2};

class CDBTaskDK : public DBTaskProcedureRow<CDBTaskDK, TaskProcedure::DK> {
public:
  static constexpr const DBTableInfo& kTable = kTaTaskDK;
  static std::span<const ColumnSpec> OwnColumns();

  CDBTaskDK() = default;
  // A new row of `task` with the defaults of a new row.
  CDBTaskDK(int32_t id, CDBTask* task);

  // Copies the definition of `source`'s SDKL row into this row's task:
  // the row cedents, then the column cedents (each with its literals), then the quantifiers. False at the first copy
  // that fails (rows copied before stay), and when this row has no task or `source` no SDKL row.
  [[nodiscard]] bool CopyDefinitionFrom(const CDBTask& source);

  CDBAttribute* GetAggregateAttribute() const { return m_aggregateAttribute; }
  // Moves the attribute's count and the task's reference with it.
  void SetAggregateAttribute(CDBAttribute* attribute) { MoveAttributeRef(*this, m_aggregateAttribute, attribute, m_task); }
  CDBObjectList* GetAggregateType() const { return m_aggregateType; }
  CDBObjectList* GetSdConstructionType() const { return m_sdConstructionType; }
  bool GetJoinedSet() const { return m_joinedSet; }
  bool GetStrictDisjunction() const { return m_strictDisjunction; }
  void SetStrictDisjunction(bool strict) { m_strictDisjunction = strict; }
  // Stores the construction type when it differs (no Save, no counter).
  void SetSDConstructionType(CDBObjectList* type) { m_sdConstructionType = type; }

  // The row cedents (tdKLCedentD of every type but Succedent and KLAttributeCol).
  DBChildList<CDBKLCedentSettings>& RowCedents() { return m_rowCedents; }
  // The column cedents (tdKLCedentD of types Succedent and KLAttributeCol).
  DBChildList<CDBKLCedentSettings>& ColumnCedents() { return m_columnCedents; }
  // The quantifiers (tdDKQuantifier).
  DBChildList<CDBDKQuantifierSettings>& Quantifiers() { return m_quantifiers; }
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
  CDBObjectList* m_sdConstructionType = nullptr;
  bool m_joinedSet = false;
  bool m_strictDisjunction = true;
  DBChildList<CDBKLCedentSettings> m_rowCedents;
  DBChildList<CDBKLCedentSettings> m_columnCedents;
  DBChildList<CDBDKQuantifierSettings> m_quantifiers;

public:
  // The attribute the row counts and holds in its task.
  static constexpr auto kAttribute = &CDBTaskDK::m_aggregateAttribute;
};

class CSortDBTaskDKArray : public DBTableArray<CDBTaskDK> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
