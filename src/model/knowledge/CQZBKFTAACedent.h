// A cedent of a background-knowledge 4ft rule (a tiBKFTAACedent row, kept
// in memory only): antecedent, succedent or condition, with its literals.
// The rule's list of its type owns it.
#pragma once

#include <cstdint>

#include "model/knowledge/BKCedentWrap.h"
#include "model/knowledge/CQZBKFTAALiteral.h"
#include "schema/knowledge/CDBBKFTAARule.h"

namespace zelkor {

class CQZBKFTAARule;

class CQZBKFTAACedent : public BKCedentWrap<CQZBKFTAACedent, CDBBKFTAACedent, CQZBKFTAARule, CQZBKFTAALiteral,
                                            CSortQZBKFTAALiteralOrderArray> {
public:
  using BKCedentWrap::BKCedentWrap;
  // A new cedent of the rule of this cedent type (its key comes with Add).
  CQZBKFTAACedent(CQZBKFTAARule& rule, int32_t cedentType);
  ~CQZBKFTAACedent() override;

  CQZBKFTAARule& GetRule() const { return GetParent(); }

  static CSortDBWrapArray& ParentCedents(CQZBKFTAARule& rule);
  static void Attach(CQZBKFTAARule& rule, CQZBKFTAACedent* cedent);
  static void Detach(CQZBKFTAARule& rule, CQZBKFTAACedent* cedent);
};

// A rule's cedents by the Ord of their type, then ID.
class CSortQZBKFTAACedentOrderArray : public BKCedentOrderArray<CDBBKFTAACedent> {
public:
  // The first literal on the attribute, cedent by cedent in order; null
  // when no cedent has one.
  CQZBKFTAALiteral* FindLiteral(const CQZAttribute* attribute) const;
};

extern template class BKCedentWrap<CQZBKFTAACedent, CDBBKFTAACedent, CQZBKFTAARule, CQZBKFTAALiteral,
                                   CSortQZBKFTAALiteralOrderArray>;

} // namespace zelkor
