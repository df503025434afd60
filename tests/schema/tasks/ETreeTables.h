// ETree tasks over the task metabase of TaskTables.h: their procedure rows,
// tree cedents and literals and the eight result tables, loaded in the
// order of the metabase's loaders.
#pragma once

#include <memory>
#include <string>

#include "schema/results/CDBETRule.h"
#include "schema/results/CDBETSplit.h"
#include "schema/results/CDBETTree.h"
#include "schema/results/CDBETTrunk.h"
#include "schema/results/CDBHypothesisET.h"
#include "schema/tasks/CDBETCedentSettings.h"
#include "schema/tasks/CDBETLiteralSettings.h"
#include "schema/tasks/CDBTaskET.h"
#include "schema/tasks/TaskTables.h"

namespace zelkor::test {

// The row alias below takes this constant as a template argument; being inline, it is one object
// in all translation units, so the alias names the same row type in each of them.
inline constexpr DBTableInfo kBinarizeTypes{"tsQuantityBinarizeType", 152, -1, TableKind::Code};
using CDBBinarizeTypeRow = DBCodeListRow<kBinarizeTypes>;

struct ETreeTables {
  // The tables all receive the address of the same database, so this struct has to be destroyed
  // before that database is.
  explicit ETreeTables(CDBObjectDatabase& db)
      : binarizeTypes(&db), procedureRows(&db), cedents(&db), literals(&db), hypothesesET(&db), splits(&db),
        branches(&db), trees(&db), nodes(&db), rules(&db), coefficients(&db), trunks(&db) {}

  // The definitions, then the results as the ET result loader reads them;
  // rules and coefficients are never read.
  [[nodiscard]] bool Load() {
    // The && chain stops at the first table that fails. The loader step of the splits waits until
    // both splits and branches are in, and it runs before the trees are loaded, so moving it
    // earlier would let it work without the branches.
    return TaskTables::LoadCodeList(binarizeTypes) && procedureRows.Load() && cedents.Load() && literals.Load() &&
           hypothesesET.Load() && splits.Load() && branches.Load() && splits.RunLoaderStep() && trees.Load() &&
           nodes.Load() && trunks.Load();
  }

  // AddLiteral resolves its binarize type by key in this list.
  DBCodeListArray<CDBBinarizeTypeRow> binarizeTypes;
  CSortDBTaskETArray procedureRows;
  CSortDBETCedentSettingsArray cedents;
  CSortDBETLiteralSettingsArray literals;
  CSortDBHypothesisETArray hypothesesET;
  CSortDBETSplitArray splits;
  CSortDBETBranchArray branches;
  CSortDBETTreeArray trees;
  CSortDBETNodeArray nodes;
  CSortDBETRuleArray rules;
  CSortDBETCoefficientArray coefficients;
  CSortDBETTrunkArray trunks;
};

class ETreeMetabase : public TaskMetabase {
protected:
  // Builds in three steps: the base fixture, then the ETree tables in the database, then the
  // arrays over them.
  void SetUp() override {
    TaskMetabase::SetUp();
    // A failed ASSERT or a skip in the base SetUp ends only that function, so it has to be asked
    // for here; going on would dereference m_db without a working fixture.
    if (HasFatalFailure() || IsSkipped())
      return;
    // The eight result tables, from CDBHypothesisET to CDBETTrunk, pass true, while the code list
    // and the three definition tables leave that argument at its default.
    const bool created = CreateTable<CDBBinarizeTypeRow>(*m_db) && CreateTable<CDBTaskET>(*m_db) &&
                         CreateTable<CDBETCedentSettings>(*m_db) && CreateTable<CDBETLiteralSettings>(*m_db) &&
                         CreateTable<CDBHypothesisET>(*m_db, true) && CreateTable<CDBETSplit>(*m_db, true) &&
                         CreateTable<CDBETBranch>(*m_db, true) && CreateTable<CDBETTree>(*m_db, true) &&
                         CreateTable<CDBETNode>(*m_db, true) && CreateTable<CDBETRule>(*m_db, true) &&
                         CreateTable<CDBETCoefficient>(*m_db, true) && CreateTable<CDBETTrunk>(*m_db, true);
    ASSERT_TRUE(created);
    m_et = std::make_unique<ETreeTables>(*m_db);
    ASSERT_TRUE(m_et->Load());
  }
  void TearDown() override {
    // The ETree tables go first because they hold the address of the database that the base
    // fixture manages.
    m_et.reset();
    TaskMetabase::TearDown();
  }

  // Both sets of tables read again from the database.
  [[nodiscard]] bool ReloadAll() {
    // Tears down in reverse order of dependency and rebuilds forwards. If Reload fails, m_et stays
    // null, so a test must stop on false. Row pointers taken before the call belong to the old
    // tables; keep IDs and find the rows again.
    m_et.reset();
    if (!Reload())
      return false;
    m_et = std::make_unique<ETreeTables>(*m_db);
    return m_et->Load();
  }

  // A valid ETree task with its procedure row.
  CDBTask* AddETTask(const std::string& name) {
    // The task is stored and made valid before its procedure row is built on it. A failure at any
    // step returns null but does not remove what earlier steps added.
    CDBTask* task = AddNewRow(std::make_unique<CDBTask>(CDBTask::NewID(), name, nullptr, nullptr, nullptr));
    if (task == nullptr || !task->SetValid(true))
      return nullptr;
    if (AddNewRow(std::make_unique<CDBTaskET>(CDBTaskET::NewID(), task)) == nullptr)
      return nullptr;
    return task;
  }
  CDBETCedentSettings* AddCedent(CDBTask* task, int32_t cedentType, const std::string& name, int32_t ord = 1) {
    return AddNewRow(
        std::make_unique<CDBETCedentSettings>(CDBETCedentSettings::NewID(), task, CedentType(cedentType), name, ord));
  }
  CDBETLiteralSettings* AddLiteral(CDBETCedentSettings* cedent, CDBAttribute* attribute, int32_t binarizeType,
                                   int32_t ord = 1) {
    // Needs a loaded m_et, because the binarize type arrives as a key and is looked up in its code
    // list.
    return AddNewRow(std::make_unique<CDBETLiteralSettings>(CDBETLiteralSettings::NewID(), cedent, attribute,
                                                            m_et->binarizeTypes.FindRow(binarizeType), ord));
  }
  CDBHypothesis* AddHypothesis(CDBTask* task) {
    CDBHypothesis* hypothesis = AddNewRow(std::make_unique<CDBHypothesis>(CDBHypothesis::NewID(), task, 1));
    // The && keeps SetValid from being called on a failed add; null means either the add or the
    // validation failed.
    return hypothesis != nullptr && hypothesis->SetValid(true) ? hypothesis : nullptr;
  }
  static CDBTaskET* ETRowOf(const CDBTask* task) { return CDBTaskET::ProcedureRowOf(task); }

  std::unique_ptr<ETreeTables> m_et;
};

} // namespace zelkor::test
