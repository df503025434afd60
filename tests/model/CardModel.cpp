/*
 * Builds property cards in five shapes together with the rows they should hold, then compares the
 * two through the card's public queries. MakeModelCard picks the rows, MakeBitCard copies them
 * into a bit string one Set at a time, and CardMatches works out each expected answer from the
 * rows alone. The model counts row by row, without the cards' own counting, so a mistake there
 * shows up as a difference.
 */
#include "CardModel.h"

#include <algorithm>
#include <random>
#include <string>

#include "model/cards/CKartaFull.h"
#include "model/cards/CKartaVlastnostiBit.h"

namespace zelkor::test {

namespace {

// Each row is drawn on its own, so density is the expected share of set rows, not an exact one.
// The same seed repeats the same rows.
RowModel RandomRows(int32_t length, double density, uint32_t seed) {
  std::mt19937 random(seed);
  std::bernoulli_distribution pick(density);
  RowModel rows(static_cast<std::size_t>(length));
  for (std::size_t r = 0; r < rows.size(); ++r)
    rows[r] = pick(random);
  return rows;
}

// Both ends are included and the range is clipped to the rows: with 5 rows, -3 to 8 counts rows 0
// to 4. A reversed range such as 7 to 3 never enters the loop and gives 0.
int32_t ModelCount(const RowModel& rows, int32_t first, int32_t last) {
  int32_t count = 0;
  for (int32_t r = std::max(first, 0); r <= last && r < static_cast<int32_t>(rows.size()); ++r)
    count += rows[static_cast<std::size_t>(r)] ? 1 : 0;
  return count;
}

} // namespace

const char* ShapeName(CardShape shape) {
  switch (shape) {
    case CardShape::EmptyDense: return "empty dense";
    case CardShape::EmptySparse: return "empty sparse";
    case CardShape::Dense: return "dense";
    case CardShape::Sparse: return "sparse";
    case CardShape::Full: return "full";
  }
  return "?";
}

std::unique_ptr<CKartaVlastnosti> MakeBitCard(const RowModel& rows, bool sparse) {
  auto length = static_cast<int32_t>(rows.size());
  auto card = std::make_unique<CKartaVlastnostiBit>(length, sparse, length);
  for (int32_t r = 0; r < length; ++r)
    if (rows[static_cast<std::size_t>(r)])
      card->Set(r);
  return card;
}

ModelCard MakeModelCard(CardShape shape, int32_t length, uint32_t seed) {
  switch (shape) {
    case CardShape::EmptyDense:
    case CardShape::EmptySparse: {
      RowModel rows(static_cast<std::size_t>(length));
      return {MakeBitCard(rows, shape == CardShape::EmptySparse), rows};
    }
    case CardShape::Dense: {
      RowModel rows = RandomRows(length, 0.45, seed);
      return {MakeBitCard(rows, false), rows};
    }
    case CardShape::Sparse: {
      RowModel rows = RandomRows(length, 0.12, seed);
      return {MakeBitCard(rows, true), rows};
    }
    case CardShape::Full:
      return {std::make_unique<CKartaFull>(length), RowModel(static_cast<std::size_t>(length), true)};
  }
  return {};
}

::testing::AssertionResult CardMatches(const CKartaVlastnosti& card, const RowModel& rows) {
  auto length = static_cast<int32_t>(rows.size());
  for (int32_t r = 0; r < length; ++r)
    if (card.IsSet(r) != rows[static_cast<std::size_t>(r)])
      return ::testing::AssertionFailure() << "row " << r << " differs";
  int32_t count = ModelCount(rows, 0, length - 1);
  if (card.Count() != count)
    return ::testing::AssertionFailure() << "count " << card.Count() << ", expected " << count;
  if (card.IsEmpty() != (count == 0))
    return ::testing::AssertionFailure() << "IsEmpty is " << card.IsEmpty();
  // The same ranges serve every length, so on short cards some run past the end or turn round:
  // length 1 makes the second one 1 to -1. The last, 31 to 64, starts on the last bit of one
  // 32-bit word, spans a whole word and ends on the first bit of a third.
  const std::pair<int32_t, int32_t> ranges[] = {{0, length - 1}, {1, length - 2},  {length / 3, 2 * length / 3},
                                                {5, 40},         {-3, length + 3}, {length - 1, length - 1},
                                                {7, 3},          {31, 64}};
  for (auto [first, last] : ranges) {
    int32_t expected = ModelCount(rows, first, last);
    if (card.CountRange(first, last) != expected)
      return ::testing::AssertionFailure() << "CountRange(" << first << ", " << last << ") is "
                                           << card.CountRange(first, last) << ", expected " << expected;
  }
  // A card that isn't a bit string is done here, as the remaining checks need the bit string's own
  // interface.
  const auto* bit = CKartaVlastnostiBit::Cast(card);
  if (bit == nullptr)
    return ::testing::AssertionSuccess();
  if (bit->GetLength() != length)
    return ::testing::AssertionFailure() << "length " << bit->GetLength();
  // Rows set, clear, set give "(2): 101", with row 0 leftmost.
  std::string text = "(" + std::to_string(count) + "): ";
  for (bool set : rows)
    text += set ? '1' : '0';
  if (bit->GetText() != text)
    return ::testing::AssertionFailure() << "text " << bit->GetText() << ", expected " << text;
  if (!bit->IsSparse()) {
    auto words = bit->GetWords();
    if (words.size() != static_cast<std::size_t>(CKartaVlastnostiBit::GetWordCount(length)))
      return ::testing::AssertionFailure() << words.size() << " words";
    uint32_t mask = bit->GetLastWordMask();
    // A zero mask has to skip this test, since its complement would forbid every bit of the last
    // word.
    if (mask != 0 && (words.back() & ~mask) != 0)
      return ::testing::AssertionFailure() << "bits set past the last row";
  }
  return ::testing::AssertionSuccess();
}

} // namespace zelkor::test
