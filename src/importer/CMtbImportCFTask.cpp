// The CF task reader's own part: the CF quantifiers and the CF partial
// cedents with their literals; the frame and the condition are shared.
#include <cmath>
#include <memory>

#include "core/values/Numbers.h"
#include "importer/ImportTexts.h"
#include "importer/TaskModel.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"
#include "tasks/CQZTaskCF.h"

namespace zelkor {
namespace {

// Fills a CF task from its settings in three steps that stop at the first failure: the quantifier
// thresholds, the shared cedent bags, then the attribute cedents with one literal per attribute.
// kCFTaskModel offers ReadCFSteps to the shared task frame. Each threshold gets its own
// CFThresholdReader, which first collects texts, code rows and numbers and makes a row only after
// all of them were accepted. ImportCFAttributes works directly on the task and looks for its
// settings element before it removes anything. A failure is recorded in the caller's error list
// and leaves the objects added earlier in place.
constexpr std::string_view kUnknownQuantifier =
    "(CFTask.050) MtbImport.CFTask.CFQuantifier - unknown quantifier name (%s)";
constexpr std::string_view kUnknownHistogramValueType =
    "(CFTask.080) MtbImport.CFTask.CFQuantifier - unknown DBCFQuantifierHistogramValueType name (%s, %s)";
constexpr std::string_view kUnknownCompareType =
    "(CFTask.090) MtbImport.CFTask.CFQuantifier - unknown compare type (%s, %s)";
constexpr std::string_view kUnknownValueType =
    "(CFTask.100) MtbImport.CFTask.CFQuantifier - unknown value type (%s, %s)";
constexpr std::string_view kUnknownStepCountType =
    "(CFTask.110) MtbImport.CFTask.CFQuantifier - unknown StepCountType (%s, %s)";
constexpr std::string_view kUnreadableStepSize =
    "(CFTask.120) MtbImport.CFTask.CFQuantifier - could not read the StepSize value (%s, %s)";
constexpr std::string_view kUnknownStepSizeType =
    "(CFTask.130) MtbImport.CFTask.CFQuantifier - unknown StepSizeType (%s, %s)";
constexpr std::string_view kUnreadableNormalizeMin =
    "(CFTask.150) MtbImport.CFTask.CFQuantifier - could not read the PrimaryIMNormalizeMin value (%s, %s)";
constexpr std::string_view kUnreadableNormalizeMax =
    "(CFTask.160) MtbImport.CFTask.CFQuantifier - could not read the PrimaryIMNormalizeMax value (%s, %s)";
constexpr std::string_view kNoCFAttributes =
    "(CFCedentBagD.001) MtbImport.CFCedentBagD - <CFAntecedentSettings> tag not found (%s)";
constexpr std::string_view kCedentNotCreated = "Error creating partial cedent for task'%s'";
constexpr std::string_view kNoAttribute =
    "(CFLiteralD.002) MtbImport.CFLiteralD - attribute '%s' not found (%s, %s, %s)";
constexpr std::string_view kLiteralNotCreated = "Error creating literal '%s'";

constexpr int32_t kCFAttributeCedent = static_cast<int32_t>(CedentType::CFAttribute);

// One threshold as read, before its row exists.
struct CFThreshold {
  // Read before anything else, because the error texts of the later steps name the threshold by
  // it.
  std::string measure;
  // Held by the common base so that one Lookup can fill each of them. Each is found through its
  // own row class, which is what makes the downcasts in AddSettings valid.
  CDBObjectList* quantifierType = nullptr;
  CDBObjectList* histogramValueType = nullptr;
  CDBObjectList* compareType = nullptr;
  CDBObjectList* valueType = nullptr;
  // Null without "StepCountType": the step columns keep their defaults.
  CDBObjectList* stepCountType = nullptr;
  CDBObjectList* stepSizeType = nullptr;
};

// The number of a child when it is given; `value` unchanged for an empty
// text, false for one that is not a number (NaN included).
bool ReadGivenNumber(const CXMLUzel& element, std::string_view child, double& value) {
  // An empty text succeeds without touching `value`, so the caller's default survives. After a NaN
  // text `value` already holds NaN, so a caller that goes on after false has to set it again.
  const std::string text = element.GetChildText(child);
  return text.empty() || (StringToDouble(text, value) && !std::isnan(value));
}

void ReadGivenInteger(const CXMLUzel& element, std::string_view child, int32_t& value) {
  const std::string text = element.GetChildText(child);
  if (!text.empty())
    value = StringToLong(text);
}

// Reads one threshold and is then discarded, so its references need to last for one Read only, and
// a default overwritten by one threshold does not reach the next.
class CFThresholdReader {
public:
  CFThresholdReader(CQZTaskCF& task, const CXMLUzel& threshold, const TaskModelInput& input)
      : m_task(task), m_threshold(threshold), m_input(input) {}

