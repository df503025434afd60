// One usable literal setting of a partial cedent while it is generated:
// the categories its coefficients are drawn from and where it stands among
// the partial cedent's literal settings.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "workers/common/CoefficientCursor.h"

namespace zelkor {

class CQZCategory;
class CQZFTEquivalenceClass;
class CQZFTLiteralSettings;

class CLiteralSettingsGenerovani {
public:
  CLiteralSettingsGenerovani(CQZFTLiteralSettings* settings, int32_t childIndex);

  // Fills the categories by the coefficient type; false when none is left.
  // minBase above 0 drops, for single-category coefficients in a
  // conjunction, the categories with fewer rows.
  bool InitCategories(int32_t minBase, bool conjunction);

  CQZFTLiteralSettings* GetSettings() const { return m_settings; }
  int32_t GetChildIndex() const { return m_childIndex; }
  const std::vector<CQZCategory*>& GetCategories() const { return m_categories; }
  CQZCategory* GetCategory(int32_t index) const { return m_categories[static_cast<size_t>(index)]; }
  // The index of the category in the list, -1 when absent.
  int32_t FindCategory(const CQZCategory* category) const;

  // The coefficient walk's rule; the after-state category for action state 3.
  CoefficientRule MakeRule(int32_t actionState) const;
  // Some coefficient can be formed: a literal that would only give the
  // empty coefficient counts as having none.
  bool HasCoefficient(int32_t actionState) const;

  CQZFTEquivalenceClass* GetEquivalenceClass() const;
  bool IsBasic() const;
  int32_t GetCoefficientType() const;
  int32_t GetGaceType() const;
  int32_t GetMaxLen() const;

  int16_t GetGroupsAfter() const { return m_groupsAfter; }
  void SetGroupsAfter(int16_t groups) { m_groupsAfter = groups; }
  bool IsBasicAhead() const { return m_basicAhead; }
  void SetBasicAhead(bool basicAhead) { m_basicAhead = basicAhead; }

private:
  CQZFTLiteralSettings* m_settings;
  int32_t m_childIndex;
  std::vector<CQZCategory*> m_categories;
  int16_t m_groupsAfter = 0;
  bool m_basicAhead = false;
};

using CLiteralSettingsGenerovaniList = std::vector<std::unique_ptr<CLiteralSettingsGenerovani>>;

} // namespace zelkor
