// An Ac4ft task: action rules, an antecedent and a succedent each with a variable part whose categories change from a state before to a state after an action, judged by Ac4ft quantifiers on the pair of
// tables. A new task gets the default definition (five bags, five partial
// cedents and two a-frequency quantifiers, one on each table).
#pragma once

#include <cstdint>

#include "schema/tasks/CDBTaskAF.h"
#include "tasks/CQZAFQuantifierSettings.h"
#include "tasks/SetDifferenceTask.h"

namespace zelkor {

struct AFTaskDefinition {
  using ProcedureRow = CDBTaskAF;
  using QuantifierList = CSortQZAFQuantifierSettingsOrderArray;
  using TypeTable = CDBAFQuantifierType;
  using SourceTable = CDBACQuantifierSourceType;
  using ValueTypeTable = CDBAFQuantifierValueType;
  static constexpr TaskProcedure kProcedure = TaskProcedure::AF;
  static constexpr int32_t kSubType = 11;
  static constexpr const char* kArrayMap = "MtbExport.QZTaskAF.Array";
  static constexpr const char* kQuantifierCaption = "Survey of Action4ft-Quantifiers";
  static constexpr bool kPrintsDisjunction = true;
  static constexpr DefaultCedentSetting kDefaultCedents[] = {
      {DefaultSettingKind::Bag, 4},           {DefaultSettingKind::Bag, 2},
      {DefaultSettingKind::Bag, 3},           {DefaultSettingKind::Bag, 7},
      {DefaultSettingKind::Bag, 8},           {DefaultSettingKind::PartialCedent, 4},
      {DefaultSettingKind::PartialCedent, 2}, {DefaultSettingKind::PartialCedent, 3},
      {DefaultSettingKind::PartialCedent, 7}, {DefaultSettingKind::PartialCedent, 8},
  };
  static constexpr DefaultQuantifierSetting kDefaultQuantifiers[] = {{20, 1, 20.0}, {20, 2, 20.0}};
  static constexpr CedentSurveyLine kSurveys[] = {
      {2, "Survey of antecedent attributes"},
      {7, "Survey of variable antecedent attributes"},
      {3, "Survey of succedent attributes"},
      {8, "Survey of variable sukcedent attributes"},
  };
};

class CQZTaskAF : public FourFoldPairTask<CQZTaskAF, AFTaskDefinition> {
public:
  using FourFoldPairTask::FourFoldPairTask;
};

} // namespace zelkor
