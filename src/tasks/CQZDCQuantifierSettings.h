// One SDCF quantifier of a task (tdDCQuantifier) in the object model: a
// measure on a range of categories of the histograms of the first set, the
// second set or a difference of the two, and its threshold; the step
// quantifiers add how steps are sized and counted.
#pragma once

#include <cstdint>
#include <string>

#include "core/arrays/Borrowing.h"
#include "core/arrays/CExtObArray.h"
#include "counting/CDCCetnost.h"
#include "schema/tasks/CDBDCQuantifierSettings.h"
#include "tasks/QuantifierSettingsList.h"
#include "tasks/SDQuantifierValue.h"
#include "tasks/TaskQuantifierSettings.h"

namespace zelkor {

class COutputASCII;
class CQZAttribute;
class CQZTaskDC;

class CQZDCQuantifierSettings
    : public TaskQuantifierSettings<CQZDCQuantifierSettings, CQZTaskDC, CDBDCQuantifierSettings> {
public:
  // A new setting of the task with a new row (next free key, the defaults
  // of a new quantifier); Ord -1 places it after the last setting. Nothing
  // written before Add.
  CQZDCQuantifierSettings(CQZTaskDC* task, CDBDCQuantifierType* quantifierType, CDBSDQuantifierSourceType* sourceType,
                          CDBObjectList* compareType, CDBDCQuantifierValueType* valueType, int32_t ord);
  // Over a loaded row.
  CQZDCQuantifierSettings(CQZTaskDC* task, CDBDCQuantifierSettings* record);

  // The columns the value depends on, with the record count of the task's
  // data matrix.
  DCQuantifierParams GetParams() const;
  // The value on the pair of histograms of the attribute, which gives the
  // categories' cardinal values and count (null: none).
  double ComputeValue(const CDCCetnost& pair, const CQZAttribute* attribute) const;
  // "all", the percentages "%d..%d %" or the 1-based categories.
  std::string GetRangeText() const;
  // The survey row of the description report: the type's name, then source
  // type, range, comparison, threshold and value type.
  void WriteSurveyLine(COutputASCII& report) const;
};

// A task's SDCF quantifiers by Ord, then ID; owns them.
class CSortQZDCQuantifierSettingsOrderArray : public QuantifierSettingsOrderArray<CQZDCQuantifierSettings> {};

// A plain, borrowing list of settings.
class CQZDCQuantifierSettingsArray : public Borrowing<CExtObArray<CQZDCQuantifierSettings>> {};

extern template class TaskQuantifierSettings<CQZDCQuantifierSettings, CQZTaskDC, CDBDCQuantifierSettings>;

} // namespace zelkor
