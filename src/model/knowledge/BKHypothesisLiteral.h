// What background knowledge reads of a hypothesis literal when comparing it
// with its own literals: the attribute, the chosen categories and whether
// the literal is negated. The hypothesis classes implement it.
#pragma once

#include <vector>

namespace zelkor {

class CQZAttribute;
class CQZCategory;

class BKHypothesisLiteral {
public:
  virtual ~BKHypothesisLiteral() = default;
  virtual const CQZAttribute* GetLiteralAttribute() const = 0;
  virtual std::vector<const CQZCategory*> GetLiteralCategories() const = 0;
  virtual bool IsNegated() const = 0;
};

} // namespace zelkor
