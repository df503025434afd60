// SDKL quantifiers (tdDKQuantifier): what is computed on the K x L tables
// of the two sets of an SDKL task, which table or combination of the two
// values it is taken from (the source type), over which part of the table,
// and the threshold it must meet.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTaskDK.h"
#include "schema/tasks/DBTaskQuantifierRow.h"

namespace zelkor {

inline constexpr DBTableInfo kTdDKQuantifier{"tdDKQuantifier", 434, 2};

class CDBDKQuantifierSettings : public DBTableRangeQuantifierRow<CDBDKQuantifierSettings, CDBTaskDK> {
public:
  static constexpr const DBTableInfo& kTable = kTdDKQuantifier;
  static std::span<const ColumnSpec> OwnColumns();

  CDBDKQuantifierSettings() = default;
  // A new quantifier: Threshold 1, ValuePar 5, the whole table (0, 0,
  // -100, -100), Kendall's tau-b taken absolute, normalisation bounds 0..1,
  // Notice "-".
  CDBDKQuantifierSettings(int32_t id, CDBTask* task, CDBDKQuantifierType* quantifierType,
                          CDBSDQuantifierSourceType* sourceType, CDBObjectList* compareType,
                          CDBDKQuantifierValueType* valueType, int32_t ord);

  // True when both last bounds are percentages (ToRow and ToCol negative).
  bool IsRelativeRange() const { return m_toRow < 0 && m_toCol < 0; }

  CDBDKQuantifierType* GetQuantifierType() const { return m_quantifierType; }
  CDBSDQuantifierSourceType* GetSourceType() const { return m_sourceType; }
  double GetThreshold() const { return m_threshold; }
  CDBDKQuantifierValueType* GetValueType() const { return m_valueType; }
  bool GetKendalAbsValueTauB() const { return m_kendalAbsValueTauB; }
  void SetKendalAbsValueTauB(bool absolute) { m_kendalAbsValueTauB = absolute; }

private:
  friend DBTableRow;

  CDBDKQuantifierType* m_quantifierType = nullptr;
  CDBSDQuantifierSourceType* m_sourceType = nullptr;
  double m_threshold = 1.0;
  CDBDKQuantifierValueType* m_valueType = nullptr;
  bool m_kendalAbsValueTauB = true;
};

class CSortDBDKQuantifierSettingsArray : public DBTableArray<CDBDKQuantifierSettings> {
public:
  using DBTableArray::DBTableArray;
};

// Copies each quantifier of `quantifiers` into `target`; false at the first
// copy whose Add fails (copies added before it stay).
[[nodiscard]] bool CopyDKQuantifiersToTask(CDBTask& target, const DBChildList<CDBDKQuantifierSettings>& quantifiers);

} // namespace zelkor
