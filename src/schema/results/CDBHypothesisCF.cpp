/*
 * Binds the inherited owner and frequency of a CF histogram cell, and its own column number, to
 * the columns of tiCFFrequencyI.
 */
#include "schema/results/CDBHypothesisCF.h"

namespace zelkor {

std::span<const ColumnSpec> CDBCFFrequencyI::OwnColumns() {
  using Row = CDBCFFrequencyI;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_hypothesisRow>("HypothesisCFID", &TableOf<CDBHypothesisCF>),
      Col<&Row::m_col>("Col", DBColumnType::Long),
      Col<&Row::m_frequency>("Frequency", DBColumnType::Long),
  };
  return kColumns;
}

} // namespace zelkor
