// One partial cedent of a bag as the generators see it: its usable literal
// settings in generation order (without class first, then by class, then
// by Ord and ID), how many literals can still follow each, and whether the
// frequency-ordered enumeration may run it.
#pragma once

#include <cstdint>
#include <vector>

#include "hypotheses/CQZFTCedent.h"
#include "workers/common/CLiteralSettingsGenerovani.h"

namespace zelkor {

class CQZAttribute;
class CQZFTCedentBagSettings;
class CQZFTCedentSettings;

// Some literal of the cedents has the attribute (and, unless childIndex is
// -1, that child index).
bool UsesAttribute(const CQZFTCedentArray& cedents, const CQZAttribute* attribute, int32_t childIndex);

class CCedentSettingsGenerovani {
public:
  // The literal settings of `cedent` whose attribute `avoid` does not use
  // and that have a coefficient, in generation order.
  CCedentSettingsGenerovani(CQZFTCedentBagSettings* bag, CQZFTCedentSettings* cedent, const CQZFTCedentArray& avoid,
                            bool guhaOnly, int32_t actionState);

  CQZFTCedentBagSettings* GetBag() const { return m_bag; }
  CQZFTCedentSettings* GetCedent() const { return m_cedent; }
  int32_t GetSize() const { return static_cast<int32_t>(m_literals.size()); }
  CLiteralSettingsGenerovani& GetAt(int32_t index) const { return *m_literals[static_cast<size_t>(index)]; }
  bool IsMixed() const { return m_mixed; }
  bool IsFrequencyOrderedEligible() const { return m_eligible; }
  bool IsGuhaOnly() const { return m_guhaOnly; }
  int32_t GetActionState() const { return m_actionState; }

  // Whether `avoid` leaves usable the same literal settings of the
  // partial cedent as the list these settings were made with; the rest of
  // them hangs on nothing a generation run changes.
  bool LeavesSameLiterals(const CQZFTCedentArray& avoid) const;

  // The first literal setting after index's equivalence class (index + 1
  // for one without a class); -1 gives 0.
  int32_t GetNextLiteralIndex(int32_t index) const;
  int32_t GetFollowingLiteralIndex(int32_t index) const { return index + 1; }
  // The first usable literal setting on the category's attribute that, for
  // one category coefficients, lists the category; -1 when none.
  int32_t FindByCategory(const CQZCategory* category) const;

private:
  void SortLiterals();
  void CountGroupsAfter();
  void DecideEligibility();

  CQZFTCedentBagSettings* m_bag;
  CQZFTCedentSettings* m_cedent;
  CLiteralSettingsGenerovaniList m_literals;
  // Per literal setting of the partial cedent: whether the list avoided
  // its attribute.
  std::vector<bool> m_avoided;
  bool m_guhaOnly;
  int32_t m_actionState;
  bool m_mixed = false;
  bool m_eligible = false;
};

} // namespace zelkor
