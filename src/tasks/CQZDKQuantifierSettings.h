// One SDKL quantifier of a task (tdDKQuantifier) in the object model: a
// measure on a range of cells of the K x L tables of the first set, the
// second set or a difference of the two, and its threshold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/arrays/Borrowing.h"
#include "core/arrays/CExtObArray.h"
#include "counting/CDKCetnost.h"
#include "schema/tasks/CDBDKQuantifierSettings.h"
#include "tasks/QuantifierSettingsList.h"
#include "tasks/SDQuantifierValue.h"
#include "tasks/TaskQuantifierSettings.h"

namespace zelkor {

class COutputASCII;
class CQZTaskDK;

class CQZDKQuantifierSettings
    : public TaskQuantifierSettings<CQZDKQuantifierSettings, CQZTaskDK, CDBDKQuantifierSettings> {
public:
  // A new setting of the task with a new row (next free key, the defaults
  // of a new quantifier); Ord -1 places it after the last setting. Nothing
  // written before Add.
  CQZDKQuantifierSettings(CQZTaskDK* task, CDBDKQuantifierType* quantifierType, CDBSDQuantifierSourceType* sourceType,
                          CDBObjectList* compareType, CDBDKQuantifierValueType* valueType, int32_t ord);
  // Over a loaded row.
  CQZDKQuantifierSettings(CQZTaskDK* task, CDBDKQuantifierSettings* record);

  // The columns the value depends on, with the record count of the task's
  // data matrix.
  DKQuantifierParams GetParams() const;
  // The value on the pair of K x L tables.
  double ComputeValue(const CDKCetnost& pair) const;
  // "all", the percentages "%d:%d..%d:%d %" or the 1-based cells.
  std::string GetRangeText() const;
  // The survey row of the description report: the type's name, then source
  // type, range, comparison, threshold and value type.
  void WriteSurveyLine(COutputASCII& report) const;
  // "Range": GetRangeText, for the templates (the stored bounds -100 read
  // "to the last"); else the row.
  bool GetTagValue(std::string& text, std::string_view name) override;
};

// A task's SDKL quantifiers by Ord, then ID; owns them.
class CSortQZDKQuantifierSettingsOrderArray : public QuantifierSettingsOrderArray<CQZDKQuantifierSettings> {};

// A plain, borrowing list of settings.
class CQZDKQuantifierSettingsArray : public Borrowing<CExtObArray<CQZDKQuantifierSettings>> {};

extern template class TaskQuantifierSettings<CQZDKQuantifierSettings, CQZTaskDK, CDBDKQuantifierSettings>;

} // namespace zelkor
