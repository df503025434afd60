// Stored rules of an ETree result (tiETRule) with a quality, and their
// coefficients (tiETCoefficient), each naming a branch of the decision
// tree. The tables are part of the schema and of a task's result delete;
// no loader reads them and nothing here creates their rows.
#pragma once

#include <cstdint>
#include <span>

#include "db/CDBObject.h"
#include "db/CDBObjectOrder.h"
#include "schema/results/CDBHypothesisET.h"
#include "schema/results/ETResultRow.h"

namespace zelkor {

class CDBETBranch;
class CDBETCoefficient;

inline constexpr DBTableInfo kTiETRule{"tiETRule", 575, 3};
inline constexpr DBTableInfo kTiETCoefficient{"tiETCoefficient", 576, 3};

class CDBETRule : public ETResultRow<CDBETRule, CDBObjectOrder> {
public:
  static constexpr const DBTableInfo& kTable = kTiETRule;
  static constexpr bool kTakesNewKey = true;
  static std::span<const ColumnSpec> OwnColumns();
  // Into the rules of its ET row.
  static std::span<const ParentLink> ParentLinks();

  CDBETRule() = default;
  CDBETRule(int32_t id, CDBHypothesisET* hypothesisET, int32_t ord, double quality)
      : ETResultRow(id, ord), m_hypothesisET(hypothesisET), m_quality(quality) {}

  CDBHypothesis* GetHypothesis() const { return m_hypothesisET == nullptr ? nullptr : m_hypothesisET->GetHypothesis(); }
  DBChildList<CDBETCoefficient>& Coefficients() { return m_coefficients; }
  CDBHypothesisET* GetHypothesisET() const { return m_hypothesisET; }
  double GetQuality() const { return m_quality; }

private:
  friend DBTableRow;

  CDBHypothesisET* m_hypothesisET = nullptr;
  double m_quality = 0;
  DBChildList<CDBETCoefficient> m_coefficients;
};

class CSortDBETRuleArray : public DBTableArray<CDBETRule> {
public:
  using DBTableArray::DBTableArray;
};

class CDBETCoefficient : public ETResultRow<CDBETCoefficient, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTiETCoefficient;
  static constexpr bool kTakesNewKey = false;
  static std::span<const ColumnSpec> OwnColumns();
  // Into the coefficients of its rule.
  static std::span<const ParentLink> ParentLinks();

  CDBETCoefficient() = default;
  CDBETCoefficient(int32_t id, CDBETRule* rule, CDBETBranch* branch)
      : ETResultRow(id), m_rule(rule), m_branch(branch) {}

  CDBHypothesis* GetHypothesis() const { return m_rule == nullptr ? nullptr : m_rule->GetHypothesis(); }
  CDBETRule* GetRule() const { return m_rule; }
  CDBETBranch* GetBranch() const { return m_branch; }

private:
  friend DBTableRow;

  CDBETRule* m_rule = nullptr;
  CDBETBranch* m_branch = nullptr;
};

class CSortDBETCoefficientArray : public DBTableArray<CDBETCoefficient> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
