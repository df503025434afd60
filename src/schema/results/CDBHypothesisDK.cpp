/*
 * Lays out how one cell of a two-set table is stored, with the cedent type as the column that
 * tells apart two cells of equal row and col.
 */
#include "schema/results/CDBHypothesisDK.h"

namespace zelkor {

std::span<const ColumnSpec> CDBDKFrequencyI::OwnColumns() {
  using Row = CDBDKFrequencyI;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_hypothesisRow>("HypothesisDKID", &TableOf<CDBHypothesisDK>),
      RefCol<&Row::m_cedentType>("CedentTypeID", &TableOf<CDBCedentType>),
      Col<&Row::m_row>("Row", DBColumnType::Long),
      Col<&Row::m_col>("Col", DBColumnType::Long),
      Col<&Row::m_frequency>("Frequency", DBColumnType::Long),
  };
  return kColumns;
}

} // namespace zelkor
