/*
 * Words an action rule and its two states; StateText turns the table index into a flag, so any
 * index but 1 reads as the state before.
 */
#include "hypotheses/CQZHypothesisAF.h"

namespace zelkor {

std::string AFHypothesisShape::StateText(const HypothesisTextSource& source, size_t state) {
  return HypothesisTexts::ActionStateText(source, state == 1);
}

std::string CQZHypothesisAF::GetText() const { return HypothesisTexts::ActionText(*this); }

void CQZHypothesisAF::GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const {
  HypothesisTexts::AddActionParts(*this, list, key);
}

} // namespace zelkor
