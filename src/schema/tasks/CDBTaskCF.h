// CF procedure rows (taTaskCF): the parameters only that procedure has for
// one task, and the lists of its definition rows.
#pragma once

#include <cstdint>
#include <span>

#include "db/CDBObjectList.h"
#include "schema/tasks/DBTaskProcedureRow.h"

namespace zelkor {

class CDBCFCedentSettings;
class CDBCFQuantifierSettings;

inline constexpr DBTableInfo kTaTaskCF{"taTaskCF", 206, 2};

class CDBTaskCF : public DBTaskProcedureRow<CDBTaskCF, TaskProcedure::CF> {
public:
  static constexpr const DBTableInfo& kTable = kTaTaskCF;
  static std::span<const ColumnSpec> OwnColumns();

  CDBTaskCF() = default;
  // A new row of `task` with the defaults of a new row.
  CDBTaskCF(int32_t id, CDBTask* task);

  // Copies the definition of `source`'s CF row into this row's task:
  // the cedents with their literals, then the quantifiers. False at the first copy that fails (rows copied before
  // stay), and when this row has no task or `source` no CF row.
  [[nodiscard]] bool CopyDefinitionFrom(const CDBTask& source);

  CDBAttribute* GetAggregateAttribute() const { return m_aggregateAttribute; }
  // Moves the attribute's count and the task's reference with it.
  void SetAggregateAttribute(CDBAttribute* attribute) { MoveAttributeRef(*this, m_aggregateAttribute, attribute, m_task); }
  CDBObjectList* GetAggregateType() const { return m_aggregateType; }
  bool GetAggregateIndexNormalize() const { return m_aggregateIndexNormalize; }

  // The cedents of every type (tdCFCedentD).
  DBChildList<CDBCFCedentSettings>& Cedents() { return m_cedents; }
  // The quantifiers (tdCFQuantifier).
  DBChildList<CDBCFQuantifierSettings>& Quantifiers() { return m_quantifiers; }

private:
  friend DBTableRow;
  friend DBTaskProcedureRow;

  CDBAttribute* m_aggregateAttribute = nullptr;
  CDBObjectList* m_aggregateType = nullptr;
  bool m_aggregateIndexNormalize = true;
  DBChildList<CDBCFCedentSettings> m_cedents;
  DBChildList<CDBCFQuantifierSettings> m_quantifiers;

public:
  // The attribute the row counts and holds in its task.
  static constexpr auto kAttribute = &CDBTaskCF::m_aggregateAttribute;
};

class CSortDBTaskCFArray : public DBTableArray<CDBTaskCF> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
