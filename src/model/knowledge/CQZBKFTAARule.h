// A background-knowledge 4ft rule of a mutual dependency (a
// tbFTAtomicAssociationRule row): an antecedent literal on the row
// attribute, a succedent literal on the column attribute and a condition
// cedent. The root's rule array owns it; its dependency lists it.
#pragma once

#include <cstdint>

#include "core/arrays/Borrowing.h"
#include "core/arrays/Owning.h"
#include "model/CDBWrap.h"
#include "model/CSortDBWrapArray.h"
#include "model/knowledge/CQZBKFTAACedent.h"

namespace zelkor {

class BKHypothesisLiteral;
class CDBBKFTAARule;
class CQZMutualDep;
struct SBKMatchModes;

// Rules by ID: the root's (owning) and a dependency's (borrowing).
class CSortQZBKFTAARuleArray : public CSortDBWrapArray {
public:
  // One rule per tbFTAtomicAssociationRule row, each linked; false at the
  // first that fails (a rule whose dependency has no object).
  [[nodiscard]] bool LoadFromDB();
};

class CQZBKFTAARule : public CDBWrap {
public:
  // Over a loaded row; its dependency is found when it links.
  explicit CQZBKFTAARule(CDBBKFTAARule* record);
  // A new rule of the dependency, not yet added.
  explicit CQZBKFTAARule(CQZMutualDep& dependency);
  ~CQZBKFTAARule() override;

  CDBBKFTAARule* GetRuleRecord() const;
  CQZMutualDep* GetMutualDep() const { return m_dependency; }

  // The row, then an antecedent, a succedent and a condition cedent, then
  // a literal on the row attribute in the antecedent and one on the column
  // attribute in the succedent. False at the first that fails; what was
  // added before stays.
  [[nodiscard]] bool Add() override;
  // Every cedent (last first), then the own row.
  [[nodiscard]] bool Remove() override;
  bool IsRegistered() const override;
  // Into the root's rules and its dependency's rules.
  void Register() override;
  void Unregister() override;
  // Finds its dependency (none fails the load), registers, builds its
  // cedents.
  [[nodiscard]] bool LinkAfterLoad() override;

  // Into (out of) the list of the cedent's type; the cedent lists itself
  // in Cedents().
  void AddCedent(CQZBKFTAACedent* cedent);
  void RemoveCedent(CQZBKFTAACedent* cedent);
  // The first literal on the attribute in the cedents of this type (2
  // antecedent, 3 succedent, any other the condition); null when none.
  CQZBKFTAALiteral* FindLiteral(const CQZAttribute* attribute, int32_t cedentType) const;
  // Those of its dependency; false without one.
  bool IsConditionedBy(const BKHypothesisLiteral& literal, const SBKMatchModes& modes) const;
  bool IsNotInfluencedBy(const BKHypothesisLiteral& literal, const SBKMatchModes& modes) const;

  // The cedents, owned; the lists by type borrow.
  Owning<CSortQZBKFTAACedentOrderArray>& Cedents() { return m_cedents; }
  const CSortQZBKFTAACedentOrderArray& Cedents() const { return m_cedents; }
  const CSortQZBKFTAACedentOrderArray& CedentsOfType(int32_t cedentType) const;

private:
  Borrowing<CSortQZBKFTAACedentOrderArray>& ListOfType(int32_t cedentType);
  [[nodiscard]] bool LoadCedents();
  // Adds a new cedent of the type; null (the cedent freed) when it fails.
  CQZBKFTAACedent* AddNewCedent(int32_t cedentType);
  [[nodiscard]] bool AddNewLiteral(CQZBKFTAACedent& cedent, CQZAttribute* attribute);

  CQZMutualDep* m_dependency = nullptr;
  Owning<CSortQZBKFTAACedentOrderArray> m_cedents;
  Borrowing<CSortQZBKFTAACedentOrderArray> m_antecedents;
  Borrowing<CSortQZBKFTAACedentOrderArray> m_succedents;
  Borrowing<CSortQZBKFTAACedentOrderArray> m_conditions;
};

} // namespace zelkor
