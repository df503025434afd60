/*
 * Ties the taTaskDK columns to row members, picks the code rows a new row starts with, and copies
 * definition rows from one task to another. The copy is a table of steps handed to a shared
 * routine along with m_task, the task that receives the rows.
 */
#include "schema/tasks/CDBTaskDK.h"

#include <string>

#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBDKQuantifierSettings.h"
#include "schema/tasks/CDBKLCedentSettings.h"
#include "schema/tasks/DefinitionCopy.h"

namespace zelkor {

std::span<const ColumnSpec> CDBTaskDK::OwnColumns() {
  using Row = CDBTaskDK;
  // Static, because the returned span only points at the array and must outlive the call. The
  // cedent and quantifier lists have no entry: they are child rows of other tables.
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
  // Each step gets the receiving task and the row whose list it reads, so the lambdas need no
  // captures. No step touches the aggregate or disjunction settings.
  static constexpr DefinitionCopyStep<CDBTaskDK> kSteps[] = {
      [](CDBTask& target, CDBTaskDK& row) { return CopyKLCedentsToTask(target, row.RowCedents()); },
      [](CDBTask& target, CDBTaskDK& row) { return CopyKLCedentsToTask(target, row.ColumnCedents()); },
      [](CDBTask& target, CDBTaskDK& row) { return CopyDKQuantifiersToTask(target, row.Quantifiers()); },
  };
  return CopyDefinitionSteps<CDBTaskDK>(m_task, source, "SDKL", kSteps);
}

} // namespace zelkor
