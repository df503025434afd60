/*
 * Ties the members of an SD4ft row to their table columns, gives a new row its defaults and copies
 * the quantifiers of another task's row into the task this row belongs to.
 */
#include "schema/tasks/CDBTaskDF.h"

#include <string>

#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBDFQuantifierSettings.h"
#include "schema/tasks/DefinitionCopy.h"

namespace zelkor {

std::span<const ColumnSpec> CDBTaskDF::OwnColumns() {
  using Row = CDBTaskDF;
  static constexpr ColumnSpec kColumns[] = {
      TaskColumn(),
      RefCol<&Row::m_sdConstructionType>("SDConstructionTypeID", &TableOf<CDBSDConstructionType>),
      Col<&Row::m_joinedSet>("JoinedSet", DBColumnType::Boolean),
      Col<&Row::m_strictDisjunction>("StrictDisjunction", DBColumnType::Boolean),
      RefCol<&Row::m_missingsType>("MissingsTypeID", &TableOf<CDBMissingsType>),
  };
  return kColumns;
}

CDBTaskDF::CDBTaskDF(int32_t id, CDBTask* task)
    : DBTaskProcedureRow(id, task), m_sdConstructionType(FindCodeRow(153, 1)), m_missingsType(FindCodeRow(111, 1)) {}

bool CDBTaskDF::CopyDefinitionFrom(const CDBTask& source) {
  // One step is enough because quantifiers are the one child list this row keeps; the construction
  // type, missings type and switches are not copied here.
  static constexpr DefinitionCopyStep<CDBTaskDF> kSteps[] = {
      [](CDBTask& target, CDBTaskDF& row) { return CopyDFQuantifiersToTask(target, row.Quantifiers()); },
  };
  return CopyDefinitionSteps<CDBTaskDF>(m_task, source, "SD4ft", kSteps);
}

} // namespace zelkor