  // The && chain stops at the first refused value. AddSettings stands last in it, so a threshold
  // with a refused text or number makes no row.
  bool Read() {
    m_read.measure = m_threshold.GetChildText("InterestMeasure");
    m_read.quantifierType = FindCodeRow<CDBCFQuantifierType>(m_read.measure);
    if (m_read.quantifierType == nullptr)
      return Fail(kUnknownQuantifier, {m_read.measure});
    std::string histogramText = m_threshold.GetChildText("HistogramValueType");
    // FrequencyValueType is consulted just when HistogramValueType is missing or empty; an unknown
    // HistogramValueType is an error and does not fall back.
    if (histogramText.empty())
      histogramText = m_threshold.GetChildText("FrequencyValueType");
    return Lookup<CDBCFQuantifierHistogramValueType>(m_read.histogramValueType, histogramText,
                                                     kUnknownHistogramValueType) &&
           Lookup<CDBCompareType>(m_read.compareType, m_threshold.GetChildText("CompareType"), kUnknownCompareType) &&
           ReadValue() &&
           Lookup<CDBCFQuantifierValueType>(m_read.valueType, m_threshold.GetChildText("ValueType"),
                                            kUnknownValueType) &&
           ReadSteps() && ReadNormalization() && AddSettings();
  }

private:
  bool Fail(std::string_view format, std::initializer_list<std::string_view> values) {
    return CMtbImport::RecordError(m_input.errors, format, values);
  }
  template <class Row>
  bool Lookup(CDBObjectList*& row, const std::string& text, std::string_view unknown) {
    row = FindCodeRow<Row>(text);
    return row != nullptr || Fail(unknown, {m_read.measure, text});
  }
  // A "Value" that is not a number counts as 0.
  bool ReadValue() {
    // Without a Value the default 5.0 stays, "12.5" gives 12.5 and "abc" gives 0. The constant
    // true result lets this step stand in the && chain of Read.
    if (!ReadGivenNumber(m_threshold, "Value", m_valuePar))
      m_valuePar = 0;
    return true;
  }
  bool ReadSteps() {
    // The step columns come as a set: without this element StepSize and StepSizeType are not
    // looked at, and with it both types must be known. A missing StepSize alone keeps 1.0.
    if (m_threshold.FindChild("StepCountType") == nullptr)
      return true;
    if (!Lookup<CDBCFQuantifierStepCountType>(m_read.stepCountType, m_threshold.GetChildText("StepCountType"),
                                              kUnknownStepCountType))
      return false;
    if (!ReadGivenNumber(m_threshold, "StepSize", m_stepSize))
      return Fail(kUnreadableStepSize, {m_read.measure, m_threshold.GetChildText("StepSize")});
    return Lookup<CDBCFQuantifierStepSizeType>(m_read.stepSizeType, m_threshold.GetChildText("StepSizeType"),
                                               kUnknownStepSizeType);
  }
  bool ReadNormalization() {
    m_normalize = m_threshold.FindChild("PrimaryIMNormalizeFlag") != nullptr;
    if (!m_normalize)
      return true;
    // Either bound may be left out: with just a maximum of 0.8 given, the range becomes 0.0 to
    // 0.8.
    if (!ReadGivenNumber(m_threshold, "PrimaryIMNormalizeMin", m_normalizeMin))
      return Fail(kUnreadableNormalizeMin, {m_read.measure, m_threshold.GetChildText("PrimaryIMNormalizeMin")});
    if (!ReadGivenNumber(m_threshold, "PrimaryIMNormalizeMax", m_normalizeMax))
      return Fail(kUnreadableNormalizeMax, {m_read.measure, m_threshold.GetChildText("PrimaryIMNormalizeMax")});
    return true;
  }
  bool AddSettings() {
    auto made = std::make_unique<CQZCFQuantifierSettings>(
        &m_task, static_cast<CDBCFQuantifierType*>(m_read.quantifierType), m_read.compareType,
        static_cast<CDBCFQuantifierValueType*>(m_read.valueType), 0, ThresholdOrder(m_threshold));
    CDBCFQuantifierSettings& row = *made->GetQuantifierRecord();
    // The new row's own range is the starting point, so a file that gives FromCol alone changes
    // that end and passes the other back as it was.
    int32_t fromCol = row.GetFromCol();
    int32_t toCol = row.GetToCol();
    ReadGivenInteger(m_threshold, "FromCol", fromCol);
    ReadGivenInteger(m_threshold, "ToCol", toCol);
    row.SetRange(fromCol, toCol);
    row.SetValuePar(m_valuePar);
    // The primary measure is the task's choice, the same for every threshold.
    row.SetPrimaryIM(m_input.extension != nullptr && ParseYesNo(m_input.extension->GetChildText("PrimaryIMFlag")));
    if (m_normalize)
      row.SetPrimaryIMNormalize(true, m_normalizeMin, m_normalizeMax);
    // Ownership leaves `made` here, so the code below goes through the returned pointer; null
    // means the Add failed.
    CQZCFQuantifierSettings* settings = AddAndHandOver(std::move(made));
    if (settings == nullptr)
      return Fail(kQuantifierNotCreated, {m_task.GetName()});
    // The histogram and step types are set after the Add, which is why a Save has to follow them.
    settings->SetHistogramValueType(static_cast<CDBCFQuantifierHistogramValueType*>(m_read.histogramValueType));
    if (m_read.stepCountType != nullptr) {
      settings->SetStepCountType(static_cast<CDBCFQuantifierStepCountType*>(m_read.stepCountType));
      settings->GetQuantifierRecord()->SetStepSize(m_stepSize);
      settings->SetStepSizeType(static_cast<CDBCFQuantifierStepSizeType*>(m_read.stepSizeType));
    }
    return settings->Save() || Fail(kQuantifierNotCreated, {m_task.GetName()});
  }

