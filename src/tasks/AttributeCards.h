// An attribute of the object model as the frequency tables read it: its
// ordinary categories with their cards (for the builders) and their mean
// values (for the cardinal measures).
#pragma once

#include <cstdint>

#include "counting/AttributeReads.h"

namespace zelkor {

class CKartaVlastnosti;
class CQZAttribute;

class AttributeCards : public CategoryNumericValues {
public:
  explicit AttributeCards(const CQZAttribute& attribute) : m_attribute(attribute) {}

  int32_t GetCategoryCount() const override;
  bool HasNumericCategories() const override;
  double GetCategoryNumericValue(int32_t index) const override;
  bool HasCategoryCards() const;
  const CKartaVlastnosti* GetCategoryCard(int32_t index) const;

private:
  const CQZAttribute& m_attribute;
};

} // namespace zelkor
