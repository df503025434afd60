// A metabase with the code lists, data description, tasks, 4ft definitions
// and hypotheses that the task and results tests work on, on either driver.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/process/ModuleEnvironment.h"
#include "db/TableSchema.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBCategory.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataTable.h"
#include "schema/description/CDBStoredPattern.h"
#include "schema/results/CDBFTCedent.h"
#include "schema/results/CDBFTLiteral.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/results/CDBHypothesisExt.h"
#include "schema/results/CDBHypothesisGroup.h"
#include "schema/system/CodeListUnit.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTEquivalenceClass.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBFTQuantifierSettings.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskFT.h"
#include "support/DatabaseFixture.h"

namespace zelkor::test {

// These descriptions serve as template arguments of the row types below, so they must be
// compile-time constants; inline lets several test sources include the header and share one
// definition.
inline constexpr DBTableInfo kQuantifierTypes{"tsQuantifierType", 112, -1, TableKind::Code};
inline constexpr DBTableInfo kCompareTypes{"tsCompareType", 106, -1, TableKind::Code};
inline constexpr DBTableInfo kFTValueTypes{"tsFTQuantifierValueType", 141, -1, TableKind::Code};
inline constexpr DBTableInfo kActionStates{"tsActionStateType", 139, -1, TableKind::Code};
using CDBQuantifierTypeRow = DBCodeListRow<kQuantifierTypes>;
using CDBCompareTypeRow = DBCodeListRow<kCompareTypes>;
using CDBFTValueTypeRow = DBCodeListRow<kFTValueTypes>;
using CDBActionStateRow = DBCodeListRow<kActionStates>;

// The tables in their load order.
struct TaskTables {
  // Constructing reads nothing: the tables just receive the database, and Load must follow before
  // rows can be found. Members are initialised in the order of their declaration, whatever the
  // order written here.
  explicit TaskTables(CDBObjectDatabase& db)
      : cedentTypes(&db), boolOps(&db), literalTypes(&db), gaceTypes(&db), coefficientTypes(&db), quantifierTypes(&db),
        compareTypes(&db), valueTypes(&db), actionStates(&db), matrices(&db), columns(&db), attributes(&db),
        categories(&db), patterns(&db), tasks(&db), procedureRows(&db), bags(&db), cedents(&db), classes(&db),
        literals(&db), quantifiers(&db), hypotheses(&db), resultCedents(&db), resultLiterals(&db), coefficients(&db) {}

  // Stops at the first table that fails, leaving the later ones unread, so a false answer means
  // the set must not be used. Code lists come before the tables whose rows refer to them.
  // resultCedents is constructed but not loaded by this call, and DataTables leaves it out as
  // well.
  [[nodiscard]] bool Load() {
    return LoadCodeList(cedentTypes) && LoadCodeList(boolOps) && LoadCodeList(literalTypes) &&
           LoadCodeList(gaceTypes) && LoadCodeList(coefficientTypes) && LoadCodeList(quantifierTypes) &&
           LoadCodeList(compareTypes) && LoadCodeList(valueTypes) && LoadCodeList(actionStates) && matrices.Load() &&
           columns.Load() && attributes.Load() && categories.Load() && patterns.Load() && tasks.Load() &&
           procedureRows.Load() && bags.Load() && cedents.Load() && classes.Load() && literals.Load() &&
           quantifiers.Load() && hypotheses.Load() && resultLiterals.Load() && coefficients.Load();
  }
  // The loaded tables that tests fill, in load order (no code lists).
  std::vector<CSortDBObjectArray*> DataTables() {
    // The pointers lead to members of this object and end with it. A table added to Load for tests
    // to fill belongs here too, or StartAfresh would leave its rows behind.
    return {&matrices, &columns, &attributes, &categories,  &patterns,   &tasks,          &procedureRows, &bags,
            &cedents,  &classes, &literals,   &quantifiers, &hypotheses, &resultLiterals, &coefficients};
  }
  template <class Table>
  static bool LoadCodeList(Table& table) {
    // Default rows go into an empty list alone, so loading again over a filled list does not add
    // them twice.
    return table.Load() && (table.GetSize() > 0 || table.SetDefaultRows());
  }

