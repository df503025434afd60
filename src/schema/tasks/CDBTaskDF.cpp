#include "schema/tasks/CDBTaskDF.h"

#include <string>

#include "core/AppLog.h"
#include "schema/tasks/CDBDFQuantifierSettings.h"
#include "schema/system/CodeLists.h"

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
  CDBTaskDF* sourceRow = ProcedureRowOf(&source);
  if (m_task == nullptr || sourceRow == nullptr) {
    LogError("The SD4ft definition of task " + std::to_string(source.GetID()) + " cannot be copied: " +
             (m_task == nullptr ? "the new row has no task." : "the task has no SD4ft row."));
    return false;
  }
  return CopyDFQuantifiersToTask(*m_task, sourceRow->Quantifiers());
}

} // namespace zelkor
