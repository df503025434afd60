// A fixture for the procedure task classes over a real metabase: the model
// loaded with the task groups, new tasks added to the default group, tasks
// found after a reload, and the check that a new task's definition survives
// a reload and a copy and goes with the copy's removal.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "../model/ObjectModelFixture.h"
#include "core/LoadOptions.h"
#include "model/CQZMetabase.h"
#include "model/CQZTaskGroup.h"
#include "tasks/CQZTask.h"

namespace zelkor::test {

class TaskDefinitionTest : public ObjectModelTest {
protected:
  void LoadModel() {
    LoadOptions::Current().MainData = LoadOptions::Current().FTResult = LoadOptions::Current().TaskDescription = true;
    LoadOptions::Current().SourceData = true;
    ASSERT_TRUE(Root().LoadData());
  }
  // A new process over the same metabase, its model loaded.
  void Reload() {
    StartProcess();
    LoadModel();
  }
  CQZTaskGroup* Group() { return Root().TaskGroups().GetDefaultGroup(); }
  // A new task added, Add answered in `added`; the root owns it once
  // registered.
  template <class Task>
  Task* AddTask(bool& added) {
    auto task = std::make_unique<Task>("Task", Group(), nullptr);
    added = task->Add();
    return task->IsRegistered() ? task.release() : nullptr;
  }
  template <class Task>
  Task* AddTask() {
    bool added = false;
    Task* task = AddTask<Task>(added);
    EXPECT_TRUE(added);
    return task;
  }
  template <class Task>
  Task* FindTask(int32_t id) {
    for (CDBWrap* task : Root().Tasks())
      if (task->GetRecord()->GetID() == id)
        return dynamic_cast<Task*>(task);
    return nullptr;
  }
  // The rows of the task's definition in the metabase, its task row aside.
  int32_t DefinitionRows(int32_t taskID) {
    const std::string condition = "TaskID = " + std::to_string(taskID);
    int32_t rows = 0;
    for (const char* table : {"tdFTCedentBagD", "tdCedentD", "tdKLCedentD", "tdCFCedentD", "tdKLQuantifier",
                              "tdCFQuantifier", "tdDFQuantifier", "tdAFQuantifier", "tdDKQuantifier", "tdDCQuantifier",
                              "taTaskKL", "taTaskCF", "taTaskDF", "taTaskAF", "taTaskDK", "taTaskDC"})
      rows += Count(table, condition);
    return rows;
  }
  // A new task's definition (as `describe` tells it) is `expected`, and so
  // is that of the task reloaded, of its copy (valid, with its copy activity
  // row) and of the copy reloaded; the copy's removal leaves none of its
  // rows, the source keeps its own.
  template <class Task, class Describe>
  void ExpectDefaultsReloadAndClone(const std::string& expected, Describe describe) {
    Reload();
    Task* task = AddTask<Task>();
    ASSERT_NE(task, nullptr);
    const int32_t id = task->GetTaskRecord()->GetID();
    EXPECT_EQ(Stored("taTask", "DBObjectValid", "TaskID = " + std::to_string(id)), 1);
    EXPECT_EQ(describe(*task), expected);

    Reload();
    Task* loaded = FindTask<Task>(id);
    ASSERT_NE(loaded, nullptr) << "the factory makes the class of the subtype";
    EXPECT_EQ(describe(*loaded), expected);

    LoadOptions::Current().ActivityLog = true;
    std::unique_ptr<CQZTask> copy = loaded->Clone();
    ASSERT_NE(copy, nullptr);
    auto* clone = dynamic_cast<Task*>(copy.release()); // registered: the root owns it
    ASSERT_NE(clone, nullptr);
    const int32_t cloneID = clone->GetTaskRecord()->GetID();
    EXPECT_NE(cloneID, id);
    EXPECT_EQ(describe(*clone), expected);
    EXPECT_EQ(Stored("taTask", "DBObjectValid", "TaskID = " + std::to_string(cloneID)), 1);
    EXPECT_EQ(Count("tpActivityLog", "ActivityCode = 104 AND DBObjectID = " + std::to_string(cloneID)), 1);

    Reload();
    Task* reloadedClone = FindTask<Task>(cloneID);
    ASSERT_NE(reloadedClone, nullptr);
    EXPECT_EQ(describe(*reloadedClone), expected);
    ASSERT_TRUE(reloadedClone->Remove());
    std::unique_ptr<CQZTask> removed(reloadedClone);
    EXPECT_EQ(Count("taTask", "TaskID = " + std::to_string(cloneID) + " AND DBObjectValid = 1"), 0);
    EXPECT_EQ(DefinitionRows(cloneID), 0);
    EXPECT_GT(DefinitionRows(id), 0) << "the source keeps its definition";
  }
};

} // namespace zelkor::test
