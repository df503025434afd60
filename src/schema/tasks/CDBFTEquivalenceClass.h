// Equivalence classes (tdEquivalenceClass): named groups of the literals of
// one partial cedent.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "db/CDBObjectName.h"
#include "db/DBTableUnit.h"

namespace zelkor {

class CDBFTCedentSettings;
class CDBFTLiteralSettings;

inline constexpr DBTableInfo kTdEquivalenceClass{"tdEquivalenceClass", 407, 2};

// Literals of a class in their order, then by key.
struct ByOrdThenKey {
  template <class Row>
  bool operator()(const Row* a, const Row* b) const {
    return a->GetOrd() != b->GetOrd() ? a->GetOrd() < b->GetOrd() : a->GetID() < b->GetID();
  }
};

class CDBFTEquivalenceClass : public DBTableRow<CDBFTEquivalenceClass, CDBObjectName> {
public:
  static constexpr const DBTableInfo& kTable = kTdEquivalenceClass;
  static std::span<const ColumnSpec> OwnColumns();
  static std::span<const ParentLink> ParentLinks();

  CDBFTEquivalenceClass() = default;
  CDBFTEquivalenceClass(int32_t id, std::string name, CDBFTCedentSettings* cedent);

  // Refused while literals are assigned to it; told in a box whenever a
  // context is given, "Quiet" or not.
  bool CanDelete(const WindowContext* context = nullptr) override;
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override;
  bool BelongsToSet(const CDBObject* set) const override;

  void AddLiteral(CDBFTLiteralSettings* literal);
  void RemoveLiteral(const CDBFTLiteralSettings* literal);
  const DBChildList<CDBFTLiteralSettings, ByOrdThenKey>& GetLiterals() const { return m_literals; }
  CDBFTCedentSettings* GetCedent() const { return m_cedent; }

private:
  friend DBTableRow;

  CDBFTCedentSettings* m_cedent = nullptr;
  DBChildList<CDBFTLiteralSettings, ByOrdThenKey> m_literals;

public:
  // IsValid needs it set and valid.
  static constexpr auto kRequiredParent = &CDBFTEquivalenceClass::m_cedent;
};

class CSortDBFTEquivalenceClassArray : public DBTableArray<CDBFTEquivalenceClass> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
