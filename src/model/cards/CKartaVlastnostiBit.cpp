/*
 * Stores a set of rows as dense words or as a row list and performs the set operations on it.
 * Single-row edits can stay in the list, while combining with another bit string first makes this
 * card dense. Two rules tie the dense methods together: bits past the last row stay 0, because
 * counting and comparing work on whole words, and a change of the words either stores the new
 * m_count or clears m_countValid, because Count recounts only when that flag is off. While the
 * card is sparse, the list alone gives the count.
 */
#include "model/cards/CKartaVlastnostiBit.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <new>
#include <string>

#include "core/files/AppLog.h"
#include "model/cards/BitKernels.h"
#include "model/cards/ByteSink.h"
#include "model/cards/ByteSource.h"
#include "model/cards/CKartaFull.h"

namespace zelkor {

namespace {

constexpr uint32_t kTopBit = 0x80000000u;

// Row 35 gives 35 & 31 = 3, so its bit is 0x80000000 >> 3 = 0x10000000, in word 35 >> 5 = 1.
inline uint32_t RowBit(int32_t row) { return kTopBit >> (static_cast<uint32_t>(row) & 31u); }
inline std::size_t RowWord(int32_t row) { return static_cast<std::size_t>(row) >> 5; }

// Calls fn(i, word) for every word index below wordCount with the word that
// the ascending row list gives there (0 where it lists no row).
template <typename Fn>
void ForEachListWord(std::span<const int32_t> rows, std::size_t wordCount, Fn fn) {
  // k carries on from one word to the next and never goes back, so the list is walked once in
  // total. This needs ascending rows: a row belonging to an earlier word would stop k there and
  // hide all rows after it.
  std::size_t k = 0;
  for (std::size_t i = 0; i < wordCount; ++i) {
    uint32_t word = 0;
    for (; k < rows.size() && RowWord(rows[k]) == i; ++k)
      word |= RowBit(rows[k]);
    fn(i, word);
  }
}

// Zero-filled words; an allocation failure is logged with the caller's text
// and goes on to the program's last catch, as the words are left unchanged.
void AllocateZeroed(std::vector<uint32_t>& words, int32_t count, const char* outOfMemoryText) {
  try {
    words.assign(static_cast<std::size_t>(count), 0u);
  } catch (const std::bad_alloc&) {
    LogError(outOfMemoryText);
    throw;
  }
}

} // namespace

// The members are initialised in the order of their declaration, so the word count and the mask
// are computed from the length already raised to 0.
CKartaVlastnostiBit::CKartaVlastnostiBit(int32_t length, bool sparse, int32_t frequencyMax)
    : m_length(std::max(length, 0)), m_wordCount(GetWordCount(m_length)), m_lastWordMask(ComputeLastWordMask(m_length)),
      m_frequencyMax(std::max(frequencyMax, 0)) {
  if (length < 0)
    LogError("CKartaVlastnostiBit - negative length " + std::to_string(length) + " taken as 0");
  if (!sparse)
    PrepareBitArray();
}

// The new card starts with length 0 and no words, and Assign then shapes it. The frequency maximum
// is copied here because Assign does not take it over.
CKartaVlastnostiBit::CKartaVlastnostiBit(const CKartaVlastnostiBit& source)
    : CKartaVlastnosti(), m_frequencyMax(source.m_frequencyMax) {
  Assign(source);
}

// A length of 70 leaves 70 % 32 = 6 rows in the last word and gives ~0u << 26 = 0xFC000000. A
// remainder of 0 is handled apart, because shifting a 32-bit value by 32 is undefined.
uint32_t CKartaVlastnostiBit::ComputeLastWordMask(int32_t length) {
  int32_t rest = length % 32;
  return rest == 0 ? 0u : ~0u << (32 - rest);
}

bool CKartaVlastnostiBit::CheckRow(int32_t row, const char* operation) const {
  return CheckRowInside(row, m_length, "CKartaVlastnostiBit", operation);
}

// The combining methods rely on this check for their static_cast: once it has passed and the other
// card is not a full one, it must be a bit string.
bool CKartaVlastnostiBit::CheckOperand(const CKartaVlastnosti& other, const char* operation) const {
  int32_t otherLength = 0;
  if (const auto* bit = Cast(other))
    otherLength = bit->m_length;
  else if (const auto* full = CKartaFull::Cast(other))
    otherLength = full->GetLength();
  else {
    LogError(std::string("CKartaVlastnostiBit::") + operation + " - a card of kind " + std::to_string(other.GetKind()) +
             " cannot be combined with a bit string");
    return false;
  }
  if (otherLength == m_length)
    return true;
  LogError(std::string("CKartaVlastnostiBit::") + operation + " - cards of " + std::to_string(m_length) + " and " +
           std::to_string(otherLength) + " rows cannot be combined");
  return false;
}

// Listed rows are dropped, not carried over, so this suits callers that overwrite the whole card.
// The list is freed only after the allocation, so a failure leaves a sparse card as it was.
void CKartaVlastnostiBit::PrepareBitArray() {
  AllocateZeroed(m_words, m_wordCount, "CKartaVlastnostiBit::PrepareBitArray - out of memory");
  m_dense = true;
  FreeRowList();
  m_count = 0;
  m_countValid = true;
}

void CKartaVlastnostiBit::ConvertToBitArray() {
  if (m_dense)
    return;
  // The words are allocated apart and swapped in afterwards, so a failed allocation leaves the
  // card sparse with its rows intact.
  std::vector<uint32_t> words;
  AllocateZeroed(words, m_wordCount, "CKartaVlastnostiBit::ConvertToBitArray - out of memory");
  m_words.swap(words);
  m_dense = true;
  SetWordsFromList(m_rows);
  // The list holds no duplicates, so its size is the exact number of bits set.
  m_count = static_cast<int32_t>(m_rows.size());
  m_countValid = true;
  FreeRowList();
}

void CKartaVlastnostiBit::MakeDense() {
  if (!m_dense)
    ConvertToBitArray();
}

// Swapping with a temporary vector gives the memory back, which clear() would not do.
void CKartaVlastnostiBit::FreeRowList() { std::vector<int32_t>().swap(m_rows); }

void CKartaVlastnostiBit::MaskLastWord() {
  // A mask of 0 means that the last word is full or that the card has no words at all, so back()
  // is not called on an empty vector.
  if (m_lastWordMask != 0)
    m_words.back() &= m_lastWordMask;
}

// Only adds bits and leaves the count to the caller. Where the card must hold just these rows, the
// words have to be zeroed first.
void CKartaVlastnostiBit::SetWordsFromList(std::span<const int32_t> rows) {
  uint32_t* words = m_words.data();
  for (int32_t row : rows)
    words[RowWord(row)] |= RowBit(row);
}

// Lengths 65 and 96 both need 3 words, so a dense card changes between them without allocating and
// keeps its old bits. The count is not touched either; the caller must settle both the words and
// the count. The length fields change only once the allocation has succeeded.
void CKartaVlastnostiBit::ReshapeDense(int32_t length, const char* operation) {
  int32_t wordCount = GetWordCount(length);
  if (!m_dense || m_words.size() != static_cast<std::size_t>(wordCount)) {
    std::string text = std::string("CKartaVlastnostiBit::") + operation + " - out of memory";
    AllocateZeroed(m_words, wordCount, text.c_str());
  }
  m_length = length;
  m_wordCount = wordCount;
  m_lastWordMask = ComputeLastWordMask(length);
  m_dense = true;
  FreeRowList();
}

void CKartaVlastnostiBit::ReuseAs(int32_t length) {
  ReshapeDense(std::max(length, 0), "ReuseAs");
  Clear();
}

void CKartaVlastnostiBit::AssignWords(std::span<const uint32_t> words) {
  assert(words.size() == static_cast<std::size_t>(m_wordCount) && "words of another card length");
  if (!m_dense)
    PrepareBitArray();
  std::copy(words.begin(), words.end(), m_words.begin());
  MaskLastWord();
  m_countValid = false;
}

void CKartaVlastnostiBit::SetAll() {
  if (!m_dense)
    PrepareBitArray();
  std::fill(m_words.begin(), m_words.end(), ~0u);
  MaskLastWord();
  // The count equals the length only because the mask has just cleared the bits past the last row.
  m_count = m_length;
  m_countValid = true;
}

int32_t CKartaVlastnostiBit::Set(int32_t row) {
  if (!CheckRow(row, "Set"))
    return -1;
  if (!m_dense) {
    // The search gives both the test for a duplicate and the place that keeps the list ascending.
    // With a maximum of 2 and the rows 3 and 9, Set(9) returns without a change, while Set(5)
    // finds the list full, converts the card and sets its bit below.
    auto pos = std::lower_bound(m_rows.begin(), m_rows.end(), row);
    if (pos != m_rows.end() && *pos == row)
      return row;
    if (m_rows.size() < static_cast<std::size_t>(m_frequencyMax)) {
      m_rows.insert(pos, row);
      return row;
    }
    ConvertToBitArray();
  }
  m_words[RowWord(row)] |= RowBit(row);
  // The bit may have been set already, so the count is dropped instead of raised by one.
  m_countValid = false;
  return row;
}

int32_t CKartaVlastnostiBit::Reset(int32_t row) {
  if (!CheckRow(row, "Reset"))
    return -1;
  if (m_dense) {
    m_words[RowWord(row)] &= ~RowBit(row);
    m_countValid = false;
    return row;
  }
  auto pos = std::lower_bound(m_rows.begin(), m_rows.end(), row);
  // A row that was not listed is no error: the row is returned either way, and -1 means only that
  // it lies outside the card.
  if (pos != m_rows.end() && *pos == row)
    m_rows.erase(pos);
  return row;
}

bool CKartaVlastnostiBit::IsSet(int32_t row) const {
  if (!CheckRow(row, "IsSet"))
    return false;
  if (m_dense)
    return (m_words[RowWord(row)] & RowBit(row)) != 0;
  return std::binary_search(m_rows.begin(), m_rows.end(), row);
}

bool CKartaVlastnostiBit::IsEmpty() const {
  if (!m_dense)
    return m_rows.empty();
  if (m_countValid)
    return m_count == 0;
  // Stops at the first word that is not 0, which can be far cheaper than a recount; the count
  // therefore stays unknown.
  return std::all_of(m_words.begin(), m_words.end(), [](uint32_t word) { return word == 0; });
}

// Both ends are inclusive and are clamped to the card, so a range wholly outside it counts 0.
int32_t CKartaVlastnostiBit::CountRange(int32_t firstRow, int32_t lastRow) const {
  int32_t first = std::max(firstRow, 0);
  int32_t last = std::min(lastRow, m_length - 1);
  if (first > last)
    return 0;
  if (!m_dense) {
    auto from = std::lower_bound(m_rows.begin(), m_rows.end(), first);
    auto past = std::upper_bound(from, m_rows.end(), last);
    return static_cast<int32_t>(past - from);
  }
  std::size_t firstWord = RowWord(first);
  std::size_t lastWord = RowWord(last);
  // For rows 3 to 5 the head mask is 0x1FFFFFFF and the tail mask 0xFC000000; together they leave
  // 0x1C000000, which is three bits.
  uint32_t headMask = ~0u >> (first & 31);       // rows first.. of the first word
  uint32_t tailMask = ~0u << (31 - (last & 31)); // rows ..last of the last word
  // A range inside one word needs both masks at once. It must also return here, because the
  // unsigned lastWord - firstWord - 1 below would wrap around for equal words.
  if (firstWord == lastWord)
    return std::popcount(m_words[firstWord] & headMask & tailMask);
  // Only the words strictly between the two ends are counted whole. For rows 30 to 65 of a card
  // with every row set this gives 32, and the ends add 2 and 2, in total 36.
  uint64_t inner = ActiveBitCountKernels().countWords(m_words.data() + firstWord + 1, lastWord - firstWord - 1);
  return static_cast<int32_t>(inner) + std::popcount(m_words[firstWord] & headMask) +
         std::popcount(m_words[lastWord] & tailMask);
}

int32_t CKartaVlastnostiBit::Count() const {
  if (!m_dense)
    return static_cast<int32_t>(m_rows.size());
  if (!m_countValid) {
    m_count = static_cast<int32_t>(ActiveBitCountKernels().countWords(m_words.data(), m_words.size()));
    m_countValid = true;
  }
  return m_count;
}

void CKartaVlastnostiBit::Clear() {
  // The card keeps its form: a sparse one stays sparse, and a dense one keeps its words for reuse.
  if (!m_dense) {
    FreeRowList();
    return;
  }
  std::fill(m_words.begin(), m_words.end(), 0u);
  m_count = 0;
  m_countValid = true;
}

// Expects this card to be dense and the other to have the same word count. For a row list, op also
// runs on words without a listed row, which And and OrNot need: a 0 there clears the word or fills
// it.
template <typename Op>
void CKartaVlastnostiBit::CombineWords(const CKartaVlastnostiBit& other, Op op) {
  uint32_t* words = m_words.data();
  if (other.m_dense) {
    const uint32_t* others = other.m_words.data();
    for (std::size_t i = 0, n = m_words.size(); i < n; ++i)
      words[i] = op(words[i], others[i]);
  } else {
    ForEachListWord(other.m_rows, m_words.size(),
                    [words, op](std::size_t i, uint32_t listed) { words[i] = op(words[i], listed); });
  }
  m_countValid = false;
}

void CKartaVlastnostiBit::Or(const CKartaVlastnosti& other) {
  if (!CheckOperand(other, "Or"))
    return;
  if (other.GetKind() == kKindFull) {
    SetAll();
    return;
  }
  // Comes before the test of the other card's form, because the other card may be this one, whose
  // list the conversion frees.
  MakeDense();
  const auto& bit = static_cast<const CKartaVlastnostiBit&>(other);
  if (!bit.m_dense) {
    // Only the listed rows change: no need to visit every word.
    SetWordsFromList(bit.m_rows);
    m_countValid = false;
    return;
  }
  CombineWords(bit, [](uint32_t word, uint32_t with) { return word | with; });
}

void CKartaVlastnostiBit::And(const CKartaVlastnosti& other) {
  // A full card holds every row, so the AND with it changes nothing and a sparse card need not
  // become dense.
  if (!CheckOperand(other, "And") || other.GetKind() == kKindFull)
    return;
  MakeDense();
  CombineWords(static_cast<const CKartaVlastnostiBit&>(other),
               [](uint32_t word, uint32_t with) { return word & with; });
}

void CKartaVlastnostiBit::OrNot(const CKartaVlastnosti& other) {
  // The complement of a full card is empty, so there is nothing to add.
  if (!CheckOperand(other, "OrNot") || other.GetKind() == kKindFull)
    return;
  MakeDense();
  CombineWords(static_cast<const CKartaVlastnostiBit&>(other),
               [](uint32_t word, uint32_t with) { return word | ~with; });
  // ~with turns the unused bits of the other card's last word into ones, which must not stay here.
  // And and AndNot can only clear bits and need no mask.
  MaskLastWord();
}

void CKartaVlastnostiBit::AndNot(const CKartaVlastnosti& other) {
  if (!CheckOperand(other, "AndNot"))
    return;
  if (other.GetKind() == kKindFull) {
    Clear();
    return;
  }
  MakeDense();
  const auto& bit = static_cast<const CKartaVlastnostiBit&>(other);
  if (!bit.m_dense) {
    // Only the listed rows change: no need to visit every word.
    uint32_t* words = m_words.data();
    for (int32_t row : bit.m_rows)
      words[RowWord(row)] &= ~RowBit(row);
    m_countValid = false;
    return;
  }
  CombineWords(bit, [](uint32_t word, uint32_t with) { return word & ~with; });
}

void CKartaVlastnostiBit::Not() {
  MakeDense();
  for (uint32_t& word : m_words)
    word = ~word;
  // The inversion has also set the unused bits of the last word, which would otherwise be counted
  // as rows.
  MaskLastWord();
  m_countValid = false;
}

void CKartaVlastnostiBit::Assign(const CKartaVlastnosti& other) {
  // Assigning a sparse card to itself would free its list in ReshapeDense before the rows were
  // copied.
  if (&other == this)
    return;
  if (const auto* full = CKartaFull::Cast(other)) {
    ReshapeDense(full->GetLength(), "Assign");
    SetAll();
    return;
  }
  const auto* bit = Cast(other);
  if (bit == nullptr)
    return;
  ReshapeDense(bit->m_length, "Assign");
  if (bit->m_dense) {
    std::copy(bit->m_words.begin(), bit->m_words.end(), m_words.begin());
    m_count = bit->m_count;
    // The validity goes along with the count, so a source not yet counted gives a copy not yet
    // counted.
    m_countValid = bit->m_countValid;
  } else {
    // ReshapeDense may have kept the words of the earlier contents, and SetWordsFromList only adds
    // bits.
    std::fill(m_words.begin(), m_words.end(), 0u);
    SetWordsFromList(bit->m_rows);
    m_count = static_cast<int32_t>(bit->m_rows.size());
    m_countValid = true;
  }
}

void CKartaVlastnostiBit::AssignAnd(const CKartaVlastnosti& a, const CKartaVlastnosti& b) {
  // When this card is itself an operand, it is combined in place. Without the second test, the
  // Assign(a) below could overwrite b before it was read; swapping the operands does not alter an
  // AND.
  if (&a == this) {
    And(b);
    return;
  }
  if (&b == this) {
    And(a);
    return;
  }
  const auto* bitA = Cast(a);
  const auto* bitB = Cast(b);
  // The one-pass kernel needs two dense cards of equal length. Sparse and full cards take the
  // two-step way, where And also checks the lengths.
  if (bitA == nullptr || bitB == nullptr || !bitA->m_dense || !bitB->m_dense || bitA->m_length != bitB->m_length) {
    Assign(a);
    And(b);
    return;
  }
  ReshapeDense(bitA->m_length, "AssignAnd");
  // Counting in the same pass costs next to nothing and spares the
  // generators a second pass to learn the conjunction's frequency.
  m_count = static_cast<int32_t>(ActiveBitCountKernels().andCountWords(m_words.data(), bitA->m_words.data(),
                                                                       bitB->m_words.data(), m_words.size()));
  m_countValid = true;
}

bool CKartaVlastnostiBit::IsEqual(const CKartaVlastnosti& other) const {
  const auto* bit = Cast(other);
  // Only bit strings compare equal; a full card does not, even if every row is set here.
  if (bit == nullptr)
    return false;
  if (bit == this)
    return true;
  if (bit->m_length != m_length)
    return false;
  // Whole words can be compared because the bits past the last row are 0 in both cards.
  if (m_dense && bit->m_dense)
    return std::equal(m_words.begin(), m_words.end(), bit->m_words.begin());
  if (!m_dense && !bit->m_dense)
    return m_rows == bit->m_rows;
  const CKartaVlastnostiBit& dense = m_dense ? *this : *bit;
  const CKartaVlastnostiBit& sparse = m_dense ? *bit : *this;
  // With equal counts, finding each listed row in the dense card proves the sets equal, as the
  // list has no duplicates. Without this test the list 1, 4 would match a dense card holding 1, 4
  // and 7.
  if (dense.Count() != static_cast<int32_t>(sparse.m_rows.size()))
    return false;
  return std::all_of(sparse.m_rows.begin(), sparse.m_rows.end(),
                     [&dense](int32_t row) { return (dense.m_words[RowWord(row)] & RowBit(row)) != 0; });
}

// A card of 5 rows with rows 0 and 3 set gives "(2): 10010".
std::string CKartaVlastnostiBit::GetText() const {
  std::string text = "(";
  text += std::to_string(Count());
  text += "): ";
  text.reserve(text.size() + static_cast<std::size_t>(m_length));
  for (int32_t row = 0; row < m_length; ++row)
    text += IsSet(row) ? '1' : '0';
  return text;
}

// The caller has already read the stored form, which Write puts first; reading goes on with the
// word count. The header is checked before anything in the card changes.
bool CKartaVlastnostiBit::Read(ByteSource& source, int32_t storedForm) {
  if (storedForm != kStoredDense && storedForm != kStoredRowList)
    return false;
  int32_t wordCount = 0;
  uint32_t mask = 0;
  if (!source.ReadInt32(wordCount) || wordCount != m_wordCount)
    return false;
  if (!source.ReadUInt32(mask) || mask != m_lastWordMask)
    return false;
  if (storedForm == kStoredDense) {
    if (!m_dense)
      PrepareBitArray();
    // Dropped before the read, so that a read that fails partway does not leave the old count
    // standing for changed words.
    m_countValid = false;
    if (!source.ReadUInt32Array(m_words.data(), m_words.size()))
      return false;
    MaskLastWord();
    return true;
  }
  int32_t rowCount = 0;
  if (!source.ReadInt32(rowCount) || rowCount < 0 || rowCount > m_length)
    return false;
  // The list must fit in what is left before it is allocated.
  if (static_cast<std::size_t>(rowCount) > source.Remaining() / sizeof(int32_t))
    return false;
  std::vector<int32_t> rows(static_cast<std::size_t>(rowCount));
  if (!source.ReadInt32Array(rows.data(), rows.size()))
    return false;
  // The list is checked in full before the card takes it, because the binary searches need
  // strictly ascending rows and the word index needs rows inside the card.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    bool inside = rows[i] >= 0 && rows[i] < m_length;
    if (!inside || (i > 0 && rows[i] <= rows[i - 1]))
      return false;
  }
  if (m_dense) {
    // A row list read into a dense card sets its rows there: the list of a
    // dense card is never looked at.
    std::fill(m_words.begin(), m_words.end(), 0u);
    SetWordsFromList(rows);
    m_count = rowCount;
    m_countValid = true;
  } else {
    // The list may be longer than the frequency maximum; the next Set of a new row then makes the
    // card dense.
    m_rows = std::move(rows);
  }
  return true;
}

bool CKartaVlastnostiBit::Write(ByteSink& sink) const {
  // The && chain fixes the order of the fields, which Read follows, and stops at the first failed
  // write.
  bool header = sink.WriteInt32(m_dense ? kStoredDense : kStoredRowList) && sink.WriteInt32(m_wordCount) &&
                sink.WriteUInt32(m_lastWordMask);
  if (!header)
    return false;
  if (m_dense)
    return sink.WriteUInt32Array(m_words.data(), m_words.size());
  return sink.WriteInt32(static_cast<int32_t>(m_rows.size())) && sink.WriteInt32Array(m_rows.data(), m_rows.size());
}

} // namespace zelkor
