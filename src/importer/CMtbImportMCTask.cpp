// The MCluster task reader's own part: the clustering parameters, the
// attribute partial cedents with their literals, the target number of
// clusters and the thresholds; the frame and the condition are shared. The
// values go through the task's setters, which note what they change.
#include <cmath>
#include <memory>
#include <string>

#include "core/values/Numbers.h"
#include "importer/ImportTexts.h"
#include "importer/TaskModel.h"
#include "schema/system/BuiltInRows.h"
#include "tasks/CQZTaskMC.h"

namespace zelkor {
namespace {

constexpr std::string_view kUnknownAlgorithm = "(MCTask.050) MtbImport.MCTask.MCAlgorithmType - unknown name (%s)";
constexpr std::string_view kUnknownDistance = "(MCTask.051) MtbImport.MCTask.MCDistanceType - unknown name (%s)";
constexpr std::string_view kNoMCAttributes =
    "(MCAntecedent.001) MtbImport.MCTask - <MCAttributesSettings> tag not found (%s)";
// No call here fills this text or kNoMCAttributes: both reach ImportAttributeGroups through
// kMCGroupTexts, so their placeholders must keep the order in which that reader supplies the
// values.
constexpr std::string_view kNoMCAttribute =
    "(MCAntecedent.002) MtbImport.MCAntecedentD - attribute '%s' not found (%s, %d, %s)";
constexpr std::string_view kUnknownCenterType =
    "(MCAntecedent.003) MtbImport.MCAntecedentD - unknown MCCenter type '%s' (%s, %s, %s)";
constexpr std::string_view kWeightNotFinite =
    "(MCAntecedent.004) MtbImport.MCAntecedentD - weight '%s' is no finite number (%s, %s, %s)";
constexpr std::string_view kNoTargetSettings =
    "(MCTargetSettings.001) MtbImport.MCTask - <TargetSettings> tag not found (%s)";
constexpr std::string_view kUnreadableRatio =
    "(MCTask.062) MtbImport.MCTask.MCQuantifier - could not read IntraExtraDistanceRatioMax value (%s)";
constexpr std::string_view kClusterTaskNotSaved = "Error creating task '%s'";

// The tag names run from the outermost element to the innermost, then come the two error texts.
// The fields are filled by position, and swapping the last two would still compile.
constexpr AttributeGroupTexts kMCGroupTexts{"MCAttributesSettings", "MCAttributeGroupSetting", "MCAttributeSetting",
                                            kNoMCAttributes, kNoMCAttribute};

// RecordError runs only when Save fails, and its result becomes the answer, which stops the
// reading step that called.
bool SaveClusterTask(CQZTaskMC& task, ImportErrorList& errors) {
  return task.Save() || CMtbImport::RecordError(errors, kClusterTaskNotSaved, {task.GetName()});
}

// The algorithm and the distance must name their rows; the counts and the
// seed only where given.
bool ReadMCParameters(CQZTask& task, const CXMLUzel& extension, ImportErrorList& errors) {
  // The cast is unchecked. It holds because kMCTaskModel pairs this reader with
  // MakeTask<CQZTaskMC>, so another row must not reuse the function for a different task class.
  auto& cluster = static_cast<CQZTaskMC&>(task);
  CDBTaskMC& row = *cluster.GetProcedureRecord();
  const std::string algorithmText = extension.GetChildText("MCTaskParamMCAlgorithmType");
  CDBObjectList* algorithm = FindCodeRow<CDBMCAlgorithmType>(algorithmText);
  // A false here ends ImportTaskModel before its Save. The task is already added and handed out by
  // then, so it stays listed but is not marked valid.
  if (algorithm == nullptr)
    return CMtbImport::RecordError(errors, kUnknownAlgorithm, {algorithmText});
  row.SetAlgorithmType(algorithm);
  const std::string distanceText = extension.GetChildText("MCTaskParamMCDistanceType");
  CDBObjectList* distance = FindCodeRow<CDBMCDistanceType>(distanceText);
  if (distance == nullptr)
    return CMtbImport::RecordError(errors, kUnknownDistance, {distanceText});
  row.SetDistanceType(distance);
  // The optional is tested, not the number: a given "0" is set as 0, while an absent or empty
  // element leaves the task's present value alone.
  if (const auto n = GivenInteger(extension, "MCTaskParamIterationCountMax"))
    cluster.SetIterationCountMax(*n);
  if (const auto seed = GivenInteger(extension, "MCTaskParamRandSeedInit"))
    cluster.SetRandSeedInit(*seed);
  if (const auto n = GivenInteger(extension, "MCTaskParamClusterCountMax"))
    cluster.SetClusterCountMax(*n);
  // Nothing is saved here, because ImportTaskModel adds the common parameters next and then saves
  // the task once for both.
  return true;
}

// The thresholds, only when "InterestMeasureSetting" exists; an absent
// count reads as 0.
bool ReadClusterThresholds(CQZTaskMC& task, const TaskModelInput& input) {
  const CXMLUzel* setting = input.taskSetting.FindChild("InterestMeasureSetting");
  if (setting == nullptr)
    return true;
  task.SetFreqTotalMin(StringToLong(setting->GetChildText("FreqTotalMin")));
  task.SetFreqClusterMin(StringToLong(setting->GetChildText("FreqClusterMin")));
  const std::string ratioText = setting->GetChildText("IntraExtraDistanceRatioMax");
  double ratio = 0;
  // NaN needs its own test because it can read as a number, yet compares false with any limit. An
  // infinity passes, unlike in a literal's Weight. On refusal both frequencies are already set on
  // the task but not saved by this function.
  if (!StringToDouble(ratioText, ratio) || std::isnan(ratio))
    return CMtbImport::RecordError(input.errors, kUnreadableRatio, {ratioText});
  task.SetIntraExtraDistanceRatioMax(ratio);
  // The frame's own Save comes before the steps, so values set during a step need a save of their
  // own.
  return SaveClusterTask(task, input.errors);
}

// The steps run left to right and stop at the first failure, which keeps ImportTaskModel from
// reaching SetValid(true). Whatever earlier steps added or saved is not undone here.
bool ReadMCSteps(CQZTask& task, const TaskModelInput& input) {
  auto& cluster = static_cast<CQZTaskMC&>(task);
  return input.import.ImportMCAttributes(cluster, input.taskSetting, input.errors) &&
         input.import.ImportMCTargetSettings(cluster, input.taskSetting, input.errors) &&
         ReadClusterThresholds(cluster, input) && ImportTaskCedentBags(task, input);
}

} // namespace

// The third text fills the frame's messages, as in "(MCTask.010) MtbImport.MCTask - no MCTask
// found". The parameter reader runs only when TaskSetting has the "Zelkor" Extension, so without
// one no algorithm or distance is demanded; the steps do not depend on it.
const TaskModel kMCTaskModel{"PMML/guha:MClusterModel", "ImportMCTask",    "MCTask",
                             &MakeTask<CQZTaskMC>,      &ReadMCParameters, &ReadMCSteps};

bool CMtbImport::ImportMCAttributes(CQZTaskMC& task, const CXMLUzel& taskSetting, ImportErrorList& errors) {
  // The return type is spelled out because the nullptr and unique_ptr returns would not deduce to
  // one type. The caller receives ownership of the literal, and an early return frees it. The
  // unnamed strings are there for the shared reader's call.
  const auto makeLiteral = [&task, &errors](CQZMCCedentSettings& cedent, CQZAttribute& attribute,
                                            const CXMLUzel& setting, const std::string&,
                                            const std::string&) -> std::unique_ptr<CQZMCLiteralSettings> {
    auto literal = std::make_unique<CQZMCLiteralSettings>(&cedent, &attribute, -1);
    const std::string centerText = setting.GetChildText("MCCenterType");
    CDBObjectList* centerType = FindCodeRow<CDBMCCenterType>(centerText);
    if (centerType == nullptr) {
      (void)RecordError(errors, kUnknownCenterType,
                        {centerText, task.GetName(), cedent.GetCedentRecord()->GetName(), attribute.GetName()});
      return nullptr; // the literal is dropped unadded
    }
    // The downcast holds because the row was looked up as a CDBMCCenterType.
    literal->GetLiteralRecord()->SetCenterType(static_cast<CDBMCCenterType*>(centerType));
    if (const auto on = GivenFlag(setting, "CategoryFractionFlag"))
      literal->SetCategoryFraction(*on);
    // A weight that is not a number is passed over without a word; one
    // that reads as an infinity or NaN is refused: no distance can use it.
    const std::string weightText = setting.GetChildText("Weight");
    // This 0 is just a starting value. SetWeight is reached only after a successful read, so an
    // empty Weight leaves the literal's own weight in place instead of making it 0.
    double weight = 0;
    if (!weightText.empty() && StringToDouble(weightText, weight)) {
      if (!std::isfinite(weight)) {
        (void)RecordError(errors, kWeightNotFinite,
                          {weightText, task.GetName(), cedent.GetCedentRecord()->GetName(), attribute.GetName()});
        return nullptr; // the task is not imported
      }
      literal->SetWeight(weight);
    }
    return literal;
  };
  // The template argument picks the class of partial cedent to build, and makeLiteral supplies the
  // part that differs for this procedure. The lambda holds references to task and errors, so it
  // must not outlive this call.
  return ImportAttributeGroups<CQZMCCedentSettings>(task, task.GetCedentSettingsArray(),
                                                    static_cast<int32_t>(CedentType::MCAttribute), kMCGroupTexts,
                                                    taskSetting, errors, makeLiteral);
}

bool CMtbImport::ImportMCTargetSettings(CQZTaskMC& task, const CXMLUzel& taskSetting, ImportErrorList& errors) {
  const CXMLUzel* target = taskSetting.FindChild("TargetSettings");
  // The element itself is required, unlike InterestMeasureSetting, but each bound within it is
  // optional: with TargetClusterMin "3" and no TargetClusterMax, the minimum becomes 3 and the
  // maximum keeps its value.
  if (target == nullptr)
    return RecordError(errors, kNoTargetSettings, {task.GetName()});
  if (const auto n = GivenInteger(*target, "TargetClusterMin"))
    task.SetTargetClusterMin(*n);
  if (const auto n = GivenInteger(*target, "TargetClusterMax"))
    task.SetTargetClusterMax(*n);
  // The save happens even when neither bound was given, so a failure to write the task can surface
  // here too.
  return SaveClusterTask(task, errors);
}

} // namespace zelkor
