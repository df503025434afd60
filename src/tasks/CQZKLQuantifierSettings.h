// One K x L quantifier of a K x L task (tdKLQuantifier) in the object
// model: the measure computed on the contingency table of a row and a
// column attribute, over which sub-table, and the threshold it must meet.
// The task lists it by Ord and owns it while it is listed.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "schema/tasks/CDBKLQuantifierSettings.h"
#include "counting/CKLCetnost.h"
#include "schema/system/CodeLists.h"
#include "tasks/KLQuantifierValue.h"
#include "tasks/QuantifierSettingsList.h"
#include "tasks/TaskQuantifierSettings.h"

namespace zelkor {

class COutputASCII;
class CDBObjectList;
class CQZAttribute;
class CQZTaskKL;

class CQZKLQuantifierSettings : public TaskQuantifierSettings<CQZKLQuantifierSettings, CQZTaskKL, CDBKLQuantifierSettings>,
                                  public StoredPatternHolder {
public:
  // A new setting, nothing written before Add: a new row (key = keyOffset +
  // the next free key) of the task with the defaults of a new quantifier.
  // Ord -1 places it after the task's last setting (1 for the first).
  CQZKLQuantifierSettings(CQZTaskKL* task, CDBKLQuantifierType* quantifierType, CDBObjectList* compareType,
                          CDBKLQuantifierValueType* valueType, int32_t keyOffset, int32_t ord);
  // Over a loaded row.
  CQZKLQuantifierSettings(CQZTaskKL* task, CDBKLQuantifierSettings* record);

  // The columns the value depends on, with the record count of the task's
  // data matrix.
  KLQuantifierParams GetParams() const;

  // The value on the table of the row and column attributes' categories.
  double ComputeValue(const CKLCetnost& table, const CQZAttribute* rowAttribute,
                      const CQZAttribute* colAttribute) const;
  // "all", "<r>:<c>..<r>:<c> %" for percentages, else the 1-based bounds.
  std::string GetRangeText() const;

  // The survey row of the description report: the type's name, then the
  // range, comparison, threshold and value type.
  void WriteSurveyLine(COutputASCII& report) const;


private:
  // The dimensions of a pattern of zeros: the categories of the first
  // literal of the row and of the column cedents, 10 without one.
  std::pair<int32_t, int32_t> FallbackPatternSize() const;

};

// A task's K x L quantifiers by Ord, then ID; owns them.
class CSortQZKLQuantifierSettingsOrderArray : public QuantifierSettingsOrderArray<CQZKLQuantifierSettings> {};

extern template class TaskQuantifierSettings<CQZKLQuantifierSettings, CQZTaskKL, CDBKLQuantifierSettings>;

} // namespace zelkor
