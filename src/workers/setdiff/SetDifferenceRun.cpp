/*
 * Supports a generation run with tests on pairs of sets, time and progress bookkeeping, and the
 * storing of accepted hypotheses. The set tests decide whether a pair reaches the quantifiers at
 * all. Storing follows acceptance and is undone on failure, so a half-filled hypothesis is not
 * left behind unless its removal fails too.
 */
#include "workers/setdiff/SetDifferenceRun.h"

#include <algorithm>

#include "core/dialogs/CGenerovaniInfoDlg.h"
#include "core/dialogs/GenerationProgress.h"
#include "model/ObjectOwnership.h"
#include "model/cards/CKartaFull.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/cards/CKartaVlastnostiBit.h"
#include "model/cards/CardCounting.h"
#include "model/cards/CardPools.h"
#include "schema/results/CDBHypothesis.h"
#include "workers/setdiff/SetPairBases.h"

namespace zelkor {

CQZFTCedentArray GeneratedCedents(const CCedentGenerovaniBag& bag) {
  CQZFTCedentArray cedents;
  const CCedentGenerovaniArray& generators = bag.GetGenerators();
  for (int32_t i = 0; i < generators.GetSize(); ++i)
    cedents.push_back(generators.GetAt(i));
  return cedents;
}

namespace {

// Both sets within the condition, on copies.
bool SetsSelectSameRowsOnCopies(const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                                const CKartaVlastnosti& condition, int32_t constructionType, CardPools& pools) {
  // And narrows a card in place, so the work is done on pool copies and the callers' cards stay
  // usable for later pairs.
  std::unique_ptr<CKartaVlastnosti> first = CKartaVlastnosti::Create(pools, &firstSet);
  first->And(condition);
  std::unique_ptr<CKartaVlastnosti> second = CKartaVlastnosti::Create(pools, &secondSet);
  // For the joined construction the first copy already lies within the condition, so one And
  // applies both limits; the first must therefore be narrowed beforehand. With first {1,2,3},
  // second {2,3,5} and condition {2,3,5}, joined compares {2,3} with {2,3}, otherwise {2,3} with
  // {2,3,5}.
  second->And(constructionType == kSDConstructionJoined ? *first : condition);
  const bool equal = first->IsEqual(*second);
  CKartaVlastnosti::Release(pools, std::move(first));
  CKartaVlastnosti::Release(pools, std::move(second));
  return equal;
}

} // namespace

bool SetsSelectSameRows(const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                        const CKartaVlastnosti& condition, int32_t constructionType, CardPools& pools) {
  // Within every row two bit strings are compared as they are, uncopied.
  const CKartaVlastnostiBit* first = CKartaVlastnostiBit::Cast(firstSet);
  const CKartaVlastnostiBit* second = CKartaVlastnostiBit::Cast(secondSet);
  const CKartaFull* full = CKartaFull::Cast(condition);
  // The joined construction cannot take this shortcut, because its second set must first be cut by
  // the first. Other card kinds or differing lengths also go the copying way.
  if (constructionType != kSDConstructionJoined && first != nullptr && second != nullptr && full != nullptr &&
      first->GetLength() == full->GetLength() && second->GetLength() == full->GetLength())
    return first->IsEqual(*second);
  return SetsSelectSameRowsOnCopies(firstSet, secondSet, condition, constructionType, pools);
}

bool SetsMeet(const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet, const CKartaVlastnosti& condition,
              int32_t constructionType) {
  if (constructionType == kSDConstructionInverse)
    return false;
  // The rows are counted only when the construction alone does not settle the answer.
  return constructionType == kSDConstructionJoined || CountAnd(firstSet, secondSet, condition) > 0;
}

void AddGenerationTime(CQZTask& task, uint32_t milliseconds) {
  CDBTask* row = task.GetTaskRecord();
  // Summed in 64 bits so the cap sees the true total: 2147483000 + 1000 is stored as 2147483647.
  const int64_t total = static_cast<int64_t>(row->GetGenerationTotalTime()) + milliseconds;
  row->SetGenerationTotalTime(static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
}

void StepTotalProgress(GenerationProgress& progress) {
  if (CGenerovaniInfoDlg* dialog = progress.GetSharedDlg())
    dialog->StepTotal();
}

bool StoreGeneratedHypothesis(std::unique_ptr<CQZHypothesis> hypothesis, std::initializer_list<GeneratedPart> parts) {
  // Ownership moves on here; from now on `stored` is only a borrowed pointer.
  CQZHypothesis* stored = AddAndHandOverOrUndo(std::move(hypothesis));
  if (stored == nullptr)
    return false;
  // Every return before Commit removes the hypothesis again.
  UndoUnlessCommitted drop([stored] { (void)RemoveAndDestroy(stored); }); // stays listed when it cannot go
  for (const GeneratedPart& part : parts)
    if (part.bag->GetGenerators().GetSize() > 0 &&
        !stored->GetCedent(part.position).CopyFromGenerated(GeneratedCedents(*part.bag)))
      return false;
  // Marked valid only after all cedents are copied.
  if (!stored->GetHypothesisRecord()->SetValid(true))
    return false;
  drop.Commit();
  return true;
}

} // namespace zelkor
