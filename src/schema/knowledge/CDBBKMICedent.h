// Mutual-influence rules of a mutual dependency: its cedents (tiBKMICedent),
// their literals on single attributes (tbBKMILiteral) and the categories
// each literal is restricted to (tbBKMICoefficient). All three are stored
// and loaded like any table; loading links each row under its parent, so
// the lists stand again after every load.
#pragma once

#include <cstdint>
#include <span>

#include "db/CDBObjectList.h"
#include "db/DBTableUnit.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBCategory.h"
#include "schema/knowledge/CDBMutualDep.h"

namespace zelkor {

class CDBBKMILiteral;
class CDBBKMICoefficient;

inline constexpr DBTableInfo kTiBKMICedent{"tiBKMICedent", 2300, 4};

// A condition of a dependency: cedent type 15 (ConditionedBy) or 16
// (NotInfluencedBy).
class CDBBKMICedent : public DBTableRow<CDBBKMICedent, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTiBKMICedent;
  static std::span<const ColumnSpec> OwnColumns();
  // Listed by its dependency.
  static std::span<const ParentLink> ParentLinks();

  CDBBKMICedent() = default;

  // Its literals (with their coefficients) go first; false, with the
  // cedent still stored, when one of them cannot be removed.
  [[nodiscard]] bool Remove() override;

  CDBMutualDep* GetMutualDep() const { return m_mutualDep; }
  CDBObjectList* GetCedentType() const { return m_cedentType; }
  DBChildList<CDBBKMILiteral>& Literals() { return m_literals; }

private:
  friend DBTableRow;
  CDBMutualDep* m_mutualDep = nullptr;
  CDBObjectList* m_cedentType = nullptr;
  DBChildList<CDBBKMILiteral> m_literals;

public:
  // A cedent goes with a set as its dependency does.
  static constexpr auto kSetParent = &CDBBKMICedent::m_mutualDep;
};

class CSortDBBKMICedentArray : public DBTableArray<CDBBKMICedent> {
public:
  using DBTableArray::DBTableArray;
};

inline constexpr DBTableInfo kTbBKMILiteral{"tbBKMILiteral", 2301, 4};

// A literal of a cedent on one attribute; the attribute is not counted.
class CDBBKMILiteral : public DBTableRow<CDBBKMILiteral, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTbBKMILiteral;
  static std::span<const ColumnSpec> OwnColumns();
  // Listed by its cedent.
  static std::span<const ParentLink> ParentLinks();

  CDBBKMILiteral() = default;

  // Its coefficients go first; false, with the literal still stored, when
  // one of them cannot be removed.
  [[nodiscard]] bool Remove() override;

  CDBBKMICedent* GetCedent() const { return m_cedent; }
  CDBAttribute* GetAttribute() const { return m_attribute; }
  DBChildList<CDBBKMICoefficient>& Coefficients() { return m_coefficients; }

private:
  friend DBTableRow;
  CDBBKMICedent* m_cedent = nullptr;
  CDBAttribute* m_attribute = nullptr;
  DBChildList<CDBBKMICoefficient> m_coefficients;

public:
  static constexpr auto kSetParent = &CDBBKMILiteral::m_cedent;
};

class CSortDBBKMILiteralArray : public DBTableArray<CDBBKMILiteral> {
public:
  using DBTableArray::DBTableArray;
};

inline constexpr DBTableInfo kTbBKMICoefficient{"tbBKMICoefficient", 2302, 4};

// One category of a literal; the category counts it.
class CDBBKMICoefficient : public DBTableRow<CDBBKMICoefficient, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTbBKMICoefficient;
  static std::span<const ColumnSpec> OwnColumns();
  static std::span<const CountedRef> CountedRefs();
  // Listed by its literal.
  static std::span<const ParentLink> ParentLinks();

  CDBBKMICoefficient() = default;

  CDBBKMILiteral* GetLiteral() const { return m_literal; }
  CDBCategory* GetCategory() const { return m_category; }

private:
  friend DBTableRow;
  CDBBKMILiteral* m_literal = nullptr;
  CDBCategory* m_category = nullptr;

public:
  static constexpr auto kSetParent = &CDBBKMICoefficient::m_literal;
};

class CSortDBBKMICoefficientArray : public DBTableArray<CDBBKMICoefficient> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
