// The object model of a process over a fresh metabase, with the steps the
// procedure-task tests share: the load, a new task added to the default
// group, a task found by ID, and the check that a new task holds its
// defaults, reloads equal and copies equal.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../model/ObjectModelFixture.h"
#include "core/process/LoadOptions.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/system/CQZTaskGroup.h"
#include "tasks/CQZTask.h"

namespace zelkor::test {

class ProcedureTaskTest : public ObjectModelTest {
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
  // An attribute row of the matrix and its quantity row, both keyed `id`,
  // counted by nothing yet.
  void InsertAttribute(int32_t id, const std::string& name, int32_t matrixID) {
    const std::string key = std::to_string(id);
    Execute("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
            "wSavedCountUsed) VALUES (" + key + ", '" + name + "', " + std::to_string(matrixID) + ", 1, 1, 0)");
    Execute("INSERT INTO tmQuantity (QuantityID, Name, AttributeID, ParentGroupID, UserID, DataCharacterTypeID, "
            "ActionTypeID, ItemShift, wSavedCountUsed, wUpdateVer) VALUES (" + key + ", '" + name + "', " + key +
            ", 1, 1, 2, 1, 0, 0, 0)");
  }
  // A new task added, `prepare` run on it before Add; the root owns it once
  // registered.
  template <class Task>
  Task* AddTask(bool& added, const std::function<void(Task&)>& prepare = {}) {
    auto task = std::make_unique<Task>("Procedure", Group(), nullptr);
    if (prepare)
      prepare(*task);
    added = task->Add();
    return HandOverIfRegistered(std::move(task));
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

  // The rows of `tables` that belong to the task.
  int32_t RowsOfTask(const std::vector<std::string>& tables, int32_t taskID) {
    int32_t rows = 0;
    for (const std::string& table : tables)
      rows += Count(table, "TaskID = " + std::to_string(taskID));
    return rows;
  }
  // Every table of a procedure task's definition, its task row aside.
  static const std::vector<std::string>& DefinitionTables() {
    static const std::vector<std::string> tables = {
        "tdFTCedentBagD", "tdCedentD", "tdKLCedentD", "tdCFCedentD", "tdKLQuantifier", "tdCFQuantifier",
        "tdDFQuantifier", "tdAFQuantifier", "tdDKQuantifier", "tdDCQuantifier", "taTaskKL", "taTaskCF",
        "taTaskDF", "taTaskAF", "taTaskDK", "taTaskDC"};
    return tables;
  }
  int32_t DefinitionRows(int32_t taskID) { return RowsOfTask(DefinitionTables(), taskID); }

  // A new task's definition (as `describe` tells it) is `expected`, and so
  // are those of its reload, its copy and the copy reloaded.
  template <class Task, class Describe>
  void ExpectDefaultsReloadAndClone(const std::string& expected, Describe describe) {
    ExpectDefaultsReloadAndClone<Task>([this](bool& added) { return AddTask<Task>(added); }, describe, expected, {},
                                       DefinitionTables());
  }

  // A new task (made by `add`) described as `expected`; `change` then
  // alters its rows, which are saved. The reload and the copy (with its
  // copy activity row) describe as the changed task; the reloaded copy is
  // removed with its rows of `definitionTables`.
  template <class Task, class Describe>
  void ExpectDefaultsReloadAndClone(const std::function<Task*(bool&)>& add, Describe describe,
                                    const std::string& expected, const std::function<void(Task&)>& change,
                                    const std::vector<std::string>& definitionTables) {
    StartProcess();
    LoadModel();
    LoadOptions::Current().ActivityLog = true;
    bool added = false;
    Task* task = add(added);
    ASSERT_TRUE(added);
    ASSERT_NE(task, nullptr);
    const int32_t id = task->GetTaskRecord()->GetID();
    EXPECT_EQ(Stored("taTask", "DBObjectValid", "TaskID = " + std::to_string(id)), 1);
    EXPECT_EQ(describe(*task), expected);
    if (change) {
      change(*task);
      ASSERT_TRUE(task->Save());
    }
    const std::string changed = describe(*task);

    StartProcess();
    LoadModel();
    Task* loaded = FindTask<Task>(id);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(describe(*loaded), changed);

    LoadOptions::Current().ActivityLog = true;
    CQZTask* copy = loaded->Clone(); // registered: the root owns it
    ASSERT_NE(copy, nullptr);
    auto* clone = dynamic_cast<Task*>(copy);
    ASSERT_NE(clone, nullptr);
    const int32_t cloneID = clone->GetTaskRecord()->GetID();
    EXPECT_NE(cloneID, id);
    EXPECT_EQ(describe(*clone), changed);
    EXPECT_EQ(Stored("taTask", "DBObjectValid", "TaskID = " + std::to_string(cloneID)), 1);
    EXPECT_EQ(Count("tpActivityLog", "ActivityCode = 104 AND DBObjectID = " + std::to_string(cloneID)), 1);

    StartProcess();
    LoadModel();
    Task* reloadedClone = FindTask<Task>(cloneID);
    ASSERT_NE(reloadedClone, nullptr);
    EXPECT_EQ(describe(*reloadedClone), changed);
    const int32_t sourceRows = RowsOfTask(definitionTables, id);
    ASSERT_TRUE(RemoveAndDestroy(reloadedClone));
    EXPECT_EQ(Stored("taTask", "DBObjectValid", "TaskID = " + std::to_string(cloneID)), 0)
        << "the row goes with the task's grouped deletes";
    for (const std::string& table : definitionTables)
      EXPECT_EQ(Count(table, "TaskID = " + std::to_string(cloneID)), 0) << table;
    EXPECT_EQ(RowsOfTask(definitionTables, id), sourceRows) << "the source keeps its definition";
  }
};

} // namespace zelkor::test
