// The 4ft task reader's own part: the 4ft parameters of the task Extension
// and the 4ft quantifiers; the frame and the cedents are shared.
#include <cmath>
#include <memory>

#include "core/values/Numbers.h"
#include "core/texts/Texts.h"
#include "importer/ImportTexts.h"
#include "importer/TaskModel.h"
#include "model/ObjectOwnership.h"
#include "schema/system/CDBFTQuantifierType.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskFT.h"
#include "tasks/CQZTask4ft.h"

namespace zelkor {
namespace {

// Turns the parameters and interest measures of the import file into settings of a 4ft task.
// kFTTaskModel hands the shared frame ReadFTParameters, which changes the task's rows without
// saving them, and ReadFTSteps, which imports the quantifiers and then the cedents.
// ReadFTThreshold resolves every code and number of one measure before it makes the quantifier, so
// a faulty measure adds no object.
constexpr std::string_view kUnknownQuantifier =
    "(4ftTask.050) MtbImport.4ftTask.FTQuantifier - unknown quantifier name (%s)";
constexpr std::string_view kNoThreshold =
    "(4ftTask.060) MtbImport.4ftTask.FTQuantifier - no threshold value specified (%s)";
constexpr std::string_view kUnreadableThreshold =
    "(4ftTask.060) MtbImport.4ftTask.FTQuantifier - could not read the quantifier threshold value (%s, %s)";
constexpr std::string_view kUnknownCompareType =
    "(4ftTask.070) MtbImport.4ftTask.FTQuantifier - unknown quantifiers value compare type (%s, %s)";

// "Confidence" names the quantifier that computes a/(a+b).
constexpr std::string_view kConfidence = "Confidence";
constexpr int32_t kPImplicationType = 1;

// The Yes/No parameters of the Extension and the column each sets.
struct FTFlag {
  std::string_view element;
  // The flags are spread over two rows, so each setter receives both the general task row and the
  // 4ft row and uses the one that holds its column.
  void (*set)(CDBTask& task, CDBTaskFT& row, bool value);
};
void SetPrimeCheckMinLen(CDBTask& task, CDBTaskFT&, bool value) {
  // The switches are read and written as one value. They are fetched first and only one is
  // changed, because writing a fresh set would reset the others.
  CDBTask::ExtensionSwitches switches = task.GetExtensionSwitches();
  switches.primeCheckMinLen = value;
  task.SetExtensionSwitches(switches);
}
void SetPrimeCheck(CDBTask& task, CDBTaskFT&, bool value) {
  CDBTask::ExtensionSwitches switches = task.GetExtensionSwitches();
  switches.primeCheck = value;
  task.SetExtensionSwitches(switches);
}
// SetProlong100 takes both of its values at once, so each of the first two entries passes the
// other's present value along. With A off and S on, a "Yes" for A calls it with true, true and S
// is kept.
constexpr FTFlag kFTFlags[] = {
    {"FTTaskParamProlong100AFlag",
     [](CDBTask&, CDBTaskFT& row, bool value) { row.SetProlong100(value, row.GetProlong100S()); }},
    {"FTTaskParamProlong100SFlag",
     [](CDBTask&, CDBTaskFT& row, bool value) { row.SetProlong100(row.GetProlong100A(), value); }},
    {"FTTaskParamPrimeCheckMinLen", &SetPrimeCheckMinLen},
    {"FTTaskParamPrimeCheck", &SetPrimeCheck},
    {"FTTaskParamIncludeSymetricFlag", [](CDBTask&, CDBTaskFT& row, bool value) { row.SetIncludeSymetric(value); }},
};

bool ReadFTParameters(CQZTask& task, const CXMLUzel& extension, ImportErrorList&) {
  CDBTaskFT& row = *static_cast<CQZTaskFT&>(task).GetProcedureRecord();
  // A text that matches no row is not an error here; the task keeps the missings type it has.
  if (CDBObjectList* missingsType = FindCodeRow<CDBMissingsType>(extension.GetChildText("FTMissingsType")))
    row.SetMissingsType(missingsType);
  // An empty element leaves its column alone, so "No" has to be written out to switch a flag off.
  for (const FTFlag& flag : kFTFlags) {
    const std::string text = extension.GetChildText(flag.element);
    if (!text.empty())
      flag.set(*task.GetTaskRecord(), row, ParseYesNo(text));
  }
  return true;
}

CDBObjectList* FindFTQuantifierType(const std::string& name) {
  // The alias is tested before the code table, without regard to case, so "confidence" leads to
  // the same row as "Confidence". Other names must match a row, or the caller records an unknown
  // quantifier.
  if (EqualsNoCase(name, kConfidence))
    return FindDBFTQuantifierType(kPImplicationType, GetGlobalMetabaseTables());
  return FindCodeRow<CDBFTQuantifierType>(name);
}

// The "type" of "Threshold", else "ThresholdType"; "Abs" for a text no row
// has.
CDBObjectList* FindFTValueType(const CXMLUzel& threshold, const CXMLUzel& value) {
  std::string text = value.GetAtribut("type");
  if (text.empty())
    text = threshold.GetChildText("ThresholdType");
  CDBObjectList* valueType = FindCodeRow<CDBFTQuantifierValueType>(text);
  return valueType != nullptr ? valueType : FindDBFTQuantifierValueType(kFTValueAbs);
}

bool ReadFTThreshold(CQZTaskFT& task, const CXMLUzel& threshold, const TaskModelInput& input) {
  const auto fail = [&input](std::string_view format, std::initializer_list<std::string_view> values) {
    return CMtbImport::RecordError(input.errors, format, values);
  };
  const std::string measure = threshold.GetChildText("InterestMeasure");
  CDBObjectList* quantifierType = FindFTQuantifierType(measure);
  if (quantifierType == nullptr)
    return fail(kUnknownQuantifier, {measure});
  const CXMLUzel* value = threshold.FindChild("Threshold");
  if (value == nullptr)
    return fail(kNoThreshold, {measure});
  double thresholdValue = 0;
  // NaN is no threshold: every comparison with it would fail.
  if (!StringToDouble(value->GetRawText(), thresholdValue) || std::isnan(thresholdValue))
    return fail(kUnreadableThreshold, {measure, value->GetRawText()});
  CDBObjectList* valueType = FindFTValueType(threshold, *value);
  // The significance level is optional: absent, unreadable or NaN, it becomes 0 and the measure is
  // still imported, whereas a faulty threshold value ends the reading.
  double significance = 0;
  if (!StringToDouble(threshold.GetChildText("SignificanceLevel"), significance) || std::isnan(significance))
    significance = 0;
  const std::string compareText = threshold.GetChildText("CompareType");
  CDBObjectList* compareType = FindCodeRow<CDBCompareType>(compareText);
  if (compareType == nullptr)
    return fail(kUnknownCompareType, {measure, compareText});
  auto made = std::make_unique<CQZFTQuantifierSettings>(&task, quantifierType, compareType, valueType, 0,
                                                        ThresholdOrder(threshold));
  // Ownership passes on here, so the work below must use the returned pointer; null means that the
  // insert failed.
  CQZFTQuantifierSettings* settings = AddAndHandOver(std::move(made));
  if (settings == nullptr)
    return fail(kQuantifierNotCreated, {task.GetName()});
  // The constructor does not take these two numbers. They are set after the insert, and without
  // the save that follows they would not reach the stored quantifier.
  settings->SetThresholds(thresholdValue, significance);
  return settings->Save() || fail(kQuantifierNotCreated, {task.GetName()});
}

bool ReadFTSteps(CQZTask& task, const TaskModelInput& input) {
  // A quantifier that fails ends the reading, and the cedents are then not imported.
  return ImportTaskQuantifiers(static_cast<CQZTaskFT&>(task), input, &ReadFTThreshold) &&
         ImportTaskCedentBags(task, input);
}

} // namespace

// The frame finds the model element by this path and creates the task as CQZTask4ft, on which the
// casts to CQZTaskFT above rely.
const TaskModel kFTTaskModel{"PMML/guha:AssociationModel", "ImportFTTask",    "4ftTask",
                             &MakeTask<CQZTask4ft>,        &ReadFTParameters, &ReadFTSteps};

} // namespace zelkor
