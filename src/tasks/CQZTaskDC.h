// An SDCF task: the histograms of the attributes of its CF cedent compared
// between a first and a second set of rows, optionally inside a condition,
// judged by SDCF quantifiers. The CF part has no taTaskCF row: its cedents
// and aggregate attribute come from the taTaskDC row. A new task gets the
// default definition (the condition, the cedent "Attributes", the two sets
// and a Sum of absolute differences).
#pragma once

#include <cstdint>

#include "schema/tasks/CDBTaskDC.h"
#include "tasks/CQZDCQuantifierSettings.h"
#include "tasks/CQZTaskCF.h"
#include "tasks/SetDifferenceTask.h"

namespace zelkor {

struct DCTaskDefinition : DerivedSetDefinition {
  using ProcedureRow = CDBTaskDC;
  using QuantifierList = CSortQZDCQuantifierSettingsOrderArray;
  using TypeTable = CDBDCQuantifierType;
  using ValueTypeTable = CDBDCQuantifierValueType;
  static constexpr TaskProcedure kProcedure = TaskProcedure::DC;
  static constexpr int32_t kSubType = 10;
  static constexpr const char* kArrayMap = "MtbExport.QZTaskDC.Array";
  static constexpr const char* kQuantifierCaption = "Survey of SDCF-Quantifiers";
  // The condition's bag and partial cedent come with the CF cedent.
  static constexpr DefaultCedentSetting kDefaultCedents[] = {
      {DefaultSettingKind::AttributeCedents},
      {DefaultSettingKind::PartialCedent, 5, 1},
      {DefaultSettingKind::PartialCedent, 6},
  };
};

class CQZTaskDC : public DerivedSetTask<CQZTaskDC, CQZTaskCF, DCTaskDefinition> {
public:
  using DerivedSetTask::DerivedSetTask;

private:
  friend SetDifferenceTask<CQZTaskDC, CQZTaskCF, DCTaskDefinition>;

  // The condition's bag and partial cedent, then the cedent "Attributes".
  [[nodiscard]] bool AddAttributeCedents();
  // The cedents of the procedure row.
  [[nodiscard]] bool LinkAttributeCedents();
  [[nodiscard]] bool RemoveAttributeCedents();
  [[nodiscard]] bool RenumberAttributeCedents();
  void WriteAttributeSurveys(COutputASCII& report);
};

} // namespace zelkor
