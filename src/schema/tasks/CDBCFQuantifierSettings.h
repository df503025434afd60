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

class CDBStoredPattern;

inline constexpr DBTableInfo kTdCFQuantifier{"tdCFQuantifier", 432, 2};

class CDBCFQuantifierSettings : public DBTaskQuantifierRow<CDBCFQuantifierSettings, CDBTaskCF> {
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
  // Reads the stored generation range of the row back into it.
  void RefreshGenerationInfo();
  // Each relinks the row when the value changes; the caller saves.
  void SetHistogramValueType(CDBCFQuantifierHistogramValueType* type);
  void SetStepCountType(CDBCFQuantifierStepCountType* type);
  void SetStepSizeType(CDBCFQuantifierStepSizeType* type);

  CDBCFQuantifierType* GetQuantifierType() const { return m_quantifierType; }
  CDBCFQuantifierHistogramValueType* GetHistogramValueType() const { return m_histogramValueType; }
  const std::string& GetFormula() const { return m_formula; }
  int32_t GetFromCol() const { return m_fromCol; }
  int32_t GetToCol() const { return m_toCol; }
  void SetRange(int32_t fromCol, int32_t toCol) {
    m_fromCol = fromCol;
    m_toCol = toCol;
  }
  CDBObjectList* GetCompareType() const { return m_compareType; }
  double GetValuePar() const { return m_valuePar; }
  void SetValuePar(double value) { m_valuePar = value; }
  CDBCFQuantifierValueType* GetValueType() const { return m_valueType; }
  CDBCFQuantifierStepCountType* GetStepCountType() const { return m_stepCountType; }
  bool GetStepsConsecutive() const { return m_stepsConsecutive; }
  double GetStepSize() const { return m_stepSize; }
  void SetStepSize(double size) { m_stepSize = size; }
  CDBCFQuantifierStepSizeType* GetStepSizeType() const { return m_stepSizeType; }
  CDBStoredPattern* GetStoredPattern() const { return m_storedPattern; }
  // Only for rows not yet added: the pattern's counter moves with Add.
  void SetStoredPattern(CDBStoredPattern* pattern) { m_storedPattern = pattern; }
  bool GetPatternNormalize() const { return m_patternNormalize; }
  bool GetPrimaryIM() const { return m_primaryIM; }
  void SetPrimaryIM(bool primary) { m_primaryIM = primary; }
  // The primary measure's normalisation on or off, with its bounds.
  void SetPrimaryIMNormalize(bool normalize, double valueMin, double valueMax) {
    m_primaryIMNormalize = normalize;
    m_primaryIMNormalizeMin = valueMin;
    m_primaryIMNormalizeMax = valueMax;
  }
  bool GetPrimaryIMNormalize() const { return m_primaryIMNormalize; }
  double GetPrimaryIMNormalizeMin() const { return m_primaryIMNormalizeMin; }
  double GetPrimaryIMNormalizeMax() const { return m_primaryIMNormalizeMax; }
  bool GetGenerationInfoFlag() const { return m_generationInfoFlag; }
  double GetGenerationInfoValueMin() const { return m_generationInfoValueMin; }
  double GetGenerationInfoValueMax() const { return m_generationInfoValueMax; }
  // The generation range in memory; the caller saves.
  void SetGenerationInfo(bool flag, double valueMin, double valueMax) {
    m_generationInfoFlag = flag;
    m_generationInfoValueMin = valueMin;
    m_generationInfoValueMax = valueMax;
  }
  const std::string& GetNotice() const { return m_notice; }

private:
  friend DBTableRow;

  template <class Type>
  void Relink(Type* CDBCFQuantifierSettings::*member, Type* value);

  CDBCFQuantifierType* m_quantifierType = nullptr;
  CDBCFQuantifierHistogramValueType* m_histogramValueType = nullptr;
  std::string m_formula;
  int32_t m_fromCol = 0;
  int32_t m_toCol = -100;
  CDBObjectList* m_compareType = nullptr;
  double m_valuePar = 5.0;
  CDBCFQuantifierValueType* m_valueType = nullptr;
  CDBCFQuantifierStepCountType* m_stepCountType = nullptr;
  bool m_stepsConsecutive = true;
  double m_stepSize = 1.0;
  CDBCFQuantifierStepSizeType* m_stepSizeType = nullptr;
  CDBStoredPattern* m_storedPattern = nullptr;
  bool m_patternNormalize = false;
  bool m_primaryIM = false;
  bool m_primaryIMNormalize = false;
  double m_primaryIMNormalizeMin = 0.0;
  double m_primaryIMNormalizeMax = 1.0;
  bool m_generationInfoFlag = false;
  double m_generationInfoValueMin = -1.0;
  double m_generationInfoValueMax = -1.0;
  std::string m_notice;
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
