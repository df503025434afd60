// A metabase for the clustering tests: the task tables of TaskTables.h with
// the data characters and centre types, clustering task rows, their cedents
// and literals, and the cluster results, on either driver.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "schema/results/CDBHypothesisMC.h"
#include "schema/results/CDBMCCluster.h"
#include "schema/results/CDBMCVectorI.h"
#include "schema/tasks/CDBMCCedentSettings.h"
#include "schema/tasks/CDBMCLiteralSettings.h"
#include "schema/tasks/CDBTaskMC.h"
#include "schema/tasks/TaskTables.h"

namespace zelkor::test {

// The clustering tables in their load order, after those of TaskTables.
struct MCTables {
  explicit MCTables(CDBObjectDatabase& db)
      : procedureRows(&db), cedents(&db), literals(&db), sets(&db), clusters(&db), vectors(&db) {}

  [[nodiscard]] bool Load() {
    return procedureRows.Load() && cedents.Load() && literals.Load() && sets.Load() && clusters.Load() &&
           vectors.Load();
  }

  CSortDBTaskMCArray procedureRows;
  CSortDBMCCedentSettingsArray cedents;
  CSortDBMCLiteralSettingsArray literals;
  CSortDBHypothesisMCArray sets;
  CSortDBMCClusterArray clusters;
  CSortDBMCVectorIArray vectors;
};

class MCTaskMetabase : public TaskMetabase {
protected:
  void SetUp() override {
    TaskMetabase::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    const bool created = CreateTable<CDBDataCharacterType>(*m_db) && CreateTable<CDBMCCenterType>(*m_db) &&
                         CreateTable<CDBTaskMC>(*m_db) && CreateTable<CDBMCCedentSettings>(*m_db) &&
                         CreateTable<CDBMCLiteralSettings>(*m_db) && CreateTable<CDBHypothesisMC>(*m_db, true) &&
                         CreateTable<CDBMCCluster>(*m_db, true) && CreateTable<CDBMCVectorI>(*m_db, true);
    ASSERT_TRUE(created);
    ASSERT_TRUE(TaskTables::LoadCodeList(m_characters) && TaskTables::LoadCodeList(m_centerTypes));
    ASSERT_TRUE(ReloadAll());
  }
  void TearDown() override {
    m_mc.reset();
    TaskMetabase::TearDown();
  }

  // Every table read again from the database (the code lists stay).
  [[nodiscard]] bool ReloadAll() {
    m_mc.reset();
    if (!Reload())
      return false;
    m_mc = std::make_unique<MCTables>(*m_db);
    return m_mc->Load();
  }

  // A valid task with its clustering row and no matrix.
  CDBTask* AddMCTask(const std::string& name) {
    CDBTask* task = AddNewRow(std::make_unique<CDBTask>(CDBTask::NewID(), name, nullptr, nullptr, nullptr));
    if (task == nullptr || !task->SetValid(true))
      return nullptr;
    return AddNewRow(std::make_unique<CDBTaskMC>(CDBTaskMC::NewID(), task)) == nullptr ? nullptr : task;
  }
  CDBMCCedentSettings* AddMCCedent(CDBTask* task, const std::string& name, int32_t ord = 1,
                                   int32_t cedentType = static_cast<int32_t>(CedentType::MCAttribute)) {
    return AddNewRow(
        std::make_unique<CDBMCCedentSettings>(CDBMCCedentSettings::NewID(), task, CedentType(cedentType), name, ord));
  }
  CDBMCLiteralSettings* AddMCLiteral(CDBMCCedentSettings* cedent, CDBAttribute* attribute, int32_t ord = 1) {
    return AddNewRow(std::make_unique<CDBMCLiteralSettings>(CDBMCLiteralSettings::NewID(), cedent, attribute, ord));
  }
  // An attribute of this data character (null: not set).
  CDBAttribute* AddAttributeOf(const std::string& name, std::optional<DataCharacterType> character) {
    CDBAttribute* attribute = AddAttribute(name);
    if (attribute != nullptr)
      attribute->SetDataCharacterType(character ? m_characters.FindRow(static_cast<int32_t>(*character)) : nullptr);
    return attribute;
  }
  CDBMCCenterType* CenterType(MCCenterType type) { return m_centerTypes.FindRow(static_cast<int32_t>(type)); }

  // Any handle stands for a window that can show the reason.
  static const WindowContext* AskingWindow() {
    static const char window = 0;
    return reinterpret_cast<const WindowContext*>(&window);
  }

  CSortDBDataCharacterTypeArray m_characters{m_db.get()};
  CSortDBMCCenterTypeArray m_centerTypes{m_db.get()};
  std::unique_ptr<MCTables> m_mc;
};

} // namespace zelkor::test
