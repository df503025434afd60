// The task metabase of TaskTables.h with what the SD4ft and Ac4ft tests add:
// the two procedures' quantifier code lists, procedure rows and quantifiers,
// their four-fold result rows and the hypothesis groups.
#pragma once

#include <memory>
#include <string>

#include "schema/results/CDBHypothesisAF.h"
#include "schema/results/CDBHypothesisDF.h"
#include "schema/results/CDBHypothesisGroup.h"
#include "schema/tasks/CDBAFQuantifierSettings.h"
#include "schema/tasks/CDBDFQuantifierSettings.h"
#include "schema/tasks/TaskTables.h"

namespace zelkor::test {

// Provides the tables and the fixture for tests of two related procedures on top of TaskMetabase.
// Each table description is the template argument of a DBCodeListRow, which makes every code list
// a row type of its own. SetUp first creates the tables, then builds the arrays over the open
// database and loads them; ReloadAll repeats the last two steps. The arrays live in m_sets, which
// is dropped before the base class reloads or closes its own tables.
inline constexpr DBTableInfo kSDSourceTypes{"tsSDQuantifierSourceType", 128, -1, TableKind::Code};
inline constexpr DBTableInfo kDFQuantifierTypes{"tsDFQuantifierType", 129, -1, TableKind::Code};
inline constexpr DBTableInfo kDFValueTypes{"tsDFQuantifierValueType", 130, -1, TableKind::Code};
inline constexpr DBTableInfo kAFQuantifierTypes{"tsAFQuantifierType", 136, -1, TableKind::Code};
inline constexpr DBTableInfo kAFValueTypes{"tsAFQuantifierValueType", 137, -1, TableKind::Code};
inline constexpr DBTableInfo kACSourceTypes{"tsACQuantifierSourceType", 140, -1, TableKind::Code};

// The added tables in their load order, after TaskTables.
struct SetProcedureTables {
  // Only ties the arrays to the database. They are filled by Load, which has to be called before
  // any row is looked up.
  explicit SetProcedureTables(CDBObjectDatabase& db)
      : sdSources(&db), dfTypes(&db), dfValueTypes(&db), afTypes(&db), afValueTypes(&db), acSources(&db), dfRows(&db),
        afRows(&db), dfQuantifiers(&db), afQuantifiers(&db), groups(&db), members(&db), dfResults(&db), afResults(&db) {
  }

  // Stops at the first table that fails. Code lists and procedure rows come before the quantifiers
  // that refer to them, and groups before their members.
  [[nodiscard]] bool Load() {
    return TaskTables::LoadCodeList(sdSources) && TaskTables::LoadCodeList(dfTypes) &&
           TaskTables::LoadCodeList(dfValueTypes) && TaskTables::LoadCodeList(afTypes) &&
           TaskTables::LoadCodeList(afValueTypes) && TaskTables::LoadCodeList(acSources) && dfRows.Load() &&
           afRows.Load() && dfQuantifiers.Load() && afQuantifiers.Load() && groups.Load() && members.Load() &&
           dfResults.Load() && afResults.Load();
  }
  // Makes twelve of the fourteen tables that Load reads. Those of the groups and their members are
  // not made here, so they must exist already.
  static bool Create(CDBObjectDatabase& db) {
    return CreateTable<DBCodeListRow<kSDSourceTypes>>(db) && CreateTable<DBCodeListRow<kDFQuantifierTypes>>(db) &&
           CreateTable<DBCodeListRow<kDFValueTypes>>(db) && CreateTable<DBCodeListRow<kAFQuantifierTypes>>(db) &&
           CreateTable<DBCodeListRow<kAFValueTypes>>(db) && CreateTable<DBCodeListRow<kACSourceTypes>>(db) &&
           CreateTable<CDBTaskDF>(db) && CreateTable<CDBTaskAF>(db) && CreateTable<CDBDFQuantifierSettings>(db) &&
           CreateTable<CDBAFQuantifierSettings>(db) && CreateTable<CDBHypothesisDF>(db, true) &&
           CreateTable<CDBHypothesisAF>(db, true);
  }

  DBCodeListArray<DBCodeListRow<kSDSourceTypes>> sdSources;
  DBCodeListArray<DBCodeListRow<kDFQuantifierTypes>> dfTypes;
  DBCodeListArray<DBCodeListRow<kDFValueTypes>> dfValueTypes;
  DBCodeListArray<DBCodeListRow<kAFQuantifierTypes>> afTypes;
  DBCodeListArray<DBCodeListRow<kAFValueTypes>> afValueTypes;
  DBCodeListArray<DBCodeListRow<kACSourceTypes>> acSources;
  CSortDBTaskDFArray dfRows;
  CSortDBTaskAFArray afRows;
  CSortDBDFQuantifierSettingsArray dfQuantifiers;
  CSortDBAFQuantifierSettingsArray afQuantifiers;
  CSortDBHypothesisGroupArray groups;
  CSortDBHypothesisInGroupArray members;
  CSortDBHypothesisDFArray dfResults;
  CSortDBHypothesisAFArray afResults;
};

class SetProcedureMetabase : public TaskMetabase {
protected:
  void SetUp() override {
    TaskMetabase::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function, so this one has to stop by
    // itself before it uses m_db.
    if (HasFatalFailure() || IsSkipped())
      return;
    ASSERT_TRUE(SetProcedureTables::Create(*m_db));
    m_sets = std::make_unique<SetProcedureTables>(*m_db);
    ASSERT_TRUE(m_sets->Load());
  }
  void TearDown() override {
    m_sets.reset();
    TaskMetabase::TearDown();
  }
  // Every table read again from the database.
  [[nodiscard]] bool ReloadAll() {
    // The arrays go before the base tables are replaced. If Reload fails, m_sets stays null; if it
    // succeeds, earlier row pointers are out of date and rows must be found again by ID.
    m_sets.reset();
    if (!Reload())
      return false;
    m_sets = std::make_unique<SetProcedureTables>(*m_db);
    return m_sets->Load();
  }

  // A task of the SD4ft (DF) or Ac4ft (AF) procedure with its procedure row.
  template <class ProcedureRow>
  CDBTask* AddSetTask(const std::string& name) {
    // The first call makes the matrix and later calls use it again, so a source and a target task
    // share one.
    if (m_matrix == nullptr) {
      m_matrix = AddNewRow(std::make_unique<CDBDataTable>(CDBDataTable::NewID(), "Patients", nullptr));
      if (m_matrix == nullptr)
        return nullptr;
    }
    CDBTask* task = AddNewRow(std::make_unique<CDBTask>(CDBTask::NewID(), name, nullptr, nullptr, m_matrix));
    if (task == nullptr || !task->SetValid(true))
      return nullptr;
    // Hands back the task and not the procedure row, and null if any step failed.
    return AddNewRow(std::make_unique<ProcedureRow>(ProcedureRow::NewID(), task)) == nullptr ? nullptr : task;
  }
  CDBHypothesis* AddValidHypothesis(CDBTask* task, int32_t ord) {
    CDBHypothesis* hypothesis = AddNewRow(std::make_unique<CDBHypothesis>(CDBHypothesis::NewID(), task, ord));
    // Null means that either the insert or the switch to valid failed, so callers need only one
    // check.
    return hypothesis != nullptr && hypothesis->SetValid(true) ? hypothesis : nullptr;
  }

  std::unique_ptr<SetProcedureTables> m_sets;
};

} // namespace zelkor::test
