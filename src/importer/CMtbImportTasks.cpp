// The task frame of the task readers: the steps every procedure shares,
// from finding the model element to the task marked valid, driven by the
// procedure's row.
#include "importer/CMtbImport.h"

#include <set>
#include <string>

#include "core/process/CAutoIncDec.h"
#include "core/files/CTraceScope.h"
#include "core/xml/CXMLSimpleParser.h"
#include "core/xml/CXMLUzel.h"
#include "core/process/ModuleEnvironment.h"
#include "core/values/Numbers.h"
#include "importer/ImportNodes.h"
#include "importer/ImportTexts.h"
#include "importer/TaskModel.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTask.h"

namespace zelkor {
namespace {

// Each is filled with the row's code where it shows "%s" before the name.
constexpr std::string_view kNoModel = "(%s.010) MtbImport.%s - no %s found";
constexpr std::string_view kLaterModelsNotRead =
    "(%s.011) MtbImport.%s - the file holds %d models of this kind; only the first is imported";
constexpr std::string_view kNoTaskSetting = "(%s.020) MtbImport.%s - <TaskSetting> tag not found";
constexpr std::string_view kNoName = "(%s.030) MtbImport.%s - no taskName specified";
constexpr std::string_view kNameTaken = "(%s.040) MtbImport.%s - task with name '%s' already exists";
constexpr std::string_view kTaskNotCreated = "Error creating task '%s'";

// The task row's settings rebuild flag on for the life of the scope, put
// back to what it was on every way out.
class BeingImported {
public:
  explicit BeingImported(CDBTask& row) : m_row(row), m_was(row.IsBeingImported()) { m_row.SetBeingImported(true); }
  ~BeingImported() { m_row.SetBeingImported(m_was); }
  BeingImported(const BeingImported&) = delete;
  BeingImported& operator=(const BeingImported&) = delete;

private:
  CDBTask& m_row;
  bool m_was;
};

// The group the Extension's "TaskGroup" names; the default group without
// an Extension, for the empty text and for a name no group has.
CQZTaskGroup* TaskGroupOf(CQZMetabase& root, const CXMLUzel* extension) {
  const std::string name = extension == nullptr ? std::string() : extension->GetChildText("TaskGroup");
  if (!name.empty())
    if (CDBWrap* group = root.TaskGroups().FindByName(name))
      return static_cast<CQZTaskGroup*>(group);
  return root.TaskGroups().GetDefaultGroup();
}

// "HypothesesCountMax" and "TaskNotice" where they are given.
void ReadCommonParameters(CQZTask& task, const CXMLUzel& extension) {
  const std::string countMax = extension.GetChildText("HypothesesCountMax");
  if (!countMax.empty())
    task.SetHypothesesCountMax(StringToLong(countMax));
  const std::string notice = extension.GetChildText("TaskNotice");
  if (!notice.empty())
    task.GetTaskRecord()->SetNotice(notice);
}

} // namespace

const std::string_view kQuantifierNotCreated = "Error creating quantifier for task '%s'";
const std::string_view kGroupCedentNotCreated = "Error creating partial cedent for task '%s'";
const std::string_view kGroupLiteralNotCreated = "Error creating literal '%s'";

std::optional<int32_t> GivenInteger(const CXMLUzel& element, std::string_view child) {
  const std::string text = element.GetChildText(child);
  return text.empty() ? std::nullopt : std::optional<int32_t>(StringToLong(text));
}

std::optional<bool> GivenFlag(const CXMLUzel& element, std::string_view child) {
  const std::string text = element.GetChildText(child);
  return text.empty() ? std::nullopt : std::optional<bool>(ParseYesNo(text));
}

int32_t ThresholdOrder(const CXMLUzel& threshold) {
  return StringToLong(threshold.GetChildTextByAtribut("Extension", "name", "Order"));
}

bool ImportTaskCedentBags(CQZTask& task, const TaskModelInput& input) {
  std::set<int32_t> cedentTypes;
  for (const CDBWrap* bag : task.GetCedentBags())
    cedentTypes.insert(static_cast<const CQZFTCedentBagSettings*>(bag)->GetCedentTypeID());
  for (const int32_t cedentType : cedentTypes)
    if (!input.import.ImportFTCedentBag(task, cedentType, input.taskSetting, input.errors))
      return false;
  return true;
}

bool CMtbImport::ImportTaskModel(const TaskModel& model, CXMLSimpleParser& parser, bool required, CQZDataTable* matrix,
                                 ImportErrorList& errors, CQZTask*& task) {
  task = nullptr;
  const CXMLUzel* element = parser.FindNode(model.path);
  if (element == nullptr)
    return !required || RecordError(errors, kNoModel, {model.code, model.code, model.code});
  CTraceScope scope(model.scope, IsThreadGateOpen());
  // One task a kind: the later models are left out, which is recorded so
  // that the run does not end as if the whole file had been imported.
  if (const size_t models = ChildElements(*element->GetParent(), element->GetName()).size(); models > 1)
    (void)RecordError(errors, kLaterModelsNotRead, {model.code, model.code, std::to_string(models)});
  const CXMLUzel* taskSetting = element->FindChild("TaskSetting");
  if (taskSetting == nullptr)
    return RecordError(errors, kNoTaskSetting, {model.code, model.code});
  const CXMLUzel* extension = taskSetting->FindChildByAtribut("Extension", "name", "Zelkor");
  CQZMetabase& root = *CQZMetabase::Current();
  CQZTaskGroup* group = TaskGroupOf(root, extension);
  const std::string name = element->GetAtribut("modelName");
  if (name.empty())
    return RecordError(errors, kNoName, {model.code, model.code});
  if (root.Tasks().FindByName(name) != nullptr)
    return RecordError(errors, kNameTaken, {model.code, model.code, name});

  // The task's own Add runs nested, so its row stays not valid until the
  // whole task is read.
  CAutoIncDec depth(CQZTask::CreationNesting());
  std::unique_ptr<CQZTask> made = model.make(name, group, matrix);
  if (!made->Add()) {
    DiscardUnaddedTask(std::move(made));
    return RecordError(errors, kTaskNotCreated, {name});
  }
  // An added task listed itself in the root's tasks, which own it.
  task = HandOverIfListedIn(std::move(made), root.Tasks());
  if (task == nullptr)
    return RecordError(errors, kTaskNotCreated, {name});
  BeingImported importing(*task->GetTaskRecord());
  if (extension != nullptr) {
    if (model.readParameters != nullptr && !model.readParameters(*task, *extension, errors))
      return false;
    ReadCommonParameters(*task, *extension);
    if (!task->Save())
      return RecordError(errors, kTaskNotCreated, {name});
  }
  if (!model.readSteps(*task, {*this, *taskSetting, extension, errors}))
    return false;
  if (depth.IsOutermost() && !task->GetTaskRecord()->SetValid(true) &&
      ModuleEnvironment::Current().DatabaseAccessEnabled)
    return RecordError(errors, kTaskNotCreated, {name});
  return true;
}

void CMtbImport::DiscardUnaddedTask(std::unique_ptr<CQZTask> task) {
  if (CQZTask* listed = HandOverIfRegistered(std::move(task)))
    DiscardTask(listed);
}

bool CMtbImport::ImportFTTask(CXMLSimpleParser& parser, bool required, CQZDataTable* matrix, ImportErrorList& errors,
                              CQZTask*& task) {
  return ImportTaskModel(kFTTaskModel, parser, required, matrix, errors, task);
}

bool CMtbImport::ImportCFTask(CXMLSimpleParser& parser, bool required, CQZDataTable* matrix, ImportErrorList& errors,
                              CQZTask*& task) {
  return ImportTaskModel(kCFTaskModel, parser, required, matrix, errors, task);
}

bool CMtbImport::ImportETTask(CXMLSimpleParser& parser, bool required, CQZDataTable* matrix, ImportErrorList& errors,
                              CQZTask*& task) {
  return ImportTaskModel(kETTaskModel, parser, required, matrix, errors, task);
}

bool CMtbImport::ImportMCTask(CXMLSimpleParser& parser, bool required, CQZDataTable* matrix, ImportErrorList& errors,
                              CQZTask*& task) {
  return ImportTaskModel(kMCTaskModel, parser, required, matrix, errors, task);
}

} // namespace zelkor
