/*
 * Binds the taTaskKL columns, gives a new row its aggregate type, and copies a KL definition
 * through the shared step routine. Both cedent lists go through the same copy function; only the
 * list passed differs.
 */
#include "schema/tasks/CDBTaskKL.h"

#include <string>

#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBKLCedentSettings.h"
#include "schema/tasks/CDBKLQuantifierSettings.h"
#include "schema/tasks/DefinitionCopy.h"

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

// The aggregate attribute stays null and index normalisation stays on, as the member initialisers
// set them.
CDBTaskKL::CDBTaskKL(int32_t id, CDBTask* task) : DBTaskProcedureRow(id, task), m_aggregateType(FindCodeRow(151, 1)) {}

bool CDBTaskKL::CopyDefinitionFrom(const CDBTask& source) {
  // Order matters: a failing step ends the copy, so after a failed column cedent the row cedents
  // are already in the target task and no quantifier has been tried.
  static constexpr DefinitionCopyStep<CDBTaskKL> kSteps[] = {
      [](CDBTask& target, CDBTaskKL& row) { return CopyKLCedentsToTask(target, row.RowCedents()); },
      [](CDBTask& target, CDBTaskKL& row) { return CopyKLCedentsToTask(target, row.ColumnCedents()); },
      [](CDBTask& target, CDBTaskKL& row) { return CopyKLQuantifiersToTask(target, row.Quantifiers()); },
  };
  return CopyDefinitionSteps<CDBTaskKL>(m_task, source, "KL", kSteps);
}

} // namespace zelkor
