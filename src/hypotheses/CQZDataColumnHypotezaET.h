// A column over an exploration-tree hypothesis: the position (1 for the
// first) of the class category that the hypothesis's decision rules give
// the row; NULL when they give none.
#pragma once

#include <cstdint>
#include <vector>

#include "core/arrays/CPtrLongMap.h"
#include "hypotheses/CQZDataColumnHypoteza.h"

namespace zelkor {

class CQZCategory;
class CQZETLiteralSettings;
class CQZHypothesisET;
class CQZTaskET;

class CQZDataColumnHypotezaET : public CQZDataColumnHypoteza {
public:
  using CQZDataColumnHypoteza::CQZDataColumnHypoteza;

protected:
  // The split settings and their attributes, the class attribute with its
  // category positions, the cards, then the decision rules when the
  // hypothesis has none yet (built in memory, not stored).
  [[nodiscard]] bool PrepareVariant() override;
  [[nodiscard]] bool GetVariantValue(CQZValue& value, int32_t row) override;

private:
  [[nodiscard]] bool ConstructDecisionRules();

  CQZHypothesisET* m_hypothesis = nullptr;
  CQZTaskET* m_task = nullptr;
  std::vector<CQZETLiteralSettings*> m_literals;
  std::vector<CQZAttribute*> m_literalAttributes;
  CPtrLongMap<CQZCategory> m_classPositions{"class categories"};
};

} // namespace zelkor
