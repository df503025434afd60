// Property cards: the set of rows of one data matrix that have one property,
// as a rule the rows whose value falls into one category of an attribute.
// Every frequency table of the procedures is built by combining cards with
// AND, OR and NOT and counting the rows that remain. Cards that are combined
// belong to one matrix and have the same length (its row count).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zelkor {

class ByteSink;
class ByteSource;
class CardPools;

class CKartaVlastnosti {
public:
  // Card kinds as GetKind reports them; no kind has the code 1.
  static constexpr int32_t kKindBit = 0;
  static constexpr int32_t kKindRecord = 2;
  static constexpr int32_t kKindFull = 3;

  CKartaVlastnosti() = default;
  CKartaVlastnosti(const CKartaVlastnosti&) = delete;
  CKartaVlastnosti& operator=(const CKartaVlastnosti&) = delete;
  virtual ~CKartaVlastnosti() = default;

  // Same rows. The base and the record and full kinds answer false.
  virtual bool IsEqual(const CKartaVlastnosti& other) const;
  // Adds a row; the kind's result (see each kind), -1 when the row is ignored.
  virtual int32_t Set(int32_t row) = 0;
  virtual int32_t Reset(int32_t row) = 0;
  virtual bool IsSet(int32_t row) const = 0;
  virtual bool IsEmpty() const = 0;
  // Rows r with firstRow <= r <= lastRow (inclusive; 0 when first > last).
  virtual int32_t CountRange(int32_t firstRow, int32_t lastRow) const = 0;
  virtual int32_t Count() const = 0;
  virtual void Clear() = 0;
  virtual void Or(const CKartaVlastnosti& other) = 0;
  virtual void And(const CKartaVlastnosti& other) = 0;
  // this = this OR NOT other.
  virtual void OrNot(const CKartaVlastnosti& other) = 0;
  // this = this AND NOT other.
  virtual void AndNot(const CKartaVlastnosti& other) = 0;
  virtual void Not() = 0;
  // Makes this card a copy of the other.
  virtual void Assign(const CKartaVlastnosti& other) = 0;
  // "(count)"; bit strings add ": " and one "1" or "0" per row.
  virtual std::string GetText() const;
  // Reads the card record (after its stored form, which the caller has read).
  // False on a record that does not fit this card or a short read; the card
  // is then to be deleted. Nothing is logged: the file's reader decides.
  [[nodiscard]] virtual bool Read(ByteSource& source, int32_t storedForm);
  // Writes the card record; the record and full kinds write nothing. False
  // when the sink fails (not logged; the file's writer reports it).
  [[nodiscard]] virtual bool Write(ByteSink& sink) const;
  virtual int32_t GetKind() const = 0;

  // An empty card of the kind; null for an unknown kind. Bit strings come
  // from the calling thread's pool while recycling is on (then dense whatever
  // `sparse` asks). Kind 3 gives a bit string with every row set, not a full
  // card.
  static std::unique_ptr<CKartaVlastnosti> Create(CardPools& pools, int32_t kind, int32_t length, bool sparse);
  // A card holding the rows of the source (null for a null source). Copies of
  // bit strings and full cards are dense bit strings.
  static std::unique_ptr<CKartaVlastnosti> Create(CardPools& pools, const CKartaVlastnosti* source);
  // Gives a card back: a dense bit string goes to the calling thread's pool
  // while recycling is on, any other card is deleted. A card lent by its
  // owner never comes here: its borrower holds it in a CardSlot.
  static void Release(CardPools& pools, std::unique_ptr<CKartaVlastnosti> card);

protected:
  // True when row is one of the card's length rows; otherwise logs
  // "<className>::<operation> - row ... outside the card of ... rows".
  static bool CheckRowInside(int32_t row, int32_t length, const char* className, const char* operation);

  // The number of rows as last counted, meaningful while m_countValid.
  mutable bool m_countValid = false;
  mutable int32_t m_count = -1;
};

} // namespace zelkor
