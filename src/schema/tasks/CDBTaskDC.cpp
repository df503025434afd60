/*
 * Ties the members of an SDCF row to their table columns, gives a new row its defaults and copies
 * a definition between tasks. Cedents go through the same copy function as those of a CF row,
 * while the quantifiers have a type and a copy function of their own.
 */
#include "schema/tasks/CDBTaskDC.h"

#include <string>

#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBCFCedentSettings.h"
#include "schema/tasks/CDBDCQuantifierSettings.h"
#include "schema/tasks/DefinitionCopy.h"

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

// Both code references are null in a default-constructed row; the remaining defaults come from the
// member initializers.
CDBTaskDC::CDBTaskDC(int32_t id, CDBTask* task)
    : DBTaskProcedureRow(id, task), m_aggregateType(FindCodeRow(151, 1)), m_sdConstructionType(FindCodeRow(153, 1)) {}

bool CDBTaskDC::CopyDefinitionFrom(const CDBTask& source) {
  // The steps pass on child rows; this row's aggregate settings, construction type and switches
  // are not among them.
  static constexpr DefinitionCopyStep<CDBTaskDC> kSteps[] = {
      [](CDBTask& target, CDBTaskDC& row) { return CopyCFCedentsToTask(target, row.Cedents()); },
      [](CDBTask& target, CDBTaskDC& row) { return CopyDCQuantifiersToTask(target, row.Quantifiers()); },
  };
  return CopyDefinitionSteps<CDBTaskDC>(m_task, source, "SDCF", kSteps);
}

} // namespace zelkor