  // Members are destroyed in reverse order, so the code lists declared first outlive the tables
  // that refer to them.
  CSortDBCedentTypeArray cedentTypes;
  CSortDBBoolOpTypeArray boolOps;
  CSortDBFTLiteralTypeArray literalTypes;
  CSortDBFTGaceTypeArray gaceTypes;
  CSortDBFTCoefficientTypeArray coefficientTypes;
  DBCodeListArray<CDBQuantifierTypeRow> quantifierTypes;
  DBCodeListArray<CDBCompareTypeRow> compareTypes;
  DBCodeListArray<CDBFTValueTypeRow> valueTypes;
  DBCodeListArray<CDBActionStateRow> actionStates;
  CSortDBDataTableArray matrices;
  CSortDBDataColumnArray columns;
  CSortDBAttributeArray attributes;
  CSortDBCategoryArray categories;
  CSortDBStoredPatternArray patterns;
  CSortDBTaskArray tasks;
  CSortDBTaskFTArray procedureRows;
  CSortDBFTCedentBagSettingsArray bags;
  CSortDBFTCedentSettingsArray cedents;
  CSortDBFTEquivalenceClassArray classes;
  CSortDBFTLiteralSettingsArray literals;
  CSortDBFTQuantifierSettingsArray quantifiers;
  CSortDBHypothesisArray hypotheses;
  CSortDBFTCedentArray resultCedents;
  CSortDBFTLiteralArray resultLiterals;
  CSortDBFTCoefficientArray coefficients;
};

// Holds the stored tables and their image in memory. SetUp creates the former and loads the latter
// into m_tables, the Add helpers fill both, and Reload throws the image away and reads it again,
// which lets a test compare what it did with what was stored.
class TaskMetabase : public MetabaseFixture {
protected:
  void SetUp() override {
    // The grouped deletes of a task's results run on the main thread only.
    ModuleEnvironment::Current().MainThreadId = CurrentThreadId();
    DatabaseFixture::SetUp();
    // Leaving the base SetUp early does not leave this one, so the state is asked before m_db is
    // used.
    if (!Ready())
      return;
    // The chain ends at the first table that cannot be created, and the assertion below then stops
    // the set-up before anything is loaded.
    const bool created = CreateTable<CDBCedentType>(*m_db) && CreateTable<CDBBoolOpType>(*m_db) &&
                         CreateTable<CDBFTLiteralType>(*m_db) && CreateTable<CDBFTGaceType>(*m_db) &&
                         CreateTable<CDBFTCoefficientType>(*m_db) && CreateTable<CDBQuantifierTypeRow>(*m_db) &&
                         CreateTable<CDBCompareTypeRow>(*m_db) && CreateTable<CDBFTValueTypeRow>(*m_db) &&
                         CreateTable<CDBActionStateRow>(*m_db) && CreateTable<CDBDataTable>(*m_db) &&
                         CreateTable<CDBDataColumn>(*m_db) && CreateTable<CDBAttribute>(*m_db) &&
                         CreateTable<CDBCategory>(*m_db) && CreateTable<CDBStoredPattern>(*m_db) &&
                         CreateTable<CDBTask>(*m_db) && CreateTable<CDBTaskFT>(*m_db) &&
                         CreateTable<CDBFTCedentBagSettings>(*m_db) && CreateTable<CDBFTCedentSettings>(*m_db) &&
                         CreateTable<CDBFTEquivalenceClass>(*m_db) && CreateTable<CDBFTLiteralSettings>(*m_db) &&
                         CreateTable<CDBFTQuantifierSettings>(*m_db) && CreateTable<CDBHypothesis>(*m_db) &&
                         CreateTable<CDBFTCedent>(*m_db, true) && CreateTable<CDBFTLiteral>(*m_db, true) &&
                         CreateTable<CDBFTCoefficient>(*m_db, true) && CreateTable<CDBHypothesisGroup>(*m_db) &&
                         CreateTable<CDBHypothesisInGroup>(*m_db, true) && CreateTable<CDBHypothesisExt>(*m_db);
    ASSERT_TRUE(created);
    // Tables the delete rules of attributes and categories ask.
    for (const char* sql : {"CREATE TABLE tmQuantityMutualDep (QuantityMutualDepID INTEGER, RowQuantityID INTEGER, "
                            "ColQuantityID INTEGER)",
                            "CREATE TABLE tbBKMILiteral (BKMILiteralID INTEGER, QuantityID INTEGER)"})
      Execute(sql);
    // Comes after the tables are created, since Load reads from them.
    m_tables = std::make_unique<TaskTables>(*m_db);
    ASSERT_TRUE(m_tables->Load());
  }
  // The tables hold a pointer to the database, so they go before the base class takes it down.
  void TearDown() override {
    m_tables.reset();
    DatabaseFixture::TearDown();
  }