  CQZTaskCF& m_task;
  const CXMLUzel& m_threshold;
  const TaskModelInput& m_input;
  CFThreshold m_read;
  // The values a new row has, kept where the file gives none.
  double m_valuePar = 5.0;
  double m_stepSize = 1.0;
  bool m_normalize = false;
  double m_normalizeMin = 0.0;
  double m_normalizeMax = 1.0;
};

bool ReadCFThreshold(CQZTaskCF& task, const CXMLUzel& threshold, const TaskModelInput& input) {
  return CFThresholdReader(task, threshold, input).Read();
}

// The cast relies on kCFTaskModel pairing this function with MakeTask<CQZTaskCF>; it must not be
// used in a model that makes another task class.
bool ReadCFSteps(CQZTask& task, const TaskModelInput& input) {
  auto& cf = static_cast<CQZTaskCF&>(task);
  return ImportTaskQuantifiers(cf, input, &ReadCFThreshold) && ImportTaskCedentBags(task, input) &&
         input.import.ImportCFAttributes(cf, input.taskSetting, input.errors);
}

} // namespace

const TaskModel kCFTaskModel{"PMML/guha:CFDredgerModel", "ImportCFTask", "CFTask",
                             &MakeTask<CQZTaskCF>,       nullptr,        &ReadCFSteps};

bool CMtbImport::ImportCFAttributes(CQZTaskCF& task, const CXMLUzel& taskSetting, ImportErrorList& errors) {
  const std::string& taskName = task.GetName();
  const CXMLUzel* settings = taskSetting.FindChild("CFAttributesSettings");
  if (settings == nullptr)
    return RecordError(errors, kNoCFAttributes, {taskName});
  // The old partial cedents go only once the settings element is known to exist, so a file without
  // it leaves them alone. A settings element without groups leaves the task with none and still
  // succeeds.
  if (!DeleteArrayObjectsFromDB(task.GetCedents()))
    return RecordError(errors, kCedentNotCreated, {taskName});
  const CSortQZAttributeNameArray& attributes = CQZMetabase::Current()->Attributes();
  int32_t order = 0;
  for (const CXMLUzel* group : ChildElements(*settings, "CFPartialGroupSetting")) {
    const std::string groupName = group->GetChildText("Name");
    // Groups are numbered from 0 in file order, so three groups get 0, 1 and 2. The cedent is
    // added before its literals because each of them is constructed with it.
    CQZCFCedentSettings* cedent = AddAndHandOver(
        std::make_unique<CQZCFCedentSettings>(&task, FindDBCedentType(kCFAttributeCedent), 0, groupName, order++));
    if (cedent == nullptr)
      return RecordError(errors, kCedentNotCreated, {taskName});
    for (const CXMLUzel* setting : ChildElements(*group, "CFAttributeSetting")) {
      const std::string fieldRef = setting->GetChildText("FieldRef");
      // An empty reference is refused without a search. Other names are looked up for the task's
      // own matrix, so the matrix must already be set on the task.
      CQZAttribute* attribute =
          fieldRef.empty() ? nullptr : attributes.FindByNameInMatrix(fieldRef, task.GetDataMatrix());
      if (attribute == nullptr)
        return RecordError(errors, kNoAttribute, {fieldRef, taskName, groupName, ""});
      auto literal = std::make_unique<CQZCFLiteralSettings>(cedent, attribute, -1);
      // Taken first: a literal whose Add failed is freed.
      const std::string text = literal->GetText();
      if (AddAndHandOver(std::move(literal)) == nullptr)
        return RecordError(errors, kLiteralNotCreated, {text});
    }
  }
  return true;
}

} // namespace zelkor
