/*
 * Stores a cluster set and makes it known to its hypothesis as the cluster result. Linking runs
 * the base step first and then sets the hypothesis's pointer, and unlinking undoes the two in
 * reverse order.
 */
#include "schema/results/CDBHypothesisMC.h"

#include "schema/results/CDBMCCluster.h"

namespace zelkor {

std::span<const ColumnSpec> CDBHypothesisMC::OwnColumns() {
  using Row = CDBHypothesisMC;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_hypothesis>("HypothesisID", &TableOf<CDBHypothesis>),
      Col<&Row::m_freq>("Freq", DBColumnType::Long),
      Col<&Row::m_freqClass>("FreqClass", DBColumnType::Long),
      Col<&Row::m_extraDistanceAvgW>("ExtraDistanceAvgW", DBColumnType::Double),
  };
  return kColumns;
}

CDBHypothesisMC::CDBHypothesisMC(int32_t id, CDBHypothesis* hypothesis, int32_t freq, int32_t freqClass,
                                 double extraDistanceAvgW)
    : MCResultRow(id), m_hypothesis(hypothesis), m_freq(freq), m_freqClass(freqClass),
      m_extraDistanceAvgW(extraDistanceAvgW) {}

void CDBHypothesisMC::LinkToParent() {
  MCResultRow::LinkToParent();
  if (m_hypothesis != nullptr)
    m_hypothesis->SetMCResult(this);
}

void CDBHypothesisMC::UnlinkFromParent() {
  // Passes this row along, so the hypothesis can compare it with the result it holds before
  // clearing.
  if (m_hypothesis != nullptr)
    m_hypothesis->ClearMCResult(this);
  MCResultRow::UnlinkFromParent();
}

} // namespace zelkor
