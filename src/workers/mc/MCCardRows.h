// Walks over the rows of a property card in ascending order. The clustering
// visits a cluster's members or a condition's rows on every pass over
// hundreds of thousands of rows, so a bit-string card is read a word at a
// time, skipping empty words, rather than asked row by row.
#pragma once

#include <bit>
#include <cstdint>

#include "model/cards/CKartaVlastnostiBit.h"
#include "workers/mc/MCRunContext.h"

namespace zelkor {

// Rows between two looks at the user break: often enough for a prompt stop,
// rarely enough that the look costs nothing beside the rows.
inline constexpr int32_t kMCInterruptCheckRows = 4096;

// Calls visit(row) for every row of the card below rowCount, ascending;
// before each block of kMCInterruptCheckRows rows (of a list: entries) it
// calls between(). Either returns false to end the walk; false when ended.
template <class Between, class Visit>
bool WalkCardRows(const CKartaVlastnosti& card, int32_t rowCount, Between between, Visit visit) {
  const CKartaVlastnostiBit* bits = CKartaVlastnostiBit::Cast(card);
  if (bits != nullptr && bits->IsSparse()) {
    int32_t visited = 0;
    for (int32_t row : bits->GetRows()) {
      if (visited++ % kMCInterruptCheckRows == 0 && !between())
        return false;
      if (row < rowCount && !visit(row))
        return false;
    }
    return true;
  }
  if (bits == nullptr) {
    for (int32_t row = 0; row < rowCount; ++row) {
      if (row % kMCInterruptCheckRows == 0 && !between())
        return false;
      if (card.IsSet(row) && !visit(row))
        return false;
    }
    return true;
  }
  constexpr int32_t kWordsPerCheck = kMCInterruptCheckRows / 32;
  const auto words = bits->GetWords();
  const auto wordCount = static_cast<int32_t>(words.size());
  for (int32_t w = 0; w < wordCount && w * 32 < rowCount; ++w) {
    if (w % kWordsPerCheck == 0 && !between())
      return false;
    // Row 32w + i is bit 31 - i of word w: the leading bit is the lowest row.
    for (uint32_t word = words[static_cast<size_t>(w)]; word != 0;) {
      const int lead = std::countl_zero(word);
      const int32_t row = w * 32 + lead;
      if (row >= rowCount)
        break;
      if (!visit(row))
        return false;
      word &= ~(0x80000000u >> lead);
    }
  }
  return true;
}

// The walk with the user break: false when visit ended it or the user broke
// off (stop set).
template <class Visit>
[[nodiscard]] bool VisitCardRows(const CKartaVlastnosti& card, int32_t rowCount, const MCRunContext& context,
                                 bool& stop, Visit visit) {
  const auto unbroken = [&] {
    if (!context.IsInterrupted())
      return true;
    stop = true;
    return false;
  };
  return WalkCardRows(card, rowCount, unbroken, visit);
}

// Calls visit(row) for every row of the card below rowCount, ascending.
template <class Visit>
void ForEachCardRow(const CKartaVlastnosti& card, int32_t rowCount, Visit visit) {
  const auto visitEach = [&](int32_t row) {
    visit(row);
    return true;
  };
  const auto goOn = [] { return true; };
  (void)WalkCardRows(card, rowCount, goOn, visitEach); // always true: nothing ends it
}

} // namespace zelkor
