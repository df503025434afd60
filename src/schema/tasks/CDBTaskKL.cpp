#include "schema/tasks/CDBTaskKL.h"

#include <string>

#include "core/AppLog.h"
#include "schema/tasks/CDBKLCedentSettings.h"
#include "schema/tasks/CDBKLQuantifierSettings.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

std::span<const ColumnSpec> CDBTaskKL::OwnColumns() {
  using Row = CDBTaskKL;
  static constexpr ColumnSpec kColumns[] = {
      TaskColumn(),
      RefCol<&Row::m_aggregateAttribute>("AggregateQuantityID", &TableOf<CDBAttribute>),
      RefCol<&Row::m_aggregateType>("AggregateTypeID", &TableOf<CDBAggregateType>),
      Col<&Row::m_aggregateIndexNormalize>("AggregateIndexNormalizeFlag", DBColumnType::Boolean),
  };
  return kColumns;
}

CDBTaskKL::CDBTaskKL(int32_t id, CDBTask* task)
    : DBTaskProcedureRow(id, task), m_aggregateType(FindCodeRow(151, 1)) {}

bool CDBTaskKL::CopyDefinitionFrom(const CDBTask& source) {
  CDBTaskKL* sourceRow = ProcedureRowOf(&source);
  if (m_task == nullptr || sourceRow == nullptr) {
    LogError("The KL definition of task " + std::to_string(source.GetID()) + " cannot be copied: " +
             (m_task == nullptr ? "the new row has no task." : "the task has no KL row."));
    return false;
  }
  return CopyKLCedentsToTask(*m_task, sourceRow->RowCedents()) && CopyKLCedentsToTask(*m_task, sourceRow->ColumnCedents()) &&
         CopyKLQuantifiersToTask(*m_task, sourceRow->Quantifiers());
}

} // namespace zelkor
