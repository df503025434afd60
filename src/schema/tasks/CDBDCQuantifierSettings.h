// SDCF quantifiers (tdDCQuantifier): what is computed on the histograms of
// the two sets of an SDCF task, which histogram or combination of the two
// values it is taken from (the source type), over which categories, and
// the threshold it must meet; the step quantifiers add how steps count.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTaskDC.h"
#include "schema/tasks/DBTaskQuantifierRow.h"

namespace zelkor {

inline constexpr DBTableInfo kTdDCQuantifier{"tdDCQuantifier", 436, 2};

class CDBDCQuantifierSettings : public DBRangeQuantifierRow<CDBDCQuantifierSettings, CDBTaskDC> {
public:
  static constexpr const DBTableInfo& kTable = kTdDCQuantifier;
  static std::span<const ColumnSpec> OwnColumns();

  CDBDCQuantifierSettings() = default;
  // A new quantifier: Threshold 1, ValuePar 5, every category (0 to -100),
  // absolute step count and step size, consecutive steps of 1,
  // normalisation bounds 0..1, Notice "-".
  CDBDCQuantifierSettings(int32_t id, CDBTask* task, CDBDCQuantifierType* quantifierType,
                          CDBSDQuantifierSourceType* sourceType, CDBObjectList* compareType,
                          CDBDCQuantifierValueType* valueType, int32_t ord);

  // True when the last category is a percentage (ToCol negative).
  bool IsRelativeRange() const { return m_toCol < 0; }

  CDBDCQuantifierType* GetQuantifierType() const { return m_quantifierType; }
  CDBSDQuantifierSourceType* GetSourceType() const { return m_sourceType; }
  double GetThreshold() const { return m_threshold; }
  CDBDCQuantifierValueType* GetValueType() const { return m_valueType; }
  CDBDCQuantifierStepCountType* GetStepCountType() const { return m_stepCountType; }
  bool GetStepsConsecutive() const { return m_stepsConsecutive; }
  void SetStepsConsecutive(bool consecutive) { m_stepsConsecutive = consecutive; }
  double GetStepSize() const { return m_stepSize; }
  CDBDCQuantifierStepSizeType* GetStepSizeType() const { return m_stepSizeType; }

private:
  friend DBTableRow;

  CDBDCQuantifierType* m_quantifierType = nullptr;
  CDBSDQuantifierSourceType* m_sourceType = nullptr;
  double m_threshold = 1.0;
  CDBDCQuantifierValueType* m_valueType = nullptr;
  CDBDCQuantifierStepCountType* m_stepCountType = nullptr;
  bool m_stepsConsecutive = true;
  double m_stepSize = 1.0;
  CDBDCQuantifierStepSizeType* m_stepSizeType = nullptr;
};

class CSortDBDCQuantifierSettingsArray : public DBTableArray<CDBDCQuantifierSettings> {
public:
  using DBTableArray::DBTableArray;
};

// Copies each quantifier of `quantifiers` into `target`; false at the first
// copy whose Add fails (copies added before it stay).
[[nodiscard]] bool CopyDCQuantifiersToTask(CDBTask& target, const DBChildList<CDBDCQuantifierSettings>& quantifiers);

} // namespace zelkor
