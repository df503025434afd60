#include "schema/tasks/CDBTaskAF.h"

namespace zelkor {

std::span<const ColumnSpec> CDBTaskAF::OwnColumns() {
  using Row = CDBTaskAF;
  static constexpr ColumnSpec kColumns[] = {
      TaskColumn(),
      Col<&Row::m_joinedSet>("JoinedSet", DBColumnType::Boolean),
      Col<&Row::m_strictDisjunction>("StrictDisjunction", DBColumnType::Boolean),
      Col<&Row::m_strictAction>("StrictAction", DBColumnType::Boolean),
      RefCol<&Row::m_missingsType>("MissingsTypeID", &TableNumbered<111>),
  };
  return kColumns;
}

CDBTaskAF::CDBTaskAF(int32_t id, CDBTask* task)
    : DBTaskProcedureRow(id, task), m_missingsType(FindCodeRow(111, 1)) {}

} // namespace zelkor
