/*
 * Clears away background knowledge that refers to a category, before the category itself can go.
 * Dependencies tied directly to the category are removed first; then the cedents of the
 * dependencies and rules still listed are searched for literals choosing it, and those are
 * destroyed one by one.
 */
#include "model/knowledge/BKCategoryRemoval.h"

#include <memory>
#include <vector>

#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/WrapArrayRemoval.h"
#include "model/description/CQZCategory.h"
#include "model/knowledge/CQZBKFTAARule.h"
#include "model/knowledge/CQZMutualDep.h"

namespace zelkor {

namespace {

// The caller must name the cedent class the list really holds, as the static cast is unchecked.
// The literal needs a dynamic_cast because CDBWrap and BKLiteralMatch are sibling bases of it.
template <class Cedent>
void CollectLiteralsChoosing(const CSortDBWrapArray& cedents, const CQZCategory& category,
                             std::vector<CDBWrap*>& literals) {
  for (CDBWrap* cedent : cedents)
    for (CDBWrap* literal : static_cast<Cedent*>(cedent)->Literals())
      if (dynamic_cast<const BKLiteralMatch&>(*literal).ContainsCategory(&category))
        literals.push_back(literal);
}

std::vector<CDBWrap*> LiteralsChoosing(CQZMetabase& root, const CQZCategory& category) {
  std::vector<CDBWrap*> literals;
  for (CDBWrap* dependency : root.MutualDeps())
    CollectLiteralsChoosing<CQZBKMICedent>(static_cast<CQZMutualDep*>(dependency)->Cedents(), category, literals);
  for (CDBWrap* rule : root.BKFTAARules())
    CollectLiteralsChoosing<CQZBKFTAACedent>(static_cast<CQZBKFTAARule*>(rule)->Cedents(), category, literals);
  return literals;
}

} // namespace

bool RemoveKnowledgeNamingCategory(CQZCategory& category) {
  if (!RemoveAllWithProgress(category.MutualDeps(), false, {}))
    return false;
  // Without a current metabase there are no lists to search, so the removal of the dependencies
  // alone decides the result.
  CQZMetabase* root = CQZMetabase::Current();
  if (root == nullptr)
    return true;
  // Collected first: a removal takes the literal out of its cedent's list.
  for (CDBWrap* literal : LiteralsChoosing(*root, category))
    if (!RemoveAndDestroy(literal))
      return false;
  return true;
}

} // namespace zelkor
