#include "schema/tasks/CDBTaskKL.h"

namespace zelkor {

std::span<const ColumnSpec> CDBTaskKL::OwnColumns() {
  using Row = CDBTaskKL;
  static constexpr ColumnSpec kColumns[] = {
      TaskColumn(),
      RefCol<&Row::m_aggregateAttribute>("AggregateQuantityID", &TableOf<CDBAttribute>),
      RefCol<&Row::m_aggregateType>("AggregateTypeID", &TableNumbered<151>),
      Col<&Row::m_aggregateIndexNormalize>("AggregateIndexNormalizeFlag", DBColumnType::Boolean),
  };
  return kColumns;
}

CDBTaskKL::CDBTaskKL(int32_t id, CDBTask* task)
    : DBTaskProcedureRow(id, task), m_aggregateType(FindCodeRow(151, 1)) {}

} // namespace zelkor
