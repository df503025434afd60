/*
 * Lays out how one cell of a K x L table is stored; with a single table per hypothesis, row and
 * col are enough to place it.
 */
#include "schema/results/CDBHypothesisKL.h"

namespace zelkor {

std::span<const ColumnSpec> CDBKLFrequencyI::OwnColumns() {
  using Row = CDBKLFrequencyI;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_hypothesisRow>("HypothesisKLID", &TableOf<CDBHypothesisKL>),
      Col<&Row::m_row>("Row", DBColumnType::Long),
      Col<&Row::m_col>("Col", DBColumnType::Long),
      Col<&Row::m_frequency>("Frequency", DBColumnType::Long),
  };
  return kColumns;
}

} // namespace zelkor
