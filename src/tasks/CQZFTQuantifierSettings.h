// One 4ft quantifier of a task of the 4ft family (tdFTQuantifier) in the
// object model: its type, compare and value type, threshold and parameters,
// and the reference histogram of the frequency-difference types. The task
// lists it by Ord and owns it while it is listed. The value on a four-fold
// table is computed here for every template and report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/arrays/Borrowing.h"
#include "core/arrays/CExtObArray.h"
#include "counting/CFTCetnost.h"
#include "schema/tasks/CDBFTQuantifierSettings.h"
#include "tasks/FTQuantifierValue.h"
#include "tasks/QuantifierSettingsList.h"
#include "tasks/TaskQuantifierSettings.h"

namespace zelkor {

class COutputASCII;
class CDBObjectList;
class CKartaVlastnosti;
class CQZAttribute;
class CQZTaskFT;

class CQZFTQuantifierSettings : public TaskQuantifierSettings<CQZFTQuantifierSettings, CQZTaskFT, CDBFTQuantifierSettings>,
                                  public StoredPatternHolder {
public:
  // A new setting, nothing written before Add: a new row (key = keyOffset +
  // the next free key) of the task with the defaults of a new quantifier.
  // Ord -1 places it after the task's last setting (1 for the first).
  CQZFTQuantifierSettings(CQZTaskFT* task, CDBObjectList* quantifierType, CDBObjectList* compareType,
                          CDBObjectList* valueType, int32_t keyOffset, int32_t ord);
  // Over a loaded row.
  CQZFTQuantifierSettings(CQZTaskFT* task, CDBFTQuantifierSettings* record);

  // The columns the value depends on, with the record count of the task's
  // data matrix.
  FTQuantifierParams GetParams() const;

  // The quantifier's value on the table. The category index, attribute and
  // condition card matter for the frequency-difference types only.
  double ComputeValue(const CFTCetnost& table, int32_t categoryIndex, const CQZAttribute* attribute,
                      const CKartaVlastnosti* condition) const;
  int32_t GetMinBase() const;
  void SetDefaultParams();
  // BASE-style thresholds relative to all rows or absolute.
  void SetRelative(bool relative);
  // An imported threshold and second parameter in the columns the type reads.
  void SetThresholds(double threshold, double second);
  // The parameter text of the type for this setting.
  std::string GetText() const;

  // The survey row of the 4ft description report: the type's name and the
  // parameter text.
  void WriteSurveyLine(COutputASCII& report) const;

  // "Extended", "Threshold" and "SignificanceLevel", else the row.
  bool GetTagValue(std::string& text, std::string_view name) override;

private:
  // Which of the five parameter positions the type uses for this setting.
  bool UsesParam(size_t position) const;
  std::string ThresholdText() const;
  std::string SignificanceLevelText() const;

};

// A task's 4ft quantifiers by Ord, then ID; owns them.
class CSortQZFTQuantifierSettingsOrderArray : public QuantifierSettingsOrderArray<CQZFTQuantifierSettings> {};

// A plain, borrowing list of settings.
class CQZFTQuantifierSettingsArray : public Borrowing<CExtObArray<CQZFTQuantifierSettings>> {
public:
  // The largest least a-frequency of the items, 0 for none.
  int32_t GetMinBase() const;
  // The settings of the source whose type is the given row (every setting
  // for null), in source order; true when any.
  bool CollectByType(const CSortQZFTQuantifierSettingsOrderArray& source, const CDBObjectList* quantifierType);
};

// The largest least a-frequency of a task's settings, 0 for none.
int32_t GetMinBase(const CSortQZFTQuantifierSettingsOrderArray& settings);

extern template class TaskQuantifierSettings<CQZFTQuantifierSettings, CQZTaskFT, CDBFTQuantifierSettings>;

} // namespace zelkor
