// Background-knowledge 4ft rules of a mutual dependency
// (tbFTAtomicAssociationRule) and their coefficients
// (tbFTAtomicAssociationCoefficient), which are stored, and the cedents
// (tiBKFTAACedent) and literals (tbFTAALiteral) between them, which are
// rebuilt in memory at every load and never written.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "db/CDBObjectList.h"
#include "db/DBTableUnit.h"
#include "schema/knowledge/CDBMutualDep.h"

namespace zelkor {

class CDBBKFTAACedent;
class CDBBKFTAALiteral;
class CDBBKFTAACoefficient;

// The cedent types a rule keeps apart; every other type counts as an
// antecedent.
inline constexpr int32_t kAntecedentType = 2;
inline constexpr int32_t kSuccedentType = 3;
inline constexpr int32_t kConditionType = 4;

inline constexpr DBTableInfo kTbFTAtomicAssociationRule{"tbFTAtomicAssociationRule", 2000, 4};

class CDBBKFTAARule : public DBTableRow<CDBBKFTAARule, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTbFTAtomicAssociationRule;
  static std::span<const ColumnSpec> OwnColumns();
  // Listed by its dependency.
  static std::span<const ParentLink> ParentLinks();

  CDBBKFTAARule() = default;
  // A new rule of the dependency (its key comes with Add).
  explicit CDBBKFTAARule(CDBMutualDep* mutualDep) : m_mutualDep(mutualDep) {}

  // Always under a new key of its table.
  [[nodiscard]] bool Add() override;
  // Its cedents (with their literals and coefficients) go first.
  [[nodiscard]] bool Remove() override;

  // The succedents for type 3, the conditions for 4, else the antecedents.
  DBChildList<CDBBKFTAACedent>& GetCedentArray(int32_t cedentType);
  void AddCedent(CDBBKFTAACedent* cedent);
  void RemoveCedent(CDBBKFTAACedent* cedent);

  CDBMutualDep* GetMutualDep() const { return m_mutualDep; }
  DBChildList<CDBBKFTAACedent>& Cedents() { return m_cedents; }
  DBChildList<CDBBKFTAALiteral>& Literals() { return m_literals; }
  DBChildList<CDBBKFTAACoefficient>& Coefficients() { return m_coefficients; }

private:
  friend DBTableRow;
  CDBMutualDep* m_mutualDep = nullptr;
  std::string m_notice;

  DBChildList<CDBBKFTAACoefficient> m_coefficients;
  DBChildList<CDBBKFTAALiteral> m_literals;
  DBChildList<CDBBKFTAACedent> m_cedents;
  DBChildList<CDBBKFTAACedent> m_antecedents;
  DBChildList<CDBBKFTAACedent> m_succedents;
  DBChildList<CDBBKFTAACedent> m_conditions;

public:
  // A rule goes with a set as its dependency does.
  static constexpr auto kSetParent = &CDBBKFTAARule::m_mutualDep;
};

class CSortDBBKFTAARuleArray : public DBTableArray<CDBBKFTAARule> {
public:
  using DBTableArray::DBTableArray;
};

// A row kept only in memory: its statements write nothing.
template <class Self>
class DBMemoryRow : public DBTableRow<Self, CDBObject> {
public:
  using DBTableRow<Self, CDBObject>::DBTableRow;
  [[nodiscard]] bool Insert() override { return true; }
  [[nodiscard]] bool Update() override { return true; }
  [[nodiscard]] bool Delete() override { return true; }
};

inline constexpr DBTableInfo kTiBKFTAACedent{"tiBKFTAACedent", 2001, 4};

class CDBBKFTAACedent : public DBMemoryRow<CDBBKFTAACedent> {
public:
  static constexpr const DBTableInfo& kTable = kTiBKFTAACedent;
  static std::span<const ColumnSpec> OwnColumns();

  CDBBKFTAACedent() = default;
  CDBBKFTAACedent(int32_t id, CDBBKFTAARule* rule, CDBObjectList* cedentType)
      : DBMemoryRow(id), m_rule(rule), m_cedentType(cedentType) {}

  [[nodiscard]] bool Add() override;
  // Its literals go first.
  [[nodiscard]] bool Remove() override;
  void LinkToParent() override;
  void UnlinkFromParent() override;

  CDBBKFTAARule* GetRule() const { return m_rule; }
  CDBObjectList* GetCedentType() const { return m_cedentType; }
  int32_t GetCedentTypeID() const { return m_cedentType == nullptr ? 0 : m_cedentType->GetID(); }
  DBChildList<CDBBKFTAALiteral>& Literals() { return m_literals; }

private:
  friend DBTableRow;
  CDBBKFTAARule* m_rule = nullptr;
  CDBObjectList* m_cedentType = nullptr;
  DBChildList<CDBBKFTAALiteral> m_literals;

public:
  static constexpr auto kSetParent = &CDBBKFTAACedent::m_rule;
};

