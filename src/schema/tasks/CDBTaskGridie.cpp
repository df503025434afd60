/*
 * Maps the columns of a grid queue entry to its members, which is all the loading of such a row
 * needs from this class.
 */
#include "schema/tasks/CDBTaskGridie.h"

namespace zelkor {

std::span<const ColumnSpec> CDBTaskGridie::OwnColumns() {
  using Row = CDBTaskGridie;
  // The task reference is spelled out because this class does not derive from DBTaskProcedureRow.
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_task>("TaskID", &TableOf<CDBTask>),
      Col<&Row::m_timeStamp>("GridieTimeStamp", DBColumnType::DateTime),
      Col<&Row::m_jobsCompletedProc>("JobsCompletedProc", DBColumnType::Long),
      Col<&Row::m_partialResultsCount>("PartialResultsCount", DBColumnType::Long),
      Col<&Row::m_stubTaskID>("StubTaskID", DBColumnType::Long),
      Col<&Row::m_stubTaskName>("StubTaskName", DBColumnType::Text),
  };
  return kColumns;
}

} // namespace zelkor
