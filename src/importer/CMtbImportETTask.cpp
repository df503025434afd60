// The ETree task reader's own part: the tree parameters, the attribute
// partial cedents with their binarized literals, the class literal and the
// tree thresholds; the frame and the condition are shared. The parameters
// and thresholds go straight into the procedure row, saved with the task.
#include <cmath>
#include <memory>
#include <string>

#include "core/values/Numbers.h"
#include "importer/ImportTexts.h"
#include "importer/TaskModel.h"
#include "model/description/CQZCategory.h"
#include "schema/system/BuiltInRows.h"
#include "tasks/CQZTaskET.h"

namespace zelkor {
namespace {

// Fills an ETree task from its settings in the import file. kETTaskModel hands the shared frame
// the functions to call: ReadETParameters puts values into the procedure row without saving, and
// ReadETSteps reads the attribute groups, the class literal, the thresholds and the shared
// cedents, stopping at the first failure. ReadTreeThresholds works on that same procedure row and
// saves the task once all its values have been read.
constexpr std::string_view kNoETAttributes =
    "(ETAntecedent.001) MtbImport.ETTask - <ETAttributesSettings> tag not found (%s)";
constexpr std::string_view kNoETAttribute =
    "(ETAntecedent.002) MtbImport.ETAntecedentD - attribute '%s' not found (%s, %d, %s)";
constexpr std::string_view kUnknownBinarizeType =
    "(ETAntecedent.002) MtbImport.ETAntecedentD - unknown binarize type name (%s, %d, %s)";
constexpr std::string_view kNoClassSettings =
    "(ETClass.001) MtbImport.ETTask - <ClassAttributeSettings> tag not found (%s)";
constexpr std::string_view kNoClassAttribute =
    "(ETClass.002) MtbImport.ETClassD - attribute '%s' not found (%s, %s, %d, %s)";
constexpr std::string_view kNoClassCategory =
    "(ETClass.003) MtbImport.ETClassD - category '%s' not found in '%s' for coefficient type of 'One category' "
    "(%s, %s, %d, %s)";
constexpr std::string_view kUnreadableNodePurity =
    "(ETTask.050) MtbImport.ETTask.ETQuantifier - could not read NodePurityMin value (%s)";
constexpr std::string_view kUnreadableTreeQuality =
    "(ETTask.070) MtbImport.ETTask.ETQuantifier - could not read TreeQualityMin value (%s)";
constexpr std::string_view kUnreadableAlpha =
    "(ETTask.080) MtbImport.ETTask.ETQuantifier - could not read SplitSignificanceAlpha value (%s)";
constexpr std::string_view kTreeTaskNotSaved = "Error creating task '%s'";

// The row taken for an attribute setting that gives no BinarizeType.
constexpr int32_t kETBinarizeTypeNone = 1;

// The element names tell the shared group reader what to look for, and the two texts are the
// errors it records for this kind of task.
constexpr AttributeGroupTexts kETGroupTexts{"ETAttributesSettings", "ETPartialGroupSettings", "ETAttributeSetting",
                                            kNoETAttributes, kNoETAttribute};

// The cast is not checked, so the task must really be a CQZTaskET; kETTaskModel sees to that by
// making it with MakeTask<CQZTaskET>.
CDBTaskET& TreeRow(CQZTask& task) { return *static_cast<CQZTaskET&>(task).GetProcedureRecord(); }

// The five tree parameters, each only where its text is given.
bool ReadETParameters(CQZTask& task, const CXMLUzel& extension, ImportErrorList&) {
  CDBTaskET& row = TreeRow(task);
  // The test is whether a value was given, not whether it differs from zero: a given 0 is set,
  // while an absent element leaves the row's present value. The same holds for the flags below,
  // where a given "No" is set too.
  if (const auto n = GivenInteger(extension, "ETTaskParamSplitAttributesMax"))
    row.SetSplitAttributesMax(*n);
  if (const auto n = GivenInteger(extension, "ETTaskParamTreeDepthMax"))
    row.SetTreeDepthMax(*n);
  if (const auto n = GivenInteger(extension, "ETTaskParamTreeCountMax"))
    row.SetTreeCountMax(*n);
  if (const auto on = GivenFlag(extension, "ETTaskParamFullDepthTreesOnly"))
    row.SetFullDepthTreesOnly(*on);
  if (const auto on = GivenFlag(extension, "ETTaskParamStoreDecisionTrees"))
    row.SetStoreDecisionTrees(*on);
  // Nothing above can fail; the result and the unused error list are there because the task model
  // calls its parameter readers with this signature.
  return true;
}

// A real number of the thresholds: an absent or empty child reads as 0.
bool ReadTreeReal(const CXMLUzel& setting, std::string_view child, std::string_view unreadable, ImportErrorList& errors,
                  double& value) {
  const std::string text = setting.GetChildText(child);
  // NaN converts without error but is refused, since every comparison with it is false and it
  // could not serve as a lower limit. The order matters: the value is examined only after a
  // successful conversion.
  return (StringToDouble(text, value) && !std::isnan(value)) || CMtbImport::RecordError(errors, unreadable, {text});
}

// The tree thresholds, only when "InterestMeasureSetting" exists.
bool ReadTreeThresholds(CQZTaskET& task, const TaskModelInput& input) {
  const CXMLUzel* setting = input.taskSetting.FindChild("InterestMeasureSetting");
  if (setting == nullptr)
    return true;
  CDBTaskET& row = *task.GetProcedureRecord();
  double purity = 0;
  double quality = 0;
  double alpha = 0;
  // Each value enters the row as soon as it is read, so an unreadable later one leaves the row
  // partly set. The method then returns before its save and does not store that state itself.
  if (!ReadTreeReal(*setting, "NodePurityMin", kUnreadableNodePurity, input.errors, purity))
    return false;
  row.SetNodePurityMin(purity);
  // Set whenever the setting exists and without an error path of its own, in contrast to the real
  // numbers around it; PerformChiSqTest below changes only when it is given.
  row.SetNodeFreqMin(StringToLong(setting->GetChildText("NodeFreqMin")));
  if (!ReadTreeReal(*setting, "TreeQualityMin", kUnreadableTreeQuality, input.errors, quality))
    return false;
  row.SetTreeQualityMin(quality);
  if (const auto on = GivenFlag(*setting, "PerformChiSqTest"))
    row.SetPerformChiSqTest(*on);
  if (!ReadTreeReal(*setting, "SplitSignificanceAlpha", kUnreadableAlpha, input.errors, alpha))
    return false;
  row.SetSplitSignificanceAlpha(alpha);
  return task.Save() || CMtbImport::RecordError(input.errors, kTreeTaskNotSaved, {task.GetName()});
}

bool ReadETSteps(CQZTask& task, const TaskModelInput& input) {
  auto& tree = static_cast<CQZTaskET&>(task);
  // The thresholds follow the attributes and the class so that a fault in either ends the reading
  // before ReadTreeThresholds saves the task.
  return input.import.ImportETAttributes(tree, input.taskSetting, input.errors) &&
         input.import.ImportETClass(tree, input.taskSetting, input.errors) && ReadTreeThresholds(tree, input) &&
         ImportTaskCedentBags(task, input);
}

} // namespace

// The helpers above are reached through these pointers, so a change to the signature of
// ReadETParameters or ReadETSteps has to fit TaskModel and the other task readers too.
const TaskModel kETTaskModel{"PMML/guha:ETreeModel", "ImportETTask",    "ETTask",
                             &MakeTask<CQZTaskET>,   &ReadETParameters, &ReadETSteps};

bool CMtbImport::ImportETAttributes(CQZTaskET& task, const CXMLUzel& taskSetting, ImportErrorList& errors) {
  // ImportAttributeGroups walks the groups and resolves the attributes; this lambda only makes the
  // literal for one setting and gives up its ownership. Null tells the walk that the error has
  // already been recorded.
  const auto makeLiteral = [&errors](CQZETCedentSettings& cedent, CQZAttribute& attribute, const CXMLUzel& setting,
                                     const std::string& cedentID,
                                     const std::string& id) -> std::unique_ptr<CQZETLiteralSettings> {
    const std::string binarizeText = setting.GetChildText("BinarizeType");
    // An empty text is a valid choice and takes the row for no binarization, whereas a text that
    // matches no row is an error. Looking up the empty text as well would mix the two cases.
    CDBObjectList* binarizeType = binarizeText.empty() ? FindDBAttributeBinarizeType(kETBinarizeTypeNone)
                                                       : FindCodeRow<CDBAttributeBinarizeType>(binarizeText);
    if (binarizeType == nullptr) {
      (void)RecordError(errors, kUnknownBinarizeType, {binarizeText, cedentID, id}); // always false; null is the answer
      return nullptr;
    }
    return std::make_unique<CQZETLiteralSettings>(&cedent, &attribute, binarizeType, -1);
  };
  return ImportAttributeGroups<CQZETCedentSettings>(task, task.GetAttributeCedents(),
                                                    static_cast<int32_t>(CedentType::ETAttribute), kETGroupTexts,
                                                    taskSetting, errors, makeLiteral);
}

// The attribute and category are both resolved before the literal is touched, so an unknown name
// leaves the class literal as it was. The literal belongs to the task already and is changed in
// place, not created.
bool CMtbImport::ImportETClass(CQZTaskET& task, const CXMLUzel& taskSetting, ImportErrorList& errors) {
  const std::string& taskName = task.GetName();
  const CXMLUzel* settings = taskSetting.FindChild("ClassAttributeSettings");
  if (settings == nullptr)
    return RecordError(errors, kNoClassSettings, {taskName});
  CQZETLiteralSettings* literal = task.GetClassLiteralSettings();
  const std::vector<CXMLUzel*> classSettings = ChildElements(*settings, "ClassAttributeSetting");
  // Only the missing outer element is an error. Settings without an entry, or a task without a
  // class literal, count as success with nothing changed; the test also protects the uses of
  // front() and the literal below.
  if (classSettings.empty() || literal == nullptr)
    return true;
  const CXMLUzel& setting = *classSettings.front(); // further ones are not read
  const std::string id = setting.GetAtribut("id");
  const std::string cedentName = literal->GetCedent()->GetCedentRecord()->GetName();
  const std::string cedentID = std::to_string(literal->GetCedent()->GetRecord()->GetID());
  const std::string fieldRef = setting.GetChildText("FieldRef");
  // The search is bound to the task's matrix, so an attribute of the same name over another matrix
  // is not taken.
  CQZAttribute* attribute =
      fieldRef.empty() ? nullptr
                       : CQZMetabase::Current()->Attributes().FindByNameInMatrix(fieldRef, task.GetDataMatrix());
  if (attribute == nullptr)
    return RecordError(errors, kNoClassAttribute, {fieldRef, taskName, cedentName, cedentID, id});
  const std::string categoryName = setting.GetChildText("Category");
  CQZCategory* category = nullptr;
  // The category is optional: without one the literal gets only its attribute. A name that is
  // given must exist among the categories of that attribute.
  if (!categoryName.empty()) {
    category = attribute->Categories().FindByName(categoryName);
    if (category == nullptr)
      return RecordError(errors, kNoClassCategory, {categoryName, fieldRef, taskName, cedentName, cedentID, id});
  }
  // The attribute goes in first because the category was looked up among its categories and has
  // meaning only with it.
  literal->SetAttribute(attribute);
  if (category != nullptr)
    literal->SetCategory(category);
  return literal->Save() || RecordError(errors, kGroupLiteralNotCreated, {literal->GetText()});
}

} // namespace zelkor
