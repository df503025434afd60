// The record-list card: a sorted list of row records (row number, value), one
// per row. The combining operations do not apply to it; they only mark its
// count stale. Nothing in the system asks the factories for one, but the kind
// is kept whole so that copies and tests see its rules.
#pragma once

#include <vector>

#include "model/cards/CKartaVlastnosti.h"

namespace zelkor {

class CKartaRecord final : public CKartaVlastnosti {
public:
  struct Item {
    int32_t row;
    int32_t value;
  };

  CKartaRecord() = default;
  // A card with the same records.
  explicit CKartaRecord(const CKartaRecord& source);

  // The index of the new record (row, 0); -1 when the row is present.
  int32_t Set(int32_t row) override;
  // The former index of the removed record; -1 when absent.
  int32_t Reset(int32_t row) override;
  bool IsSet(int32_t row) const override;
  bool IsEmpty() const override { return m_items.empty(); }
  int32_t CountRange(int32_t firstRow, int32_t lastRow) const override;
  int32_t Count() const override { return static_cast<int32_t>(m_items.size()); }
  void Clear() override { m_items.clear(); }
  void Or(const CKartaVlastnosti&) override { m_countValid = false; }
  void And(const CKartaVlastnosti&) override { m_countValid = false; }
  void OrNot(const CKartaVlastnosti&) override { m_countValid = false; }
  void AndNot(const CKartaVlastnosti&) override { m_countValid = false; }
  void Not() override { m_countValid = false; }
  void Assign(const CKartaVlastnosti&) override { m_countValid = false; }
  int32_t GetKind() const override { return kKindRecord; }

  static const CKartaRecord* Cast(const CKartaVlastnosti& card) {
    return card.GetKind() == kKindRecord ? static_cast<const CKartaRecord*>(&card) : nullptr;
  }
  const std::vector<Item>& GetItems() const { return m_items; }

private:
  // The record of the row: true with its index, else false with the
  // index a record of that row is inserted at.
  bool FindRow(int32_t row, int32_t& index) const;

  std::vector<Item> m_items;
};

} // namespace zelkor