class CSortDBBKFTAACedentArray : public DBTableArray<CDBBKFTAACedent> {
public:
  using DBTableArray::DBTableArray;
  // Never read: the loader's step builds three cedents for every rule.
  [[nodiscard]] bool Load() override { return true; }
  [[nodiscard]] bool RunLoaderStep() override;
  [[nodiscard]] bool CreateForRules(const CSortDBBKFTAARuleArray& rules);
  // The first cedent of the literal's type in `cedents`, made when missing.
  static CDBBKFTAACedent* FindOrCreateCedent(const DBChildList<CDBBKFTAACedent>& cedents,
                                             const CDBBKFTAALiteral& literal);
};

inline constexpr DBTableInfo kTbFTAALiteral{"tbFTAALiteral", 2002, 4};

class CDBBKFTAALiteral : public DBMemoryRow<CDBBKFTAALiteral> {
public:
  static constexpr const DBTableInfo& kTable = kTbFTAALiteral;
  static std::span<const ColumnSpec> OwnColumns();
  // The key column is named after the rule's family, not the table.
  static std::string ColumnIDName() { return "BKFTAALiteralID"; }
  static void AppendColumns(CDBColumnArray& columns);
  void DeclareColumns(CDBColumnArray& columns) override { AppendColumns(columns); }
  std::string ColumnIDNameSQL() const override { return ColumnIDName(); }

  CDBBKFTAALiteral() = default;
  CDBBKFTAALiteral(int32_t id, CDBBKFTAARule* rule, CDBObjectList* cedentType, CDBAttribute* attribute)
      : DBMemoryRow(id), m_rule(rule), m_cedentType(cedentType), m_attribute(attribute) {}

  [[nodiscard]] bool Add() override;
  // Its coefficients go first.
  [[nodiscard]] bool Remove() override;
  // Into the rule's literals and the literals of its cedent, found or made.
  void LinkToParent() override;
  void UnlinkFromParent() override;

  CDBBKFTAARule* GetRule() const { return m_rule; }
  CDBObjectList* GetCedentType() const { return m_cedentType; }
  int32_t GetCedentTypeID() const { return m_cedentType == nullptr ? 0 : m_cedentType->GetID(); }
  CDBBKFTAACedent* GetCedent() const { return m_cedent; }
  CDBAttribute* GetAttribute() const { return m_attribute; }
  DBChildList<CDBBKFTAACoefficient>& Coefficients() { return m_coefficients; }

private:
  friend DBTableRow;
  CDBBKFTAARule* m_rule = nullptr;
  CDBObjectList* m_cedentType = nullptr;
  CDBBKFTAACedent* m_cedent = nullptr;
  CDBAttribute* m_attribute = nullptr;
  DBChildList<CDBBKFTAACoefficient> m_coefficients;

public:
  static constexpr auto kSetParent = &CDBBKFTAALiteral::m_cedent;
};

class CSortDBBKFTAALiteralArray : public DBTableArray<CDBBKFTAALiteral> {
public:
  using DBTableArray::DBTableArray;
  // Never read: the loader's step builds the literals of the cedents.
  [[nodiscard]] bool Load() override { return true; }
  [[nodiscard]] bool RunLoaderStep() override;
  [[nodiscard]] bool CreateForCedents(const CSortDBBKFTAACedentArray& cedents);
  // The first literal of the coefficient's type and attribute in
  // `literals`, made when missing.
  static CDBBKFTAALiteral* FindOrCreateLiteral(const DBChildList<CDBBKFTAALiteral>& literals,
                                               const CDBBKFTAACoefficient& coefficient);
};

inline constexpr DBTableInfo kTbFTAtomicAssociationCoefficient{"tbFTAtomicAssociationCoefficient", 2003, 4};

class CDBBKFTAACoefficient : public DBTableRow<CDBBKFTAACoefficient, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTbFTAtomicAssociationCoefficient;
  static std::span<const ColumnSpec> OwnColumns();
  // The category counts the coefficient.
  static std::span<const CountedRef> CountedRefs();

  CDBBKFTAACoefficient() = default;

  // Into the rule's coefficients and those of its literal, found or made.
  void LinkToParent() override;
  void UnlinkFromParent() override;

  CDBBKFTAARule* GetRule() const { return m_rule; }
  CDBObjectList* GetCedentType() const { return m_cedentType; }
  int32_t GetCedentTypeID() const { return m_cedentType == nullptr ? 0 : m_cedentType->GetID(); }
  CDBCategory* GetCategory() const { return m_category; }
  CDBBKFTAALiteral* GetLiteral() const { return m_literal; }

private:
  friend DBTableRow;
  CDBBKFTAARule* m_rule = nullptr;
  CDBObjectList* m_cedentType = nullptr;
  CDBCategory* m_category = nullptr;
  CDBBKFTAALiteral* m_literal = nullptr;

public:
  static constexpr auto kSetParent = &CDBBKFTAACoefficient::m_literal;
};

class CSortDBBKFTAACoefficientArray : public DBTableArray<CDBBKFTAACoefficient> {
public:
  using DBTableArray::DBTableArray;
  // The coefficient of this category in the list, or null.
  static CDBBKFTAACoefficient* FindByCategory(const DBChildList<CDBBKFTAACoefficient>& coefficients,
                                              const CDBCategory* category);
};

} // namespace zelkor
