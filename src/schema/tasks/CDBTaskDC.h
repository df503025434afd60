// SDCF procedure rows (taTaskDC): the parameters only that procedure has for
// one task, and the lists of its definition rows.
#pragma once

#include <cstdint>
#include <span>

#include "db/CDBObjectList.h"
#include "schema/tasks/DBTaskProcedureRow.h"

namespace zelkor {

class CDBCFCedentSettings;
class CDBDCQuantifierSettings;

inline constexpr DBTableInfo kTaTaskDC{"taTaskDC", 209, 2};

class CDBTaskDC : public DBTaskProcedureRow<CDBTaskDC, TaskProcedure::DC> {
public:
  static constexpr const DBTableInfo& kTable = kTaTaskDC;
  static std::span<const ColumnSpec> OwnColumns();

  CDBTaskDC() = default;
  // A new row of `task` with the defaults of a new row.
  CDBTaskDC(int32_t id, CDBTask* task);

  // Copies the definition of `source`'s SDCF row into this row's task:
  // the cedents with their literals, then the quantifiers. False at the first copy that fails (rows copied before
  // stay), and when this row has no task or `source` no SDCF row.
  [[nodiscard]] bool CopyDefinitionFrom(const CDBTask& source);

  CDBAttribute* GetAggregateAttribute() const { return m_aggregateAttribute; }
  // Moves the attribute's count and the task's reference with it.
  void SetAggregateAttribute(CDBAttribute* attribute) { MoveAttributeRef(*this, m_aggregateAttribute, attribute, m_task); }
  CDBObjectList* GetAggregateType() const { return m_aggregateType; }
  CDBObjectList* GetSdConstructionType() const { return m_sdConstructionType; }
  bool GetJoinedSet() const { return m_joinedSet; }
  bool GetStrictDisjunction() const { return m_strictDisjunction; }

  // The cedents of every type (tdCFCedentD).
  DBChildList<CDBCFCedentSettings>& Cedents() { return m_cedents; }
  // The quantifiers (tdDCQuantifier).
  DBChildList<CDBDCQuantifierSettings>& Quantifiers() { return m_quantifiers; }

private:
  friend DBTableRow;
  friend DBTaskProcedureRow;

  CDBAttribute* m_aggregateAttribute = nullptr;
  CDBObjectList* m_aggregateType = nullptr;
  CDBObjectList* m_sdConstructionType = nullptr;
  bool m_joinedSet = false;
  bool m_strictDisjunction = true;
  DBChildList<CDBCFCedentSettings> m_cedents;
  DBChildList<CDBDCQuantifierSettings> m_quantifiers;

public:
  // The attribute the row counts and holds in its task.
  static constexpr auto kAttribute = &CDBTaskDC::m_aggregateAttribute;
};

class CSortDBTaskDCArray : public DBTableArray<CDBTaskDC> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
