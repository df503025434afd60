/*
 * Ties the members of a CF row to their table columns, gives a new row its defaults and copies a
 * definition between tasks through a list of steps that a shared helper runs.
 */
#include "schema/tasks/CDBTaskCF.h"

#include <string>

#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBCFCedentSettings.h"
#include "schema/tasks/CDBCFQuantifierSettings.h"
#include "schema/tasks/DefinitionCopy.h"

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

// The aggregate attribute starts null, so a new row has no attribute to count until one is set.
CDBTaskCF::CDBTaskCF(int32_t id, CDBTask* task) : DBTaskProcedureRow(id, task), m_aggregateType(FindCodeRow(151, 1)) {}

bool CDBTaskCF::CopyDefinitionFrom(const CDBTask& source) {
  // No step carries over this row's aggregate attribute, aggregate type or normalize flag.
  static constexpr DefinitionCopyStep<CDBTaskCF> kSteps[] = {
      [](CDBTask& target, CDBTaskCF& row) { return CopyCFCedentsToTask(target, row.Cedents()); },
      [](CDBTask& target, CDBTaskCF& row) { return CopyCFQuantifiersToTask(target, row.Quantifiers()); },
  };
  return CopyDefinitionSteps<CDBTaskCF>(m_task, source, "CF", kSteps);
}

} // namespace zelkor
