/*
 * Walks the subsets of a cedent's literals with m_subset as the stack of a depth-first search.
 * Next first tries to lengthen the subset and otherwise lets Backtrack replace its last literal by
 * a later one. A literal is appended only behind the last position, so no subset turns up twice in
 * another order.
 */
#include "workers/mc/CMCCedentGenerovani.h"

namespace zelkor {

CMCCedentGenerovani::CMCCedentGenerovani(const MCCedentView& cedent, std::function<void()> onInterrupt)
    : m_cedent(cedent), m_onInterrupt(std::move(onInterrupt)) {}

void CMCCedentGenerovani::Append(int32_t position) {
  m_subset.push_back(CMCLiteralGenerovani{this, &m_cedent.GetLiteral(position), position});
}

void CMCCedentGenerovani::FillToMinLen() {
  while (static_cast<int32_t>(m_subset.size()) < m_cedent.GetMinLen()) {
    const int32_t position = m_subset.empty() ? 0 : m_subset.back().position + 1;
    if (position >= m_cedent.GetLiteralCount())
      return;
    Append(position);
  }
}

bool CMCCedentGenerovani::Next(const MCInterruptCheck& interrupted) {
  const int32_t size = static_cast<int32_t>(m_subset.size());
  const int32_t literalCount = m_cedent.GetLiteralCount();
  // With a MinLen of 0 the empty subset is itself the first result; the flag tells that first step
  // from a later one that also finds the subset empty.
  if (m_restart) {
    m_restart = false;
    if (m_cedent.GetMinLen() == 0)
      return true;
  }
  if (size < m_cedent.GetMinLen()) {
    FillToMinLen();
    return static_cast<int32_t>(m_subset.size()) >= m_cedent.GetMinLen();
  }
  if (size < m_cedent.GetMaxLen() && (m_subset.empty() || m_subset.back().position + 1 < literalCount)) {
    Append(m_subset.empty() ? 0 : m_subset.back().position + 1);
    return true;
  }
  return Backtrack(interrupted);
}

bool CMCCedentGenerovani::Backtrack(const MCInterruptCheck& interrupted) {
  for (;;) {
    if (interrupted && interrupted()) {
      if (m_onInterrupt)
        m_onInterrupt();
      return false;
    }
    if (m_subset.empty())
      return false;
    const int32_t last = m_subset.back().position;
    m_subset.pop_back();
    // With literals A, B, C and a MinLen of 1, A B C first loses C, which has no successor, and
    // then B, whose successor C gives A C.
    if (last + 1 < m_cedent.GetLiteralCount()) {
      Append(last + 1);
      FillToMinLen();
      // Too few literals may remain: with a MinLen of 2, C alone follows B C, is too short, and
      // the loop pops on until the subset is empty.
      if (static_cast<int32_t>(m_subset.size()) >= m_cedent.GetMinLen())
        return true;
    }
  }
}

void CMCCedentGenerovani::Reset() {
  m_subset.clear();
  m_restart = true;
}

std::string CMCCedentGenerovani::GetText() const {
  if (m_subset.empty())
    return "(empty)";
  std::string text;
  for (const CMCLiteralGenerovani& literal : m_subset) {
    if (!text.empty())
      text += " & ";
    text += literal.literal->GetAttributeName();
  }
  return text;
}

} // namespace zelkor
