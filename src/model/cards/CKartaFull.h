// The full card: every row of the matrix, only the length stored. It stands
// for a cedent without conditions; it never changes.
#pragma once

#include "model/cards/CKartaVlastnosti.h"

namespace zelkor {

class CKartaFull final : public CKartaVlastnosti {
public:
  explicit CKartaFull(int32_t length);

  // Set and Reset change nothing (Set answers the row, Reset -1); a row
  // outside the card is logged and ignored.
  int32_t Set(int32_t row) override;
  int32_t Reset(int32_t row) override;
  bool IsSet(int32_t row) const override;
  // True only for a card of no rows.
  bool IsEmpty() const override { return m_length == 0; }
  int32_t CountRange(int32_t firstRow, int32_t lastRow) const override;
  int32_t Count() const override { return m_length; }
  void Clear() override {}
  void Or(const CKartaVlastnosti&) override {}
  void And(const CKartaVlastnosti&) override {}
  void OrNot(const CKartaVlastnosti&) override {}
  void AndNot(const CKartaVlastnosti&) override {}
  void Not() override {}
  void Assign(const CKartaVlastnosti&) override {}
  int32_t GetKind() const override { return kKindFull; }

  static const CKartaFull* Cast(const CKartaVlastnosti& card) {
    return card.GetKind() == kKindFull ? static_cast<const CKartaFull*>(&card) : nullptr;
  }
  int32_t GetLength() const { return m_length; }

private:
  bool CheckRow(int32_t row, const char* operation) const;

  int32_t m_length;
};

} // namespace zelkor
