#include "schema/tasks/CDBTaskDK.h"

#include <string>

#include "core/AppLog.h"
#include "schema/tasks/CDBDKQuantifierSettings.h"
#include "schema/tasks/CDBKLCedentSettings.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

std::span<const ColumnSpec> CDBTaskDK::OwnColumns() {
  using Row = CDBTaskDK;
  static constexpr ColumnSpec kColumns[] = {
      TaskColumn(),
      RefCol<&Row::m_aggregateAttribute>("AggregateQuantityID", &TableOf<CDBAttribute>),
      RefCol<&Row::m_aggregateType>("AggregateTypeID", &TableOf<CDBAggregateType>),
      RefCol<&Row::m_sdConstructionType>("SDConstructionTypeID", &TableOf<CDBSDConstructionType>),
      Col<&Row::m_joinedSet>("JoinedSet", DBColumnType::Boolean),
      Col<&Row::m_strictDisjunction>("StrictDisjunction", DBColumnType::Boolean),
  };
  return kColumns;
}

CDBTaskDK::CDBTaskDK(int32_t id, CDBTask* task)
    : DBTaskProcedureRow(id, task), m_aggregateType(FindCodeRow(151, 1)), m_sdConstructionType(FindCodeRow(153, 1)) {}

bool CDBTaskDK::CopyDefinitionFrom(const CDBTask& source) {
  CDBTaskDK* sourceRow = ProcedureRowOf(&source);
  if (m_task == nullptr || sourceRow == nullptr) {
    LogError("The SDKL definition of task " + std::to_string(source.GetID()) + " cannot be copied: " +
             (m_task == nullptr ? "the new row has no task." : "the task has no SDKL row."));
    return false;
  }
  return CopyKLCedentsToTask(*m_task, sourceRow->RowCedents()) && CopyKLCedentsToTask(*m_task, sourceRow->ColumnCedents()) &&
         CopyDKQuantifiersToTask(*m_task, sourceRow->Quantifiers());
}

} // namespace zelkor
