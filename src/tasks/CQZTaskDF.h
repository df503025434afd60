// An SD4ft task: the four-fold tables of an antecedent and a succedent compared between a first and a second set of rows, optionally inside a condition, judged by SD4ft quantifiers on the pair of
// tables. A new task gets the default definition (five bags, five partial
// cedents and two a-frequency quantifiers, one on each table).
#pragma once

#include <cstdint>

#include "schema/tasks/CDBTaskDF.h"
#include "tasks/CQZDFQuantifierSettings.h"
#include "tasks/SetDifferenceTask.h"

namespace zelkor {

struct DFTaskDefinition {
  using ProcedureRow = CDBTaskDF;
  using QuantifierList = CSortQZDFQuantifierSettingsOrderArray;
  using TypeTable = CDBDFQuantifierType;
  using SourceTable = CDBSDQuantifierSourceType;
  using ValueTypeTable = CDBDFQuantifierValueType;
  static constexpr TaskProcedure kProcedure = TaskProcedure::DF;
  static constexpr int32_t kSubType = 9;
  static constexpr const char* kArrayMap = "MtbExport.QZTaskDF.Array";
  static constexpr const char* kQuantifierCaption = "Survey of SD4ft-Quantifiers";
  static constexpr bool kPrintsDisjunction = true;
  static constexpr DefaultCedentSetting kDefaultCedents[] = {
      {DefaultSettingKind::Bag, 4},           {DefaultSettingKind::Bag, 2},
      {DefaultSettingKind::Bag, 3, 1},        {DefaultSettingKind::Bag, 5, 1},
      {DefaultSettingKind::Bag, 6},           {DefaultSettingKind::PartialCedent, 4},
      {DefaultSettingKind::PartialCedent, 2}, {DefaultSettingKind::PartialCedent, 3, 1},
      {DefaultSettingKind::PartialCedent, 5, 1}, {DefaultSettingKind::PartialCedent, 6},
  };
  static constexpr DefaultQuantifierSetting kDefaultQuantifiers[] = {{20, 1, 20.0}, {20, 2, 20.0}};
  static constexpr CedentSurveyLine kSurveys[] = {
      {2, "Survey of antecedent attributes"},
      {3, "Survey of succedent attributes"},
      {5, "Survey of first set attributes"},
      {6, "Survey of second set attributes"},
  };
};

class CQZTaskDF : public FourFoldPairTask<CQZTaskDF, DFTaskDefinition> {
public:
  using FourFoldPairTask::FourFoldPairTask;
};

} // namespace zelkor
