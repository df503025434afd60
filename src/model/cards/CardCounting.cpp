/*
 * Counts shared rows by a route chosen from the kinds of the cards. A full card drops out, since
 * an AND with it changes nothing; cards that are all dense go to the word kernels; otherwise the
 * rows of one list card are walked and the remaining cards are asked through IsSet. The order of
 * these tests matters: once the first two routes are ruled out, at least one card must be a list.
 */
#include "model/cards/CardCounting.h"

#include "core/files/AppLog.h"
#include "model/cards/BitKernels.h"
#include "model/cards/CKartaFull.h"
#include "model/cards/CKartaRecord.h"
#include "model/cards/CKartaVlastnostiBit.h"

namespace zelkor {

namespace {

const CKartaVlastnostiBit* AsDense(const CKartaVlastnosti& card) {
  const auto* bit = CKartaVlastnostiBit::Cast(card);
  return bit != nullptr && !bit->IsSparse() ? bit : nullptr;
}

// What is neither dense nor full counts as a list: a sparse bit string or a record card.
bool IsList(const CKartaVlastnosti& card) {
  return AsDense(card) == nullptr && card.GetKind() != CKartaVlastnosti::kKindFull;
}

bool SameLength(const CKartaVlastnostiBit& a, const CKartaVlastnostiBit& b) {
  if (a.GetLength() == b.GetLength())
    return true;
  LogError("CountAnd - cards of " + std::to_string(a.GetLength()) + " and " + std::to_string(b.GetLength()) +
           " rows cannot be combined");
  return false;
}

// Calls test(row) for every row a list card (sparse bit string or record
// card) holds and counts the rows it accepts.
template <typename Test>
int32_t CountListed(const CKartaVlastnosti& list, Test test) {
  int32_t count = 0;
  if (const auto* bit = CKartaVlastnostiBit::Cast(list)) {
    for (int32_t row : bit->GetRows())
      count += test(row) ? 1 : 0;
  } else if (const auto* record = CKartaRecord::Cast(list)) {
    for (const CKartaRecord::Item& item : record->GetItems())
      count += test(item.row) ? 1 : 0;
  }
  return count;
}

} // namespace

int32_t CountAnd(const CKartaVlastnosti& a, const CKartaVlastnosti& b) {
  const auto* denseA = AsDense(a);
  const auto* denseB = AsDense(b);
  if (denseA != nullptr && denseB != nullptr) {
    // The kernel takes one word count for both cards, so they must agree in length before their
    // words are read.
    if (!SameLength(*denseA, *denseB))
      return 0;
    auto words = denseA->GetWords();
    return static_cast<int32_t>(
        ActiveBitCountKernels().countAndWords(words.data(), denseB->GetWords().data(), words.size()));
  }
  // The AND with a full card is the other card itself, whose own Count answers without a walk
  // here.
  if (a.GetKind() == CKartaVlastnosti::kKindFull)
    return b.Count();
  if (b.GetKind() == CKartaVlastnosti::kKindFull)
    return a.Count();
  // Neither card is full and they are not both dense, so if a is no list, b must be one. If both
  // are lists, a is walked.
  const CKartaVlastnosti& list = IsList(a) ? a : b;
  const CKartaVlastnosti& other = &list == &a ? b : a;
  return CountListed(list, [&other](int32_t row) { return other.IsSet(row); });
}

int32_t CountAnd(const CKartaVlastnosti& a, const CKartaVlastnosti& b, const CKartaVlastnosti& c) {
  // Leaving out a full card reduces the count to two cards, and the two-card version handles a
  // second full one.
  if (a.GetKind() == CKartaVlastnosti::kKindFull)
    return CountAnd(b, c);
  if (b.GetKind() == CKartaVlastnosti::kKindFull)
    return CountAnd(a, c);
  if (c.GetKind() == CKartaVlastnosti::kKindFull)
    return CountAnd(a, b);
  const auto* denseA = AsDense(a);
  const auto* denseB = AsDense(b);
  const auto* denseC = AsDense(c);
  if (denseA != nullptr && denseB != nullptr && denseC != nullptr) {
    if (!SameLength(*denseA, *denseB) || !SameLength(*denseA, *denseC))
      return 0;
    auto words = denseA->GetWords();
    return static_cast<int32_t>(ActiveBitCountKernels().countAndWords3(words.data(), denseB->GetWords().data(),
                                                                       denseC->GetWords().data(), words.size()));
  }
  // At least one list: walk the rows of the first and test the other two.
  const CKartaVlastnosti& list = IsList(a) ? a : IsList(b) ? b : c;
  // x and y become the two cards not walked: b and c for list a, a and c for list b, a and b for
  // list c. Addresses are compared because the kinds may be the same.
  const CKartaVlastnosti& x = &list == &a ? b : a;
  const CKartaVlastnosti& y = &list == &c ? b : c;
  return CountListed(list, [&x, &y](int32_t row) { return x.IsSet(row) && y.IsSet(row); });
}

} // namespace zelkor
