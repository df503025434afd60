// KL quantifiers (tdKLQuantifier): what is computed on the K x L table of a
// KL task, over which part of the table, and the threshold it must meet.
// A pattern quantifier counts its stored pattern.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTaskKL.h"
#include "schema/tasks/DBTaskQuantifierRow.h"

namespace zelkor {

inline constexpr DBTableInfo kTdKLQuantifier{"tdKLQuantifier", 422, 2};

class CDBKLQuantifierSettings
    : public DBPatternQuantifierRow<DBTableRangeQuantifierRow<CDBKLQuantifierSettings, CDBTaskKL>> {
public:
  static constexpr const DBTableInfo& kTable = kTdKLQuantifier;
  static std::span<const ColumnSpec> OwnColumns();
  static std::span<const CountedRef> CountedRefs();

  CDBKLQuantifierSettings() = default;
  // A new quantifier: absolute table values, Threshold 1, ValuePar 5, the
  // whole table (0, 0, -100, -100), Kendall's tau-b taken absolute, no
  // pattern, normalisation bounds 0..1, no generation range yet (-1..-1),
  // Notice "-".
  CDBKLQuantifierSettings(int32_t id, CDBTask* task, CDBKLQuantifierType* quantifierType, CDBObjectList* compareType,
                          CDBKLQuantifierValueType* valueType, int32_t ord);

  // True when a column bound is a percentage (FromCol or ToCol negative).
  bool IsRelativeRange() const { return m_fromCol < 0 || m_toCol < 0; }

  CDBKLQuantifierType* GetQuantifierType() const { return m_quantifierType; }
  CDBKLQuantifierKLTableValueType* GetKLTableValueType() const { return m_klTableValueType; }
  double GetThreshold() const { return m_threshold; }
  CDBKLQuantifierValueType* GetValueType() const { return m_valueType; }
  bool GetKendalAbsValueTauB() const { return m_kendalAbsValueTauB; }

private:
  friend DBTableRow;

  CDBKLQuantifierType* m_quantifierType = nullptr;
  CDBKLQuantifierKLTableValueType* m_klTableValueType = nullptr;
  double m_threshold = 1.0;
  CDBKLQuantifierValueType* m_valueType = nullptr;
  bool m_kendalAbsValueTauB = true;
};

class CSortDBKLQuantifierSettingsArray : public DBTableArray<CDBKLQuantifierSettings> {
public:
  using DBTableArray::DBTableArray;
};

// Copies each quantifier of `quantifiers` into `target` (a pattern gains a
// count per copy); false at the first copy whose Add fails (copies added
// before it stay).
[[nodiscard]] bool CopyKLQuantifiersToTask(CDBTask& target, const DBChildList<CDBKLQuantifierSettings>& quantifiers);

} // namespace zelkor
