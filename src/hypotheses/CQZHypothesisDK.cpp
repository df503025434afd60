#include "hypotheses/CQZHypothesisDK.h"

#include "schema/results/HypothesisFrequencies.h"

namespace zelkor {

bool DKHypothesisShape::AddFrequencies(DetailRow& detail, const Table& pair) {
  if (detail.GetRows() <= 0 || detail.GetCols() <= 0)
    return true;
  return AddDKFrequencies(detail, CellsOf(pair.First()), CellsOf(pair.Second()));
}

std::string CQZHypothesisDK::GetText() const {
  return HypothesisTexts::SetDifferenceTableText(*this, GetAttributeName(0), GetAttributeName(1));
}

void CQZHypothesisDK::GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const {
  HypothesisTexts::AddSetDifferenceTableParts(*this, list, key, GetAttributeName(0), GetAttributeName(1));
}

} // namespace zelkor
