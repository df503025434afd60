// The frame every task reader of an import runs on, and what differs per
// procedure: one row each with the model element, the names the texts
// and the log use, the task class, the procedure's parameters of the task
// Extension and the procedure's own steps. The frame finds the model,
// names the task, chooses its group and creates it under the task
// creation depth with the row's settings rebuild flag on; it marks the task
// valid only when every step succeeded and it is the outermost creation.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml/CXMLUzel.h"
#include "importer/CMtbImport.h"
#include "importer/ImportNodes.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/WrapArrayRemoval.h"
#include "model/description/CQZAttribute.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

class CQZTaskGroup;

// What the procedure's steps read from and report to.
struct TaskModelInput {
  CMtbImport& import;
  const CXMLUzel& taskSetting;
  // The task Extension (the "Extension" named "Zelkor"), or null.
  const CXMLUzel* extension;
  ImportErrorList& errors;
};

struct TaskModel {
  // The model element's path from the root.
  std::string_view path;
  // The name of the reader's log scope.
  std::string_view scope;
  // The task kind as the frame's texts name it ("4ftTask", "CFTask").
  std::string_view code;
  std::unique_ptr<CQZTask> (*make)(const std::string& name, CQZTaskGroup* group, CQZDataTable* matrix);
  // The procedure's parameters from the task Extension; null for none.
  // False (reported) for a value it cannot take.
  bool (*readParameters)(CQZTask& task, const CXMLUzel& extension, ImportErrorList& errors);
  // The procedure's own steps; false (reported) at the first that failed.
  bool (*readSteps)(CQZTask& task, const TaskModelInput& input);
};

extern const TaskModel kFTTaskModel;
extern const TaskModel kCFTaskModel;
extern const TaskModel kETTaskModel;
extern const TaskModel kMCTaskModel;

// What the procedures' steps share.
// "Error creating quantifier for task '%s'".
extern const std::string_view kQuantifierNotCreated;
// The Order of a threshold: its "Extension" named "Order" read as a whole
// number, 0 without one.
int32_t ThresholdOrder(const CXMLUzel& threshold);
// The cedent reader over each cedent type of the task's bags, once each,
// in increasing order; false at the first that failed.
bool ImportTaskCedentBags(CQZTask& task, const TaskModelInput& input);

// A child's text read as a whole number or a Yes/No flag; nothing for an
// empty or absent child, which keeps what the row holds.
std::optional<int32_t> GivenInteger(const CXMLUzel& element, std::string_view child);
std::optional<bool> GivenFlag(const CXMLUzel& element, std::string_view child);

// The texts of a procedure's attribute groups: the element holding them,
// a group's and an attribute's element, and the two failures of their own.
struct AttributeGroupTexts {
  std::string_view settings;
  std::string_view group;
  std::string_view attribute;
  // The task name.
  std::string_view noSettings;
  // The "FieldRef", the task name, the partial cedent's ID and the "id".
  std::string_view noAttribute;
};
// "Error creating partial cedent for task '%s'".
extern const std::string_view kGroupCedentNotCreated;
// "Error creating literal '%s'".
extern const std::string_view kGroupLiteralNotCreated;

// The attribute groups of a tree or clustering task. Without any group
// the task keeps the partial cedents of its creation; with one, they all
// give way to one partial cedent of `cedentType` per group, in document
// order, each with one literal per attribute element that `makeLiteral`
// makes (null, reported, ends the import) for the attribute it names.
template <class Cedent, class Task, class List, class MakeLiteral>
bool ImportAttributeGroups(Task& task, List& cedents, int32_t cedentType, const AttributeGroupTexts& texts,
                           const CXMLUzel& taskSetting, ImportErrorList& errors, MakeLiteral makeLiteral) {
  const std::string& taskName = task.GetName();
  const CXMLUzel* settings = taskSetting.FindChild(texts.settings);
  if (settings == nullptr)
    return CMtbImport::RecordError(errors, texts.noSettings, {taskName});
  const std::vector<CXMLUzel*> groups = ChildElements(*settings, texts.group);
  if (groups.empty())
    return true;
  if (!DeleteArrayObjectsFromDB(cedents))
    return CMtbImport::RecordError(errors, kGroupCedentNotCreated, {taskName});
  const CSortQZAttributeNameArray& attributes = CQZMetabase::Current()->Attributes();
  int32_t order = 0;
  for (const CXMLUzel* group : groups) {
    auto made = std::make_unique<Cedent>(&task, FindDBCedentType(cedentType), 0, group->GetChildText("Name"), order++);
    auto& row = *made->GetCedentRecord();
    row.SetLengths(GivenInteger(*group, "MinimalLength").value_or(row.GetMinLen()),
                   GivenInteger(*group, "MaximalLength").value_or(row.GetMaxLen()));
    Cedent* cedent = AddAndHandOver(std::move(made));
    if (cedent == nullptr)
      return CMtbImport::RecordError(errors, kGroupCedentNotCreated, {taskName});
    const std::string cedentID = std::to_string(row.GetID());
    for (const CXMLUzel* setting : ChildElements(*group, texts.attribute)) {
      const std::string id = setting->GetAtribut("id");
      const std::string fieldRef = setting->GetChildText("FieldRef");
      CQZAttribute* attribute =
          fieldRef.empty() ? nullptr : attributes.FindByNameInMatrix(fieldRef, task.GetDataMatrix());
      if (attribute == nullptr)
        return CMtbImport::RecordError(errors, texts.noAttribute, {fieldRef, taskName, cedentID, id});
      auto literal = makeLiteral(*cedent, *attribute, *setting, cedentID, id);
      if (literal == nullptr)
        return false;
      // Taken first: a literal whose Add failed is freed.
      const std::string text = literal->GetText();
      if (AddAndHandOver(std::move(literal)) == nullptr)
        return CMtbImport::RecordError(errors, kGroupLiteralNotCreated, {text});
    }
  }
  return true;
}

// The maker of a row: a new task of the procedure class, not added.
template <class Task>
std::unique_ptr<CQZTask> MakeTask(const std::string& name, CQZTaskGroup* group, CQZDataTable* matrix) {
  return std::make_unique<Task>(name, group, matrix);
}

// The task's quantifiers, those its creation made included, give way to
// one per "InterestMeasureThreshold" of the "InterestMeasureSetting", in
// document order; false (reported) at the first threshold that failed.
template <class Task>
bool ImportTaskQuantifiers(Task& task, const TaskModelInput& input,
                           bool (*readThreshold)(Task& task, const CXMLUzel& threshold, const TaskModelInput& input)) {
  if (!DeleteArrayObjectsFromDB(task.GetQuantifiers()))
    return CMtbImport::RecordError(input.errors, kQuantifierNotCreated, {task.GetName()});
  const CXMLUzel* setting = input.taskSetting.FindChild("InterestMeasureSetting");
  if (setting == nullptr)
    return true;
  for (const CXMLUzel* threshold : ChildElements(*setting, "InterestMeasureThreshold"))
    if (!readThreshold(task, *threshold, input))
      return false;
  return true;
}

} // namespace zelkor
