// A clustering attribute for tests: K categories, the category of each data
// row (its shares and property cards follow from them), and the literal
// settings the distances read. Data vectors take i / (K - 1) for category i.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "counting/MCLiteralView.h"
#include "model/cards/CKartaVlastnostiBit.h"

namespace zelkor::test {

class MCLiteralStandIn final : public MCLiteralView {
public:
  // rowCategories: one category index per data row (-1 for none).
  MCLiteralStandIn(std::string name, int32_t k, const std::vector<int32_t>& rowCategories, int32_t centerTypeID = 1,
                   double workingWeight = 1.0, bool categoryFraction = true)
      : m_name(std::move(name)), m_k(k), m_rowCount(static_cast<int32_t>(rowCategories.size())),
        m_centerTypeID(centerTypeID), m_workingWeight(workingWeight), m_categoryFraction(categoryFraction) {
    for (int32_t j = 0; j < k; ++j)
      m_cards.push_back(std::make_unique<CKartaVlastnostiBit>(m_rowCount, false));
    for (int32_t row = 0; row < m_rowCount; ++row) {
      const int32_t category = rowCategories[static_cast<size_t>(row)];
      if (category >= 0)
        m_cards[static_cast<size_t>(category)]->Set(row);
    }
  }

  int32_t GetCategoryCount() const override { return m_k; }
  double GetCategoryShare(int32_t category) const override {
    return static_cast<double>(m_cards[static_cast<size_t>(category)]->Count()) / m_rowCount;
  }
  double GetCategoryValue(int32_t category) const override { return static_cast<double>(category) / (m_k - 1); }
  int32_t GetCenterTypeID() const override { return m_centerTypeID; }
  double GetWorkingWeight() const override { return m_workingWeight; }
  bool GetCategoryFractionFlag() const override { return m_categoryFraction; }
  bool HasCategoryCards() const override { return true; }
  const CKartaVlastnosti* GetCategoryCard(int32_t category) const override {
    return m_cards[static_cast<size_t>(category)].get();
  }
  std::string GetAttributeName() const override { return m_name; }

private:
  std::string m_name;
  int32_t m_k;
  int32_t m_rowCount;
  int32_t m_centerTypeID;
  double m_workingWeight;
  bool m_categoryFraction;
  std::vector<std::unique_ptr<CKartaVlastnostiBit>> m_cards;
};

} // namespace zelkor::test
