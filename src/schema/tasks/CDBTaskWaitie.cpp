/*
 * Ties each column of a queue entry's row to the member that a load fills.
 */
#include "schema/tasks/CDBTaskWaitie.h"

namespace zelkor {

std::span<const ColumnSpec> CDBTaskWaitie::OwnColumns() {
  using Row = CDBTaskWaitie;
  // Static because the returned span only refers to this array and is used after the call.
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_task>("TaskID", &TableOf<CDBTask>),
      Col<&Row::m_timeStamp>("WaitieTimeStamp", DBColumnType::DateTime),
      Col<&Row::m_stubTaskID>("StubTaskID", DBColumnType::Long),
      Col<&Row::m_stubTaskName>("StubTaskName", DBColumnType::Text),
  };
  return kColumns;
}

} // namespace zelkor
