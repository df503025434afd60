// One CF quantifier of a CF task (tdCFQuantifier) in the object model: the
// measure computed on the histogram of an attribute, over which
// categories, and the threshold it must meet. The task lists it by Ord and
// owns it while it is listed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "counting/CCFCetnost.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBCFQuantifierSettings.h"
#include "tasks/CFQuantifierValue.h"
#include "tasks/QuantifierSettingsList.h"
#include "tasks/TaskQuantifierSettings.h"

namespace zelkor {

class COutputASCII;
class CDBObjectList;
class CQZAttribute;
class CQZTaskCF;

class CQZCFQuantifierSettings : public TaskQuantifierSettings<CQZCFQuantifierSettings, CQZTaskCF, CDBCFQuantifierSettings>,
                                  public StoredPatternHolder {
public:
  // A new setting, nothing written before Add: a new row (key = keyOffset +
  // the next free key) of the task with the defaults of a new quantifier.
  // Ord -1 places it after the task's last setting (1 for the first).
  CQZCFQuantifierSettings(CQZTaskCF* task, CDBCFQuantifierType* quantifierType, CDBObjectList* compareType,
                          CDBCFQuantifierValueType* valueType, int32_t keyOffset, int32_t ord);
  // Over a loaded row.
  CQZCFQuantifierSettings(CQZTaskCF* task, CDBCFQuantifierSettings* record);

  // The columns the value depends on, with the record count of the task's
  // data matrix.
  CFQuantifierParams GetParams() const;

  // The value on the histogram of the attribute's categories.
  double ComputeValue(const CCFCetnost& histogram, const CQZAttribute* attribute) const;
  // "all", "<from>..<to> %" for percentages, else the 1-based categories.
  std::string GetRangeText() const;
  // The step count type's name for the step types, else the value type's.
  std::string GetThresholdUnitName() const;
  // Each changes the column when the row differs, noting the change.
  void SetHistogramValueType(CDBCFQuantifierHistogramValueType* type);
  void SetStepCountType(CDBCFQuantifierStepCountType* type);
  void SetStepSizeType(CDBCFQuantifierStepSizeType* type);

  // The survey row of the description report: the type's name, then the
  // range, comparison, threshold and its unit.
  void WriteSurveyLine(COutputASCII& report) const;

  // "CFQuantifierStep": "A" for the step types, "N" otherwise; else the row.
  bool GetTagValue(std::string& text, std::string_view name) override;

private:
  // The count of zeros a pattern falls back to: the categories of the
  // task's first literal, 10 without one.
  int32_t FallbackPatternSize() const;
  template <class Type, class Set>
  void ChangeCodeRow(Type* current, Type* type, Set set, std::string_view change);

};

// A task's CF quantifiers by Ord, then ID; owns them.
class CSortQZCFQuantifierSettingsOrderArray : public QuantifierSettingsOrderArray<CQZCFQuantifierSettings> {};

extern template class TaskQuantifierSettings<CQZCFQuantifierSettings, CQZTaskCF, CDBCFQuantifierSettings>;

} // namespace zelkor
