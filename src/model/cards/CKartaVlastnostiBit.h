// The bit-string card: every row of the matrix as one bit, held dense (32-bit
// words, row r in word r / 32 at bit 31 - r % 32, so the first row is the top
// bit of word 0; bits past the last row always 0) or sparse (an ascending row
// list without duplicates, for rare categories). A sparse card turns dense
// when its list would outgrow the frequency maximum or when it is combined
// with another bit string; a dense card never turns sparse again.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/cards/CKartaVlastnosti.h"

namespace zelkor {

class CKartaVlastnostiBit final : public CKartaVlastnosti {
public:
  // The stored form of a card in a cache record: every word, or the rows.
  static constexpr int32_t kStoredDense = 0;
  static constexpr int32_t kStoredRowList = 1;

  // An empty card of `length` rows. A sparse card lists at most
  // `frequencyMax` rows through Set (0: the first Set makes it dense).
  CKartaVlastnostiBit(int32_t length, bool sparse, int32_t frequencyMax = 0);
  // A dense copy of the source.
  explicit CKartaVlastnostiBit(const CKartaVlastnostiBit& source);

  bool IsEqual(const CKartaVlastnosti& other) const override;
  // Set and Reset return the row; a row outside the card is logged and
  // ignored (-1), and IsSet answers false for it.
  int32_t Set(int32_t row) override;
  int32_t Reset(int32_t row) override;
  bool IsSet(int32_t row) const override;
  bool IsEmpty() const override;
  int32_t CountRange(int32_t firstRow, int32_t lastRow) const override;
  int32_t Count() const override;
  void Clear() override;
  // The two-card operations expect a bit string or a full card of the same
  // length; other cards are logged and leave this card unchanged.
  void Or(const CKartaVlastnosti& other) override;
  void And(const CKartaVlastnosti& other) override;
  void OrNot(const CKartaVlastnosti& other) override;
  void AndNot(const CKartaVlastnosti& other) override;
  void Not() override;
  // Takes the other's length as well; a record card changes nothing.
  void Assign(const CKartaVlastnosti& other) override;
  std::string GetText() const override;
  // Stored form 0 (words) or 1 (row list). The word count and mask must be
  // this card's, a row list ascending and inside the card; stray bits past
  // the last row are cleared.
  [[nodiscard]] bool Read(ByteSource& source, int32_t storedForm) override;
  [[nodiscard]] bool Write(ByteSink& sink) const override;
  int32_t GetKind() const override { return kKindBit; }

  // this = a AND b (bit strings or full cards of one length) without
  // allocating when this card is already dense with that word count; two
  // dense cards are counted in the same pass (Count is then free).
  void AssignAnd(const CKartaVlastnosti& a, const CKartaVlastnosti& b);

  // Allocates cleared dense words (a sparse card drops its list).
  void PrepareBitArray();
  // Makes a sparse card dense, keeping its rows.
  void ConvertToBitArray();
  // Every row set; the card becomes dense.
  void SetAll();
  // Gives a recycled card of the same word count another length and clears
  // it; it stays dense.
  void ReuseAs(int32_t length);
  // Holds the rows whose bits are set in the words, GetWordCount() of them in
  // the card's own layout; the card becomes dense and bits past the last row
  // are dropped. For a caller that settles many rows of a card at once.
  void AssignWords(std::span<const uint32_t> words);

  // The card as a bit string, or null for another kind.
  static const CKartaVlastnostiBit* Cast(const CKartaVlastnosti& card) {
    return card.GetKind() == kKindBit ? static_cast<const CKartaVlastnostiBit*>(&card) : nullptr;
  }
  static int32_t GetWordCount(int32_t length) { return length / 32 + (length % 32 != 0 ? 1 : 0); }
  // The top (length mod 32) bits, or 0 when the last word is full.
  static uint32_t ComputeLastWordMask(int32_t length);

  int32_t GetLength() const { return m_length; }
  int32_t GetWordCount() const { return m_wordCount; }
  uint32_t GetLastWordMask() const { return m_lastWordMask; }
  bool IsSparse() const { return !m_dense; }
  // The dense words (empty while sparse) and the row list (unused once dense).
  std::span<const uint32_t> GetWords() const { return {m_words.data(), m_dense ? m_words.size() : 0}; }
  std::span<const int32_t> GetRows() const { return m_rows; }

private:
  bool CheckRow(int32_t row, const char* operation) const;
  // False (logged) unless the other card is a bit string or a full card of
  // this card's length.
  bool CheckOperand(const CKartaVlastnosti& other, const char* operation) const;
  void MakeDense();
  void MaskLastWord();
  void SetWordsFromList(std::span<const int32_t> rows);
  void FreeRowList();
  // words[i] = op(words[i], other's word i) over every word of this dense card,
  // the other card dense or a row list; the count is to be recounted.
  template <typename Op>
  void CombineWords(const CKartaVlastnostiBit& other, Op op);
  // Gives the card a length and dense words of its word count, reusing the
  // storage when the word count is unchanged; the words' contents are left
  // for the caller to fill.
  void ReshapeDense(int32_t length, const char* operation);

  int32_t m_length = 0;
  int32_t m_wordCount = 0;
  uint32_t m_lastWordMask = 0;
  int32_t m_frequencyMax = 0;
  bool m_dense = false;
  std::vector<uint32_t> m_words;
  std::vector<int32_t> m_rows;
};

} // namespace zelkor
