// Mutual dependencies between attributes (tmQuantityMutualDep): a row
// attribute that influences a column attribute, of a kind, scope and
// validity, owned by a user. Background-knowledge rules and BKMI cedents
// made from a dependency hang under it and go with it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "db/CDBObjectList.h"
#include "db/DBTableUnit.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBCategory.h"
#include "schema/system/CDBUser.h"

namespace zelkor {

inline constexpr DBTableInfo kTmQuantityMutualDep{"tmQuantityMutualDep", 2100, 4};

class CDBMutualDep : public DBTableRow<CDBMutualDep, CDBObjectName> {
public:
  static constexpr const DBTableInfo& kTable = kTmQuantityMutualDep;
  static std::span<const ColumnSpec> OwnColumns();
  // The owner counts its dependencies.
  static std::span<const CountedRef> CountedRefs();
  // Listed by its two attributes and its category.
  static std::span<const ParentLink> ParentLinks();

  CDBMutualDep() = default;

  // Removes the rules and BKMI cedents made from it first; they stay
  // removed even when the dependency's own DELETE then fails.
  [[nodiscard]] bool Remove() override;
  // Relinks the row when the order number changes; no Save.
  void SetOrd(int32_t ord);
  // Without a set TRUE; with one, only when both its attributes belong to
  // the set (FALSE when either is missing).
  bool BelongsToSet(const CDBObject* set) const override;

  CDBAttribute* GetRowAttribute() const { return m_rowAttribute; }
  CDBAttribute* GetColAttribute() const { return m_colAttribute; }
  CDBCategory* GetRowCategory() const { return m_rowCategory; }
  CDBObjectList* GetType() const { return m_type; }
  CDBObjectList* GetScopeType() const { return m_scopeType; }
  CDBObjectList* GetValidityType() const { return m_validityType; }
  CDBUser* GetUser() const { return m_user; }
  int32_t GetOrd() const { return m_ord; }
  const std::string& GetDescription() const { return m_description; }

  // The 4ft rules and BKMI cedents built from this dependency, by key.
  DBChildList<CDBObject>& Rules() { return m_rules; }
  DBChildList<CDBObject>& BKMICedents() { return m_bkmiCedents; }

private:
  friend DBTableRow;

  CDBAttribute* m_rowAttribute = nullptr;
  CDBAttribute* m_colAttribute = nullptr;
  CDBCategory* m_rowCategory = nullptr;
  CDBObjectList* m_type = nullptr;
  CDBObjectList* m_scopeType = nullptr;
  CDBObjectList* m_validityType = nullptr;
  CDBUser* m_user = nullptr;
  int32_t m_ord = 0;
  std::string m_description;

  DBChildList<CDBObject> m_rules;
  DBChildList<CDBObject> m_bkmiCedents;
};

class CSortDBMutualDepArray : public DBTableArray<CDBMutualDep> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
