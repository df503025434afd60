// An SDKL task: the K x L tables of a row attribute against a column
// attribute compared between a first and a second set of rows, optionally
// inside a condition, judged by SDKL quantifiers. The K x L part has no
// taTaskKL row: its cedents and aggregate attribute come from the taTaskDK
// row. A new task gets the default definition (three bags, three partial
// cedents, the row and column cedents and a Sum of absolute differences).
#pragma once

#include <cstdint>

#include "schema/tasks/CDBTaskDK.h"
#include "tasks/CQZDKQuantifierSettings.h"
#include "tasks/CQZTaskKL.h"
#include "tasks/SetDifferenceTask.h"

namespace zelkor {

struct DKTaskDefinition : DerivedSetDefinition {
  using ProcedureRow = CDBTaskDK;
  using QuantifierList = CSortQZDKQuantifierSettingsOrderArray;
  using TypeTable = CDBDKQuantifierType;
  using ValueTypeTable = CDBDKQuantifierValueType;
  static constexpr TaskProcedure kProcedure = TaskProcedure::DK;
  static constexpr int32_t kSubType = 8;
  static constexpr const char* kArrayMap = "MtbExport.QZTaskDK.Array";
  static constexpr const char* kQuantifierCaption = "Survey of DK-Quantifiers";
  static constexpr DefaultCedentSetting kDefaultCedents[] = {
      {DefaultSettingKind::Bag, 4},           {DefaultSettingKind::Bag, 5, 1},
      {DefaultSettingKind::Bag, 6},           {DefaultSettingKind::PartialCedent, 4},
      {DefaultSettingKind::PartialCedent, 5, 1}, {DefaultSettingKind::PartialCedent, 6},
      {DefaultSettingKind::AttributeCedents},
  };
};

class CQZTaskDK : public DerivedSetTask<CQZTaskDK, CQZTaskKL, DKTaskDefinition> {
public:
  using DerivedSetTask::DerivedSetTask;

private:
  friend SetDifferenceTask<CQZTaskDK, CQZTaskKL, DKTaskDefinition>;

  // "Row attributes" and "Column attributes".
  [[nodiscard]] bool AddAttributeCedents();
  // The row cedents, then the column cedents of the procedure row.
  [[nodiscard]] bool LinkAttributeCedents();
  [[nodiscard]] bool RemoveAttributeCedents();
  [[nodiscard]] bool RenumberAttributeCedents();
  void WriteAttributeSurveys(COutputASCII& report);
};

} // namespace zelkor
