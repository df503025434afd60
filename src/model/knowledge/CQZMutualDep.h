// A mutual dependency of background knowledge (a tmQuantityMutualDep row):
// a row attribute influencing a column attribute, an optional category of
// the row attribute, an owner, and the conditions of its truthfulness
// (ConditionedBy and NotInfluencedBy cedents). Registered with the root,
// both attributes and the row category. Also the root's list by ID.
#pragma once

#include <cstdint>

#include "core/arrays/Borrowing.h"
#include "core/arrays/Owning.h"
#include "model/CDBWrapName.h"
#include "model/CSortDBWrapArray.h"
#include "model/RootWrap.h"
#include "model/knowledge/CQZBKFTAARule.h"
#include "model/knowledge/CQZBKMICedent.h"

namespace zelkor {

class BKHypothesisLiteral;
class CDBMutualDep;
class CQZAttribute;
class CQZCategory;
class CQZUser;
struct SBKMatchModes;

// Dependencies by ID; the root's array owns them, the lists of attributes
// and categories borrow.
class CSortQZMutualDepArray : public CSortDBWrapArray {
public:
  // One dependency per tmQuantityMutualDep row, each linked; false at the
  // first that fails.
  [[nodiscard]] bool LoadFromDB();
};

// The dependencies an attribute or a category takes part in; borrowing.
class CSortQZMutualDepBorrowedArray : public Borrowing<CSortDBWrapArray> {};

class CQZMutualDep : public RootWrap<CQZMutualDep, CDBWrapName> {
public:
  // Attributes, row category and owner are the root's objects over the
  // row's references (null when there is none).
  explicit CQZMutualDep(CDBMutualDep* record);
  ~CQZMutualDep() override;

  static CSortDBWrapArray* RegistryArray();
  CDBMutualDep* GetMutualDepRecord() const;

  // Every rule, then every condition cedent (each last first), then the
  // own row; false at the first that cannot be deleted (the rest kept).
  [[nodiscard]] bool Remove() override;
  // Into the root's list, then the lists of both attributes and of the row
  // category (each when set).
  void Register() override;
  void Unregister() override;
  bool IsActivityLogged() const override { return true; }
  int32_t GetLogGroup() const override { return 600; }
  // Registers, then builds its condition cedents.
  [[nodiscard]] bool LinkAfterLoad() override;

  // Into (out of) the list of the cedent's type (16 NotInfluencedBy, any
  // other ConditionedBy); the cedent lists itself in Cedents().
  void AddBKMICedent(CQZBKMICedent* cedent);
  void RemoveBKMICedent(CQZBKMICedent* cedent);
  // Some literal of a ConditionedBy (NotInfluencedBy) cedent matches.
  bool IsConditionedBy(const BKHypothesisLiteral& literal, const SBKMatchModes& modes) const;
  bool IsNotInfluencedBy(const BKHypothesisLiteral& literal, const SBKMatchModes& modes) const;

  CQZAttribute* GetRowAttribute() const { return m_rowAttribute; }
  CQZAttribute* GetColAttribute() const { return m_colAttribute; }
  CQZCategory* GetRowCategory() const { return m_rowCategory; }
  CQZUser* GetUser() const { return m_user; }
  // The cedents, owned; the lists by type and the rules borrow.
  Owning<CSortQZBKMICedentOrderArray>& Cedents() { return m_cedents; }
  const CSortQZBKMICedentOrderArray& Cedents() const { return m_cedents; }
  Borrowing<CSortQZBKFTAARuleArray>& Rules() { return m_rules; }
  Borrowing<CSortQZBKMICedentOrderArray>& ConditionedByCedents() { return m_conditionedBy; }
  const CSortQZBKMICedentOrderArray& ConditionedByCedents() const { return m_conditionedBy; }
  Borrowing<CSortQZBKMICedentOrderArray>& NotInfluencedByCedents() { return m_notInfluencedBy; }

private:
  [[nodiscard]] bool LoadCedents();

  CQZAttribute* m_rowAttribute;
  CQZAttribute* m_colAttribute;
  CQZCategory* m_rowCategory;
  CQZUser* m_user;
  Owning<CSortQZBKMICedentOrderArray> m_cedents;
  Borrowing<CSortQZBKMICedentOrderArray> m_conditionedBy;
  Borrowing<CSortQZBKMICedentOrderArray> m_notInfluencedBy;
  Borrowing<CSortQZBKFTAARuleArray> m_rules;
};

} // namespace zelkor
