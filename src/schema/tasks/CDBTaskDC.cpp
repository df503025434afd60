#include "schema/tasks/CDBTaskDC.h"

#include <string>

#include "core/AppLog.h"
#include "schema/tasks/CDBCFCedentSettings.h"
#include "schema/tasks/CDBDCQuantifierSettings.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

std::span<const ColumnSpec> CDBTaskDC::OwnColumns() {
  using Row = CDBTaskDC;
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

CDBTaskDC::CDBTaskDC(int32_t id, CDBTask* task)
    : DBTaskProcedureRow(id, task), m_aggregateType(FindCodeRow(151, 1)), m_sdConstructionType(FindCodeRow(153, 1)) {}

bool CDBTaskDC::CopyDefinitionFrom(const CDBTask& source) {
  CDBTaskDC* sourceRow = ProcedureRowOf(&source);
  if (m_task == nullptr || sourceRow == nullptr) {
    LogError("The SDCF definition of task " + std::to_string(source.GetID()) + " cannot be copied: " +
             (m_task == nullptr ? "the new row has no task." : "the task has no SDCF row."));
    return false;
  }
  return CopyCFCedentsToTask(*m_task, sourceRow->Cedents()) && CopyDCQuantifiersToTask(*m_task, sourceRow->Quantifiers());
}

} // namespace zelkor
