/*
 * Creates, copies and releases cards, and supplies the defaults a kind may inherit. Both Create
 * overloads ask the pools for a recycled bit string of the right word count before they allocate
 * one, and Release offers dense bit strings back, so a loop that copies and releases cards can
 * reuse the same objects. Ownership travels in the unique_ptr throughout.
 */
#include "model/cards/CKartaVlastnosti.h"

#include <string>

#include "core/files/AppLog.h"
#include "model/cards/CKartaFull.h"
#include "model/cards/CKartaRecord.h"
#include "model/cards/CKartaVlastnostiBit.h"
#include "model/cards/CardPools.h"

namespace zelkor {

bool CKartaVlastnosti::CheckRowInside(int32_t row, int32_t length, const char* className, const char* operation) {
  if (row >= 0 && row < length)
    return true;
  LogError(std::string(className) + "::" + operation + " - row " + std::to_string(row) + " outside the card of " +
           std::to_string(length) + " rows");
  return false;
}

namespace {

// An empty bit string: a pooled one of the word count while recycling is on
// (given the length and cleared, so dense), else a new one.
std::unique_ptr<CKartaVlastnostiBit> NewBitString(CardPools& pools, int32_t length, bool sparse) {
  // The pool matches on word count, not on length, so the card may come with another length and
  // old rows; ReuseAs must run before it is handed out.
  if (auto pooled = pools.TakeRecycled(CKartaVlastnostiBit::GetWordCount(length))) {
    pooled->ReuseAs(length);
    return pooled;
  }
  return std::make_unique<CKartaVlastnostiBit>(length, sparse, pools.GetSettings().frequencyMax);
}

std::unique_ptr<CKartaVlastnosti> NewAllSet(CardPools& pools, int32_t length) {
  auto card = NewBitString(pools, length, false);
  card->SetAll();
  return card;
}

} // namespace

bool CKartaVlastnosti::IsEqual(const CKartaVlastnosti&) const { return false; }

std::string CKartaVlastnosti::GetText() const {
  std::string text = "(";
  text += std::to_string(Count());
  text += ')';
  return text;
}

bool CKartaVlastnosti::Read(ByteSource&, int32_t) { return false; }

bool CKartaVlastnosti::Write(ByteSink&) const { return true; }

std::unique_ptr<CKartaVlastnosti> CKartaVlastnosti::Create(CardPools& pools, int32_t kind, int32_t length,
                                                           bool sparse) {
  switch (kind) {
    case kKindBit: return NewBitString(pools, length, sparse);
    case kKindRecord: return std::make_unique<CKartaRecord>();
    case kKindFull: return NewAllSet(pools, length);
    default: return nullptr;
  }
}

std::unique_ptr<CKartaVlastnosti> CKartaVlastnosti::Create(CardPools& pools, const CKartaVlastnosti* source) {
  if (source == nullptr)
    return nullptr;
  if (const auto* bit = CKartaVlastnostiBit::Cast(*source)) {
    if (auto pooled = pools.TakeRecycled(bit->GetWordCount())) {
      pooled->Assign(*bit);
      return pooled;
    }
    return std::make_unique<CKartaVlastnostiBit>(*bit);
  }
  // A full card ignores And, Or and Not, so its copy is a bit string with every row set, which can
  // be combined further.
  if (const auto* full = CKartaFull::Cast(*source))
    return NewAllSet(pools, full->GetLength());
  if (const auto* record = CKartaRecord::Cast(*source))
    return std::make_unique<CKartaRecord>(*record);
  return nullptr;
}

void CKartaVlastnosti::Release(CardPools& pools, std::unique_ptr<CKartaVlastnosti> card) {
  if (card == nullptr)
    return;
  const auto* bit = CKartaVlastnostiBit::Cast(*card);
  // Recycle returns the card when it does not take it, and storing that back lets the end of the
  // function delete it. The kind is tested first because bit points into the card that is moved.
  if (bit != nullptr && !bit->IsSparse())
    card = pools.Recycle(std::move(card));
  // Whatever was not pooled is deleted here.
}

} // namespace zelkor
