/*
 * Steps through the combinations of cedent subsets with one enumerator per cedent. The first Next
 * builds the enumerators and puts each on its first subset; later calls advance the last one and
 * carry to the left when it runs out. The current set lives only in the enumerators, and
 * CollectLiteralSettings and GetText read it from there.
 */
#include "workers/mc/CMCCedentBagGenerovani.h"

namespace zelkor {

CMCCedentBagGenerovani::CMCCedentBagGenerovani(std::vector<const MCCedentView*> cedents,
                                               std::function<void()> onInterrupt)
    : m_cedents(std::move(cedents)), m_onInterrupt(std::move(onInterrupt)) {}

bool CMCCedentBagGenerovani::HasLiteral() const {
  for (const auto& enumerator : m_enumerators) {
    if (!enumerator->GetSubset().empty())
      return true;
  }
  return false;
}

bool CMCCedentBagGenerovani::First(const MCInterruptCheck& interrupted) {
  for (const MCCedentView* cedent : m_cedents)
    m_enumerators.push_back(std::make_unique<CMCCedentGenerovani>(*cedent, m_onInterrupt));
  for (const auto& enumerator : m_enumerators) {
    if (!enumerator->Next(interrupted))
      return false;
  }
  return true;
}

bool CMCCedentBagGenerovani::Next(const MCInterruptCheck& interrupted) {
  if (m_enumerators.empty()) {
    if (m_cedents.empty() || !First(interrupted))
      return false;
    // If every cedent allows the empty subset, the first combination has no literal, and the code
    // below steps on at once.
    if (HasLiteral())
      return true;
  }
  auto i = m_enumerators.size() - 1;
  for (;;) {
    if (interrupted && interrupted()) {
      if (m_onInterrupt)
        m_onInterrupt();
      return false;
    }
    // With subsets A, B in the first cedent and X, Y in the second, the order is A X, A Y, B X, B
    // Y.
    if (m_enumerators[i]->Next(interrupted)) {
      for (auto later = i + 1; later < m_enumerators.size(); ++later)
        (void)m_enumerators[later]->Next(interrupted); // a reset one steps to its first subset again
      if (HasLiteral())
        return true;
      i = m_enumerators.size() - 1;
      continue;
    }
    // The first cedent has no further subset and nothing is left to carry into, so the enumeration
    // ends.
    if (i == 0)
      return false;
    m_enumerators[i]->Reset();
    --i;
  }
}

bool CMCCedentBagGenerovani::CollectLiteralSettings(std::vector<const MCLiteralView*>& literals) const {
  literals.clear();
  for (const auto& enumerator : m_enumerators) {
    for (const CMCLiteralGenerovani& literal : enumerator->GetSubset())
      literals.push_back(literal.literal);
  }
  return !literals.empty();
}

std::string CMCCedentBagGenerovani::GetText() const {
  std::string text;
  for (const auto& enumerator : m_enumerators) {
    if (enumerator->GetSubset().empty())
      continue;
    if (!text.empty())
      text += " && ";
    text += enumerator->GetText();
  }
  return text.empty() ? "(empty)" : text;
}

} // namespace zelkor
