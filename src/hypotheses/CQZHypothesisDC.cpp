/*
 * Stores the frequencies of both sets' histograms and words the hypothesis through the shared text
 * functions, which get the attribute's name from here.
 */
#include "hypotheses/CQZHypothesisDC.h"

#include "schema/results/HypothesisFrequencies.h"

namespace zelkor {

bool DCHypothesisShape::AddFrequencies(DetailRow& detail, const Table& pair) {
  // No columns means nothing to store, which counts as success.
  if (detail.GetCols() <= 0)
    return true;
  return AddDCFrequencies(detail, CellsOf(pair.First()), CellsOf(pair.Second()));
}

std::string CQZHypothesisDC::GetText() const {
  return HypothesisTexts::SetDifferenceHistogramText(*this, GetAttributeName());
}

void CQZHypothesisDC::GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const {
  HypothesisTexts::AddSetDifferenceHistogramParts(*this, list, key, GetAttributeName());
}

} // namespace zelkor
