/*
 * Words a rule compared on two sets; state 0 gives the first set's text, any other the second's.
 */
#include "hypotheses/CQZHypothesisDF.h"

namespace zelkor {

std::string DFHypothesisShape::StateText(const HypothesisTextSource& source, size_t state) {
  return state == 0 ? HypothesisTexts::FirstSetText(source) : HypothesisTexts::SecondSetText(source);
}

std::string CQZHypothesisDF::GetText() const { return HypothesisTexts::SetDifferenceRuleText(*this); }

} // namespace zelkor
