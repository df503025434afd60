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
#include <string>
#include <string_view>

#include "core/CXMLUzel.h"
#include "importer/CMtbImport.h"
#include "importer/ImportNodes.h"
#include "model/WrapArrayRemoval.h"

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
  void (*readParameters)(CQZTask& task, const CXMLUzel& extension);
  // The procedure's own steps; false (reported) at the first that failed.
  bool (*readSteps)(CQZTask& task, const TaskModelInput& input);
};

extern const TaskModel kFTTaskModel;
extern const TaskModel kCFTaskModel;

// What the procedures' steps share.
// "Error creating quantifier for task '%s'".
extern const std::string_view kQuantifierNotCreated;
// The Order of a threshold: its "Extension" named "Order" read as a whole
// number, 0 without one.
int32_t ThresholdOrder(const CXMLUzel& threshold);
// The cedent reader over each cedent type of the task's bags, once each,
// in increasing order; false at the first that failed.
bool ImportTaskCedentBags(CQZTask& task, const TaskModelInput& input);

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
