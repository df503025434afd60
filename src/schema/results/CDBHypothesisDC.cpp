/*
 * Binds a cell of an SDCF histogram to tiDCFrequencyI, with the cedent type beside Col because the
 * cells of both sets share the table.
 */
#include "schema/results/CDBHypothesisDC.h"

namespace zelkor {

std::span<const ColumnSpec> CDBDCFrequencyI::OwnColumns() {
  using Row = CDBDCFrequencyI;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_hypothesisRow>("HypothesisDCID", &TableOf<CDBHypothesisDC>),
      RefCol<&Row::m_cedentType>("CedentTypeID", &TableOf<CDBCedentType>),
      Col<&Row::m_col>("Col", DBColumnType::Long),
      Col<&Row::m_frequency>("Frequency", DBColumnType::Long),
  };
  return kColumns;
}

} // namespace zelkor
