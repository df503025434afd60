#include "schema/tasks/CDBTaskCF.h"

#include <string>

#include "core/AppLog.h"
#include "schema/tasks/CDBCFCedentSettings.h"
#include "schema/tasks/CDBCFQuantifierSettings.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

std::span<const ColumnSpec> CDBTaskCF::OwnColumns() {
  using Row = CDBTaskCF;
  static constexpr ColumnSpec kColumns[] = {
      TaskColumn(),
      RefCol<&Row::m_aggregateAttribute>("AggregateQuantityID", &TableOf<CDBAttribute>),
      RefCol<&Row::m_aggregateType>("AggregateTypeID", &TableOf<CDBAggregateType>),
      Col<&Row::m_aggregateIndexNormalize>("AggregateIndexNormalizeFlag", DBColumnType::Boolean),
  };
  return kColumns;
}

CDBTaskCF::CDBTaskCF(int32_t id, CDBTask* task)
    : DBTaskProcedureRow(id, task), m_aggregateType(FindCodeRow(151, 1)) {}

bool CDBTaskCF::CopyDefinitionFrom(const CDBTask& source) {
  CDBTaskCF* sourceRow = ProcedureRowOf(&source);
  if (m_task == nullptr || sourceRow == nullptr) {
    LogError("The CF definition of task " + std::to_string(source.GetID()) + " cannot be copied: " +
             (m_task == nullptr ? "the new row has no task." : "the task has no CF row."));
    return false;
  }
  return CopyCFCedentsToTask(*m_task, sourceRow->Cedents()) && CopyCFQuantifiersToTask(*m_task, sourceRow->Quantifiers());
}

} // namespace zelkor
