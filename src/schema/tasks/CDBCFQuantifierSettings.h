// CF quantifiers (tdCFQuantifier): what is computed on the histogram of a
// CF task, over which categories, and the threshold it must meet; the step
// quantifiers add how steps are counted. A pattern quantifier counts its
// stored pattern.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTaskCF.h"
#include "schema/tasks/DBTaskQuantifierRow.h"

namespace zelkor {

inline constexpr DBTableInfo kTdCFQuantifier{"tdCFQuantifier", 432, 2};

class CDBCFQuantifierSettings
    : public DBPatternQuantifierRow<DBRangeQuantifierRow<CDBCFQuantifierSettings, CDBTaskCF>> {
public:
  static constexpr const DBTableInfo& kTable = kTdCFQuantifier;
  static std::span<const ColumnSpec> OwnColumns();
  static std::span<const CountedRef> CountedRefs();

  CDBCFQuantifierSettings() = default;
  // A new quantifier: absolute histogram values, step count and step size,
  // ValuePar 5, every category (0 to -100), consecutive steps of 1, no
  // pattern, normalisation bounds 0..1, no generation range yet (-1..-1),
  // Notice "-".
  CDBCFQuantifierSettings(int32_t id, CDBTask* task, CDBCFQuantifierType* quantifierType, CDBObjectList* compareType,
                          CDBCFQuantifierValueType* valueType, int32_t ord);

  // True when the last category is a percentage (ToCol negative).
  bool IsRelativeRange() const { return m_toCol < 0; }
  // Each relinks the row when the value changes; the caller saves.
  void SetHistogramValueType(CDBCFQuantifierHistogramValueType* type);
  void SetStepCountType(CDBCFQuantifierStepCountType* type);
  void SetStepSizeType(CDBCFQuantifierStepSizeType* type);

  CDBCFQuantifierType* GetQuantifierType() const { return m_quantifierType; }
  CDBCFQuantifierHistogramValueType* GetHistogramValueType() const { return m_histogramValueType; }
  CDBCFQuantifierValueType* GetValueType() const { return m_valueType; }
  CDBCFQuantifierStepCountType* GetStepCountType() const { return m_stepCountType; }
  bool GetStepsConsecutive() const { return m_stepsConsecutive; }
  double GetStepSize() const { return m_stepSize; }
  void SetStepSize(double size) { m_stepSize = size; }
  CDBCFQuantifierStepSizeType* GetStepSizeType() const { return m_stepSizeType; }

private:
  friend DBTableRow;

  template <class Type>
  void Relink(Type* CDBCFQuantifierSettings::*member, Type* value);

  CDBCFQuantifierType* m_quantifierType = nullptr;
  CDBCFQuantifierHistogramValueType* m_histogramValueType = nullptr;
  CDBCFQuantifierValueType* m_valueType = nullptr;
  CDBCFQuantifierStepCountType* m_stepCountType = nullptr;
  bool m_stepsConsecutive = true;
  double m_stepSize = 1.0;
  CDBCFQuantifierStepSizeType* m_stepSizeType = nullptr;
};

class CSortDBCFQuantifierSettingsArray : public DBTableArray<CDBCFQuantifierSettings> {
public:
  using DBTableArray::DBTableArray;
};

// Copies each quantifier of `quantifiers` into `target` (a pattern gains a
// count per copy); false at the first copy whose Add fails (copies added
// before it stay).
[[nodiscard]] bool CopyCFQuantifiersToTask(CDBTask& target, const DBChildList<CDBCFQuantifierSettings>& quantifiers);

} // namespace zelkor