  // Deletes the stored rows of the filled tables and loads them again.
  void StartAfresh(const std::vector<CSortDBObjectArray*>& tables) {
    for (const CSortDBObjectArray* table : tables)
      Execute("DELETE FROM " + table->GetTableName());
    // The pointers in the argument may lead into m_tables, which Reload destroys, so the loop over
    // them has to be finished by now.
    ASSERT_TRUE(Reload());
  }
  [[nodiscard]] bool Reload() {
    // The old set is gone before the new one is read, so the two do not exist side by side. Row
    // pointers taken earlier are invalid from here on.
    m_tables.reset();
    m_tables = std::make_unique<TaskTables>(*m_db);
    if (!m_tables->Load())
      return false;
    // The old pointer went with the old tables. With no matrix stored it becomes nullptr, which
    // makes the next AddTask create one.
    m_matrix = m_tables->matrices.GetSize() == 0 ? nullptr : m_tables->matrices.GetRow(0);
    return true;
  }

  // Looks in the current m_tables on each call, so the answer is right after a Reload too, but
  // should not be kept across one.
  CDBCedentType* CedentType(int32_t id) { return m_tables->cedentTypes.FindRow(id); }
  // The cast is unchecked: pass a code list, whose rows are CDBObjectList, and not one of the data
  // tables.
  CDBObjectList* CodeRow(CSortDBObjectArray& table, int32_t id) {
    return static_cast<CDBObjectList*>(table.FindByID(id));
  }
  // A 4ft task on a matrix of `records` rows, with its procedure row.
  CDBTask* AddTask(const std::string& name, int32_t records = 200) {
    // The first call makes the matrix and later calls reuse it, so all tasks of a test stand on
    // the same one.
    if (m_matrix == nullptr) {
      m_matrix = AddNewRow(std::make_unique<CDBDataTable>(CDBDataTable::NewID(), "Patients", nullptr));
      if (m_matrix == nullptr)
        return nullptr;
    }
    // This changes the shared matrix, and with it the earlier tasks: a call with 1234 followed by
    // one with the default leaves 200 for both.
    m_matrix->SetRecordCount(records);
    CDBTask* task = AddNewRow(std::make_unique<CDBTask>(CDBTask::NewID(), name, nullptr, nullptr, m_matrix));
    if (task == nullptr || !task->SetValid(true))
      return nullptr;
    // Added last because it refers to the task. Quantifiers are reached through this row, so a
    // task made without it has nowhere to list them.
    if (AddNewRow(std::make_unique<CDBTaskFT>(CDBTaskFT::NewID(), task)) == nullptr)
      return nullptr;
    return task;
  }
  CDBAttribute* AddAttribute(const std::string& name) {
    return AddNewRow(std::make_unique<CDBAttribute>(CDBAttribute::NewID(), name, nullptr, nullptr));
  }
  CDBCategory* AddCategory(CDBAttribute* attribute, const std::string& name) {
    return AddNewRow(std::make_unique<CDBCategory>(CDBCategory::NewID(), attribute, nullptr, name, 1));
  }

  std::unique_ptr<TaskTables> m_tables;
  // Not owned: it points to a row in m_tables->matrices, is nullptr until the first AddTask, and
  // is set again by Reload.
  CDBDataTable* m_matrix = nullptr;
};

} // namespace zelkor::test
