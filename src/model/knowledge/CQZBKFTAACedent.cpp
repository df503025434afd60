/*
 * Binds the shared cedent template to 4ft rules: the static hooks pass listing and borrowing on to
 * the rule, and the template calls them while registering and unregistering.
 */
#include "model/knowledge/CQZBKFTAACedent.h"

#include "model/knowledge/BKCedentWrapImpl.h"
#include "model/knowledge/CQZBKFTAARule.h"
#include "schema/knowledge/CDBBKFTAARule.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

// Pairs with the extern declaration in the header; it must stay where the member definitions are
// included and the rule class is complete.
template class BKCedentWrap<CQZBKFTAACedent, CDBBKFTAACedent, CQZBKFTAARule, CQZBKFTAALiteral,
                            CSortQZBKFTAALiteralOrderArray>;

// Creates the row under the rule but does not list the cedent; Register does that.
CQZBKFTAACedent::CQZBKFTAACedent(CQZBKFTAARule& rule, int32_t cedentType)
    : BKCedentWrap(std::make_unique<CDBBKFTAACedent>(0, rule.GetRuleRecord(), FindDBCedentType(cedentType)), rule) {}

CQZBKFTAACedent::~CQZBKFTAACedent() = default;

CSortDBWrapArray& CQZBKFTAACedent::ParentCedents(CQZBKFTAARule& rule) { return rule.Cedents(); }

void CQZBKFTAACedent::Attach(CQZBKFTAARule& rule, CQZBKFTAACedent* cedent) { rule.AddCedent(cedent); }

void CQZBKFTAACedent::Detach(CQZBKFTAARule& rule, CQZBKFTAACedent* cedent) { rule.RemoveCedent(cedent); }

// Cedent order outranks literal order: a match in an earlier cedent wins.
CQZBKFTAALiteral* CSortQZBKFTAACedentOrderArray::FindLiteral(const CQZAttribute* attribute) const {
  for (const CDBWrap* cedent : *this)
    if (CQZBKFTAALiteral* literal = static_cast<const CQZBKFTAACedent*>(cedent)->FindLiteral(attribute))
      return literal;
  return nullptr;
}

} // namespace zelkor
