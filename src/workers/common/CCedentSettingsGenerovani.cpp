/*
 * Prepares one partial cedent for generation: it drops the literal settings that are avoided or
 * have no coefficient, sorts the rest and works out what the walk needs to know about them.
 * Sorting puts the members of an equivalence class side by side, and both the group counts and
 * GetNextLiteralIndex depend on that. The constructor does all this once; afterwards
 * LeavesSameLiterals tells whether the result still holds for another list of cedents to avoid.
 */
#include "workers/common/CCedentSettingsGenerovani.h"

#include <algorithm>
#include <tuple>

#include "model/description/CQZCategory.h"
#include "schema/results/CDBFTLiteral.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTask.h"

namespace zelkor {
namespace {

// A missing operation counts as a conjunction.
bool IsConjunction(const CQZFTCedentSettings& cedent) {
  const CDBBoolOpType* op = cedent.GetCedentRecord()->GetBoolOpType();
  return op == nullptr || op->GetID() != CodeID(BoolOpType::Disjunction);
}

// A null or unlisted class gives the number of classes, one past the last valid position.
int32_t ClassPosition(const CQZFTCedentSettings& cedent, const CQZFTEquivalenceClass* equivalenceClass) {
  const auto& classes = cedent.GetEquivalenceClasses();
  for (int32_t i = 0; i < classes.GetSize(); ++i)
    if (classes.GetAt(i) == equivalenceClass)
      return i;
  return classes.GetSize();
}

} // namespace

bool UsesAttribute(const CQZFTCedentArray& cedents, const CQZAttribute* attribute, int32_t childIndex) {
  for (const CQZFTCedent* cedent : cedents)
    for (int32_t i = 0; i < cedent->Literals().GetSize(); ++i) {
      const CQZFTLiteral* literal = cedent->Literals().GetLiteral(i);
      if (literal->GetAttribute() == attribute &&
          (childIndex == -1 || literal->GetLiteralRecord()->GetChildIndex() == childIndex))
        return true;
    }
  return false;
}

CCedentSettingsGenerovani::CCedentSettingsGenerovani(CQZFTCedentBagSettings* bag, CQZFTCedentSettings* cedent,
                                                     const CQZFTCedentArray& avoid, bool guhaOnly, int32_t actionState)
    : m_bag(bag), m_cedent(cedent), m_guhaOnly(guhaOnly), m_actionState(actionState) {
  const int32_t minBase = cedent->GetTask() == nullptr ? 0 : cedent->GetTask()->GetMinBase();
  const auto& literals = cedent->GetLiterals();
  m_avoided.reserve(static_cast<size_t>(literals.GetSize()));
  for (int32_t i = 0; i < literals.GetSize(); ++i) {
    CQZFTLiteralSettings* literal = literals.GetLiteral(i);
    // Recorded for skipped settings too, so that entry i belongs to literal setting i of the
    // partial cedent when LeavesSameLiterals compares.
    m_avoided.push_back(UsesAttribute(avoid, literal->GetAttribute(), -1));
    if (m_avoided.back())
      continue;
    auto settings = std::make_unique<CLiteralSettingsGenerovani>(literal, -1);
    if (settings->InitCategories(minBase, IsConjunction(*cedent)) && settings->HasCoefficient(actionState))
      m_literals.push_back(std::move(settings));
  }
  // The order matters: the counts need classes side by side, and the eligibility reads the m_mixed
  // that CountGroupsAfter sets.
  SortLiterals();
  CountGroupsAfter();
  DecideEligibility();
}

bool CCedentSettingsGenerovani::LeavesSameLiterals(const CQZFTCedentArray& avoid) const {
  const auto& literals = m_cedent->GetLiterals();
  if (static_cast<size_t>(literals.GetSize()) != m_avoided.size())
    return false;
  for (int32_t i = 0; i < literals.GetSize(); ++i)
    if (UsesAttribute(avoid, literals.GetLiteral(i)->GetAttribute(), -1) != m_avoided[static_cast<size_t>(i)])
      return false;
  return true;
}

// False sorts before true, so settings without a class come first. Ord and ID then decide within a
// class and among those without one.
void CCedentSettingsGenerovani::SortLiterals() {
  auto key = [this](const std::unique_ptr<CLiteralSettingsGenerovani>& s) {
    const CQZFTEquivalenceClass* equivalenceClass = s->GetEquivalenceClass();
    const CDBFTLiteralSettings* row = s->GetSettings()->GetLiteralRecord();
    return std::make_tuple(equivalenceClass != nullptr, ClassPosition(*m_cedent, equivalenceClass), row->GetOrd(),
                           row->GetID());
  };
  std::stable_sort(m_literals.begin(), m_literals.end(),
                   [&key](const auto& a, const auto& b) { return key(a) < key(b); });
}

// A whole class counts as one group. For A, B without a class and C, D sharing one, the counts are
// 2, 1, 0 and 0. Going backwards lets basicSeen cover the setting itself and all behind it.
void CCedentSettingsGenerovani::CountGroupsAfter() {
  bool basicSeen = false;
  for (int32_t k = GetSize() - 1; k >= 0; --k) {
    int16_t runs = 0;
    for (int32_t j = GetNextLiteralIndex(k); j < GetSize(); j = GetNextLiteralIndex(j))
      ++runs;
    GetAt(k).SetGroupsAfter(runs);
    basicSeen = basicSeen || GetAt(k).IsBasic();
    GetAt(k).SetBasicAhead(basicSeen);
  }
  bool basic = false;
  bool remaining = false;
  for (const auto& s : m_literals)
    (s->IsBasic() ? basic : remaining) = true;
  m_mixed = basic && remaining;
}

// One setting that allows longer coefficients, is not purely positive or has a class rules out the
// frequency order for the whole partial cedent.
void CCedentSettingsGenerovani::DecideEligibility() {
  const CDBFTCedentSettings* row = m_cedent->GetCedentRecord();
  m_eligible = !m_guhaOnly && !m_mixed && IsConjunction(*m_cedent) && !row->GetSequenceOfLiteralsOnly() &&
               !row->GetLinkedCoefficients();
  for (const auto& s : m_literals)
    m_eligible = m_eligible && s->GetMaxLen() <= 1 && s->GetGaceType() == CodeID(GaceType::Positive) &&
                 s->GetEquivalenceClass() == nullptr;
}

// Only members behind index are skipped, which is enough because a class is contiguous. When no
// group follows, the result is GetSize(), so callers must test it before using GetAt.
int32_t CCedentSettingsGenerovani::GetNextLiteralIndex(int32_t index) const {
  if (index < 0)
    return 0;
  const CQZFTEquivalenceClass* equivalenceClass = GetAt(index).GetEquivalenceClass();
  int32_t next = index + 1;
  while (equivalenceClass != nullptr && next < GetSize() && GetAt(next).GetEquivalenceClass() == equivalenceClass)
    ++next;
  return next;
}

int32_t CCedentSettingsGenerovani::FindByCategory(const CQZCategory* category) const {
  for (int32_t i = 0; i < GetSize(); ++i) {
    const CLiteralSettingsGenerovani& s = GetAt(i);
    if (s.GetSettings()->GetAttribute() != category->GetAttribute())
      continue;
    // Several settings may share the attribute, so a one-category setting that lacks the category
    // does not end the search.
    if (s.GetCoefficientType() != CodeID(CoefficientType::OneCategory) || s.FindCategory(category) >= 0)
      return i;
  }
  return -1;
}

} // namespace zelkor
