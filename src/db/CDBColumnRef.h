// A foreign key resolved to a row pointer while reading: its member points
// to the referenced row, or is null for none.
#pragma once

#include <cstdint>
#include <optional>

#include "db/CDBColumn.h"

namespace zelkor {

class RowKeyLookup;

class CDBColumnRef : public CDBColumn {
public:
  // `table` is the table of the referenced rows; it may be null (then no
  // row is ever found).
  CDBColumnRef(std::string name, const RowKeyLookup* table);

  // Null is no row; otherwise the key plus the key offset is looked up.
  void SetFromVariant(const DBVariant& value) override;
  // "NULL" (any case) is no row; otherwise as for a fetched value.
  void SetFromText(std::string_view text) override;
  bool IsRefColumn() const override { return true; }
  // The referenced row's key in decimal, or "NULL" for none.
  std::string GetValueText(const CDBDatabase* database, bool dumpForm) const override;

  const RowKeyLookup* GetTable() const { return m_table; }
  // The referenced row, or null.
  CDBObject* GetRow() const;
  // The key the last value read named (offset included) when the table
  // holds no row of it; empty after a null value or a key that was found.
  const std::optional<int32_t>& GetMissingKey() const { return m_missingKey; }

private:
  void StoreRowForKey(int32_t key) const;
  // The row of the key plus the key offset; none when that leaves the
  // 32-bit range (GetUnshiftableKey).
  void StoreShiftedKey(int32_t key) const;

  const RowKeyLookup* m_table;
  mutable std::optional<int32_t> m_missingKey;
};

} // namespace zelkor
