// Trunks of an ETree result (tiETTrunk): decision rules, each ending in a
// branch of the decision tree, weighted by a number. The decision-rule
// builder of the result objects creates them.
#pragma once

#include <cstdint>
#include <span>

#include "db/CDBObject.h"
#include "schema/results/CDBHypothesisET.h"
#include "schema/results/ETResultRow.h"

namespace zelkor {

class CDBETBranch;

inline constexpr DBTableInfo kTiETTrunk{"tiETTrunk", 577, 3};

class CDBETTrunk : public ETResultRow<CDBETTrunk, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTiETTrunk;
  // Add takes the next free key again, whatever key the row was built with.
  static constexpr bool kTakesNewKey = true;
  static std::span<const ColumnSpec> OwnColumns();
  // Into the trunks of its ET row.
  static std::span<const ParentLink> ParentLinks();

  CDBETTrunk() = default;
  CDBETTrunk(int32_t id, CDBHypothesisET* hypothesisET, CDBETBranch* branch, double weight)
      : ETResultRow(id), m_hypothesisET(hypothesisET), m_branch(branch), m_weight(weight) {}

  CDBHypothesis* GetHypothesis() const { return m_hypothesisET == nullptr ? nullptr : m_hypothesisET->GetHypothesis(); }
  CDBHypothesisET* GetHypothesisET() const { return m_hypothesisET; }
  CDBETBranch* GetBranch() const { return m_branch; }
  double GetWeight() const { return m_weight; }
  void SetWeight(double weight) { m_weight = weight; }

private:
  friend DBTableRow;

  CDBHypothesisET* m_hypothesisET = nullptr;
  CDBETBranch* m_branch = nullptr;
  double m_weight = 0;
};

class CSortDBETTrunkArray : public DBTableArray<CDBETTrunk> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
