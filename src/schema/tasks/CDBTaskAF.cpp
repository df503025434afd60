/*
 * Ties the members of an Ac4ft row to their table columns, gives a new row its defaults and copies
 * a definition between tasks. The copy reads the source task's row but adds to the task this row
 * belongs to.
 */
#include "schema/tasks/CDBTaskAF.h"

#include <string>

#include "core/files/AppLog.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBAFQuantifierSettings.h"

namespace zelkor {

std::span<const ColumnSpec> CDBTaskAF::OwnColumns() {
  using Row = CDBTaskAF;
  static constexpr ColumnSpec kColumns[] = {
      TaskColumn(),
      Col<&Row::m_joinedSet>("JoinedSet", DBColumnType::Boolean),
      Col<&Row::m_strictDisjunction>("StrictDisjunction", DBColumnType::Boolean),
      Col<&Row::m_strictAction>("StrictAction", DBColumnType::Boolean),
      RefCol<&Row::m_missingsType>("MissingsTypeID", &TableOf<CDBMissingsType>),
  };
  return kColumns;
}

// The default constructor leaves this reference null; a new row looks its default up here.
CDBTaskAF::CDBTaskAF(int32_t id, CDBTask* task) : DBTaskProcedureRow(id, task), m_missingsType(FindCodeRow(111, 1)) {}

bool CDBTaskAF::CopyDefinitionFrom(const CDBTask& source) {
  CDBTaskAF* sourceRow = ProcedureRowOf(&source);
  if (m_task == nullptr || sourceRow == nullptr) {
    LogError("The Ac4ft definition of task " + std::to_string(source.GetID()) +
             " cannot be copied: " + (m_task == nullptr ? "the new row has no task." : "the task has no Ac4ft row."));
    return false;
  }
  // Hands over just the quantifiers; this row's own switches and missings type stay unchanged.
  return CopyAFQuantifiersToTask(*m_task, sourceRow->Quantifiers());
}

} // namespace zelkor
