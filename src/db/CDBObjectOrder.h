// A row with an order number; parents keep such children ordered by it.
#pragma once

#include "db/CDBObject.h"
#include "db/ColumnSpec.h"

namespace zelkor {

class CDBObjectOrder : public CDBObject {
public:
  CDBObjectOrder() = default;
  // Ord -1.
  explicit CDBObjectOrder(int32_t id) : CDBObject(id) {}
  CDBObjectOrder(int32_t id, int32_t ord) : CDBObject(id), m_ord(ord) {}

  // The key, then "Ord" (long).
  static void AppendColumns(CDBColumnArray& columns);
  void DeclareColumns(CDBColumnArray& columns) override { AppendColumns(columns); }
  void BindColumns(CDBColumnArray& columns, size_t& index) override;
  int32_t GetObjectType() const override { return 4; }

  int32_t GetOrd() const { return m_ord; }
  // A different Ord is set between UnlinkFromParent and LinkToParent.
  void SetOrd(int32_t ord);
  // The Ord of a row not linked yet (read, to be added): nothing to relink.
  void SetOrdBeforeAdd(int32_t ord) { m_ord = ord; }

protected:
  int32_t m_ord = -1;

private:
  static std::span<const ColumnSpec> OwnColumns();
};

} // namespace zelkor
