// The KL, CF, SDKL and SDCF tables over the task metabase of TaskTables.h:
// their code lists, procedure rows, cedents, literals, quantifiers and
// results, created in each fresh database and loaded after the task tables.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "schema/results/CDBHypothesisCF.h"
#include "schema/results/CDBHypothesisDC.h"
#include "schema/results/CDBHypothesisDK.h"
#include "schema/results/CDBHypothesisKL.h"
#include "schema/tasks/CDBCFCedentSettings.h"
#include "schema/tasks/CDBCFLiteralSettings.h"
#include "schema/tasks/CDBCFQuantifierSettings.h"
#include "schema/tasks/CDBDCQuantifierSettings.h"
#include "schema/tasks/CDBDKQuantifierSettings.h"
#include "schema/tasks/CDBKLCedentSettings.h"
#include "schema/tasks/CDBKLLiteralSettings.h"
#include "schema/tasks/CDBKLQuantifierSettings.h"
#include "schema/tasks/CDBTaskCF.h"
#include "schema/tasks/CDBTaskDC.h"
#include "schema/tasks/CDBTaskDK.h"
#include "schema/tasks/CDBTaskKL.h"
#include "schema/tasks/TaskTables.h"

namespace zelkor::test {

// The tables in their load order.
struct KLCFTables {
  // Members are initialised in their declaration order whatever the order of this list, so the two
  // are kept alike. Each array gets the address of the same database, which must outlive the
  // struct.
  explicit KLCFTables(CDBObjectDatabase& db)
      : klTypes(&db), klValueTypes(&db), klTableValueTypes(&db), cfTypes(&db), cfValueTypes(&db),
        cfHistogramValueTypes(&db), cfStepCountTypes(&db), cfStepSizeTypes(&db), sourceTypes(&db), dkTypes(&db),
        dkValueTypes(&db), dcTypes(&db), dcValueTypes(&db), dcStepCountTypes(&db), dcStepSizeTypes(&db), klRows(&db),
        cfRows(&db), dkRows(&db), dcRows(&db), klQuantifiers(&db), klCedents(&db), klLiterals(&db), cfQuantifiers(&db),
        cfCedents(&db), cfLiterals(&db), dkQuantifiers(&db), dcQuantifiers(&db), klHypotheses(&db), klFrequencies(&db),
        cfHypotheses(&db), cfFrequencies(&db), dkHypotheses(&db), dkFrequencies(&db), dcHypotheses(&db),
        dcFrequencies(&db) {}

  // Creates every table; the result tables with their insert-only "TaskID".
  [[nodiscard]] static bool Create(CDBObjectDatabase& db) {
    // Static, because the fixture creates the tables before it makes a KLCFTables over them. The
    // chain stops at the first failure and leaves the tables created so far. A class added to the
    // struct has to be added here as well, or Load will look for a table that is not there.
    return CreateTable<CDBKLQuantifierType>(db) && CreateTable<CDBKLQuantifierValueType>(db) &&
           CreateTable<CDBKLQuantifierKLTableValueType>(db) && CreateTable<CDBCFQuantifierType>(db) &&
           CreateTable<CDBCFQuantifierValueType>(db) && CreateTable<CDBCFQuantifierHistogramValueType>(db) &&
           CreateTable<CDBCFQuantifierStepCountType>(db) && CreateTable<CDBCFQuantifierStepSizeType>(db) &&
           CreateTable<CDBSDQuantifierSourceType>(db) && CreateTable<CDBDKQuantifierType>(db) &&
           CreateTable<CDBDKQuantifierValueType>(db) && CreateTable<CDBDCQuantifierType>(db) &&
           CreateTable<CDBDCQuantifierValueType>(db) && CreateTable<CDBDCQuantifierStepCountType>(db) &&
           CreateTable<CDBDCQuantifierStepSizeType>(db) && CreateTable<CDBTaskKL>(db) && CreateTable<CDBTaskCF>(db) &&
           CreateTable<CDBTaskDK>(db) && CreateTable<CDBTaskDC>(db) && CreateTable<CDBKLQuantifierSettings>(db) &&
           CreateTable<CDBKLCedentSettings>(db) && CreateTable<CDBKLLiteralSettings>(db) &&
           CreateTable<CDBCFQuantifierSettings>(db) && CreateTable<CDBCFCedentSettings>(db) &&
           CreateTable<CDBCFLiteralSettings>(db) && CreateTable<CDBDKQuantifierSettings>(db) &&
           CreateTable<CDBDCQuantifierSettings>(db) && CreateTable<CDBHypothesisKL>(db, true) &&
           CreateTable<CDBKLFrequencyI>(db, true) && CreateTable<CDBHypothesisCF>(db, true) &&
           CreateTable<CDBCFFrequencyI>(db, true) && CreateTable<CDBHypothesisDK>(db, true) &&
           CreateTable<CDBDKFrequencyI>(db, true) && CreateTable<CDBHypothesisDC>(db, true) &&
           CreateTable<CDBDCFrequencyI>(db, true);
  }

  [[nodiscard]] bool Load() {
    using T = TaskTables;
    // Rows that are referred to come before the rows that refer to them: the fifteen code lists,
    // the procedure rows, then quantifiers, cedents and their literals, and last the hypotheses,
    // each kind followed by its frequencies. A failure stops the chain, leaving the later arrays
    // unloaded.
    return T::LoadCodeList(klTypes) && T::LoadCodeList(klValueTypes) && T::LoadCodeList(klTableValueTypes) &&
           T::LoadCodeList(cfTypes) && T::LoadCodeList(cfValueTypes) && T::LoadCodeList(cfHistogramValueTypes) &&
           T::LoadCodeList(cfStepCountTypes) && T::LoadCodeList(cfStepSizeTypes) && T::LoadCodeList(sourceTypes) &&
           T::LoadCodeList(dkTypes) && T::LoadCodeList(dkValueTypes) && T::LoadCodeList(dcTypes) &&
           T::LoadCodeList(dcValueTypes) && T::LoadCodeList(dcStepCountTypes) && T::LoadCodeList(dcStepSizeTypes) &&
           klRows.Load() && cfRows.Load() && dkRows.Load() && dcRows.Load() && klQuantifiers.Load() &&
           klCedents.Load() && klLiterals.Load() && cfQuantifiers.Load() && cfCedents.Load() && cfLiterals.Load() &&
           dkQuantifiers.Load() && dcQuantifiers.Load() && klHypotheses.Load() && klFrequencies.Load() &&
           cfHypotheses.Load() && cfFrequencies.Load() && dkHypotheses.Load() && dkFrequencies.Load() &&
           dcHypotheses.Load() && dcFrequencies.Load();
  }

  // The definition tables that tests fill.
  std::vector<CSortDBObjectArray*> DataTables() {
    // Code lists and result tables are left out on purpose: the fault loop deletes all rows of the
    // tables returned here, and quantifiers could not be built again without their code rows. The
    // pointers lead into this struct and end with it, so ask again after ReloadAll.
    return {&klRows,     &cfRows,        &dkRows,    &dcRows,     &klQuantifiers, &klCedents,
            &klLiterals, &cfQuantifiers, &cfCedents, &cfLiterals, &dkQuantifiers, &dcQuantifiers};
  }

  CSortDBKLQuantifierTypeArray klTypes;
  CSortDBKLQuantifierValueTypeArray klValueTypes;
  CSortDBKLQuantifierKLTableValueTypeArray klTableValueTypes;
  CSortDBCFQuantifierTypeArray cfTypes;
  CSortDBCFQuantifierValueTypeArray cfValueTypes;
  CSortDBCFQuantifierHistogramValueTypeArray cfHistogramValueTypes;
  CSortDBCFQuantifierStepCountTypeArray cfStepCountTypes;
  CSortDBCFQuantifierStepSizeTypeArray cfStepSizeTypes;
  // Shared by SDKL and SDCF quantifiers, so it is loaded once, ahead of the lists of both.
  CSortDBSDQuantifierSourceTypeArray sourceTypes;
  CSortDBDKQuantifierTypeArray dkTypes;
  CSortDBDKQuantifierValueTypeArray dkValueTypes;
  CSortDBDCQuantifierTypeArray dcTypes;
  CSortDBDCQuantifierValueTypeArray dcValueTypes;
  CSortDBDCQuantifierStepCountTypeArray dcStepCountTypes;
  CSortDBDCQuantifierStepSizeTypeArray dcStepSizeTypes;
  // The four procedure tables load before the definitions because cedents and quantifiers enter
  // the lists kept by these rows.
  CSortDBTaskKLArray klRows;
  CSortDBTaskCFArray cfRows;
  CSortDBTaskDKArray dkRows;
  CSortDBTaskDCArray dcRows;
  CSortDBKLQuantifierSettingsArray klQuantifiers;
  // Holds the cedents of both KL and SDKL tasks; there is no separate SDKL cedent table. The
  // literals in klLiterals hang on these rows, so the cedents must load first.
  CSortDBKLCedentSettingsArray klCedents;
  CSortDBKLLiteralSettingsArray klLiterals;
  CSortDBCFQuantifierSettingsArray cfQuantifiers;
  // Serves CF and SDCF tasks alike, as klCedents does for KL and SDKL.
  CSortDBCFCedentSettingsArray cfCedents;
  CSortDBCFLiteralSettingsArray cfLiterals;
  CSortDBDKQuantifierSettingsArray dkQuantifiers;
  CSortDBDCQuantifierSettingsArray dcQuantifiers;
  CSortDBHypothesisKLArray klHypotheses;
  CSortDBKLFrequencyIArray klFrequencies;
  CSortDBHypothesisCFArray cfHypotheses;
  CSortDBCFFrequencyIArray cfFrequencies;
  CSortDBHypothesisDKArray dkHypotheses;
  CSortDBDKFrequencyIArray dkFrequencies;
  CSortDBHypothesisDCArray dcHypotheses;
  CSortDBDCFrequencyIArray dcFrequencies;
};

// The cedent types the tests use (tsCedentType keys).
inline constexpr int32_t kSuccedentType = 3;
// KL and SDKL procedure rows keep cedents of this type in the row list, together with the row
// cedents, which matters to the last-cedent rule. The succedent type above goes to the column
// list.
inline constexpr int32_t kConditionType = 4;
// Also kept in the row list by KL and SDKL rows. The tests use the two set types when they build
// SDKL and SDCF sources.
inline constexpr int32_t kFirstSetType = 5;
inline constexpr int32_t kSecondSetType = 6;
// Used for the histogram attributes of CF and SDCF tasks.
inline constexpr int32_t kCFAttributeType = 9;
// A KL or SDKL source needs a cedent of this type or another row-list type, and one of the column
// type below, to pass the copy comparison.
inline constexpr int32_t kKLRowType = 10;
inline constexpr int32_t kKLColType = 11;

// Fixture that puts the KL, CF, SDKL and SDCF tables on top of the task tables. Tests add rows
// through its helpers, which return null on failure so that the test can assert on the result, and
// call ReloadAll to see what was really stored.
class KLCFMetabase : public TaskMetabase {
protected:
  void SetUp() override {
    TaskMetabase::SetUp();
    // An ASSERT or a skip inside the base SetUp returns from that function alone. Without this
    // check the code below would use m_db after a failed start.
    if (HasFatalFailure() || IsSkipped())
      return;
    ASSERT_TRUE(KLCFTables::Create(*m_db));
    m_klcf = std::make_unique<KLCFTables>(*m_db);
    ASSERT_TRUE(m_klcf->Load());
  }
  void TearDown() override {
    // Released before the base fixture, as the arrays hold the address of its database.
    m_klcf.reset();
    TaskMetabase::TearDown();
  }
  // Every table loaded anew from the database.
  [[nodiscard]] bool ReloadAll() {
    // These tables are dropped first because their rows refer to tasks and attributes that Reload
    // replaces. On a failed reload m_klcf stays null, and row pointers from before the call are
    // stale in either case; tests carry IDs across and look the rows up again.
    m_klcf.reset();
    if (!Reload())
      return false;
    m_klcf = std::make_unique<KLCFTables>(*m_db);
    return m_klcf->Load();
  }

  // A valid task on the matrix of the fixture with its procedure row of
  // class ProcedureRow (CDBTaskKL ... CDBTaskDC).
  template <class ProcedureRow>
  CDBTask* AddProcedureTask(const std::string& name) {
    // Made on first use and then kept, so several tasks in one test share a matrix.
    if (m_matrix == nullptr)
      m_matrix = AddNewRow(std::make_unique<CDBDataTable>(CDBDataTable::NewID(), "Patients", nullptr));
    CDBTask* task = AddNewRow(std::make_unique<CDBTask>(CDBTask::NewID(), name, nullptr, nullptr, m_matrix));
    // The order matters: the procedure row is built on a task already stored and valid. The ||
    // chain stops at the first failure and yields null, without removing the rows added before it.
    if (task == nullptr || !task->SetValid(true) ||
        AddNewRow(std::make_unique<ProcedureRow>(ProcedureRow::NewID(), task)) == nullptr)
      return nullptr;
    return task;
  }
  CDBKLCedentSettings* AddKLCedent(CDBTask* task, int32_t type, const std::string& name, int32_t ord = 1) {
    // The order defaults to 1 and is not made unique here; a test that needs distinct orders
    // passes them itself. The cedent type is given as a key, such as kKLRowType.
    return AddNewRow(
        std::make_unique<CDBKLCedentSettings>(CDBKLCedentSettings::NewID(), task, CedentType(type), name, ord));
  }
  CDBKLLiteralSettings* AddKLLiteral(CDBKLCedentSettings* cedent, CDBAttribute* attribute, int32_t ord = 1) {
    // The attribute's usage counter goes up as part of the add, so each call counts as one more
    // use of it.
    return AddNewRow(std::make_unique<CDBKLLiteralSettings>(CDBKLLiteralSettings::NewID(), cedent, attribute, ord));
  }
  CDBCFCedentSettings* AddCFCedent(CDBTask* task, int32_t type, const std::string& name, int32_t ord = 1) {
    return AddNewRow(
        std::make_unique<CDBCFCedentSettings>(CDBCFCedentSettings::NewID(), task, CedentType(type), name, ord));
  }
  CDBCFLiteralSettings* AddCFLiteral(CDBCFCedentSettings* cedent, CDBAttribute* attribute, int32_t ord = 1) {
    return AddNewRow(std::make_unique<CDBCFLiteralSettings>(CDBCFLiteralSettings::NewID(), cedent, attribute, ord));
  }
  // The comparison is row 5 of the task tables' compare types, and all four quantifier builders
  // below share it.
  CDBObjectList* GreaterOrEqual() { return CodeRow(m_tables->compareTypes, 5); }
  // Quantifiers with an absolute threshold (value type row 4).
  std::unique_ptr<CDBKLQuantifierSettings> NewKLQuantifier(CDBTask* task, int32_t type, int32_t ord = 1) {
    // Returns the quantifier without adding it, so a test can still change it, for example set a
    // stored pattern, before handing it to AddNewRow. Type and value type are rows of the present
    // m_klcf, so a quantifier built before a ReloadAll must not be used after it.
    return std::make_unique<CDBKLQuantifierSettings>(CDBKLQuantifierSettings::NewID(), task,
                                                     m_klcf->klTypes.FindRow(type), GreaterOrEqual(),
                                                     m_klcf->klValueTypes.FindRow(4), ord);
  }
  std::unique_ptr<CDBCFQuantifierSettings> NewCFQuantifier(CDBTask* task, int32_t type, int32_t ord = 1) {
    return std::make_unique<CDBCFQuantifierSettings>(CDBCFQuantifierSettings::NewID(), task,
                                                     m_klcf->cfTypes.FindRow(type), GreaterOrEqual(),
                                                     m_klcf->cfValueTypes.FindRow(4), ord);
  }
  std::unique_ptr<CDBDKQuantifierSettings> NewDKQuantifier(CDBTask* task, int32_t type, int32_t source,
                                                           int32_t ord = 1) {
    // `source` is a key in sourceTypes, the list shared with the SDCF quantifiers, whereas type
    // and value type come from the SDKL lists.
    return std::make_unique<CDBDKQuantifierSettings>(CDBDKQuantifierSettings::NewID(), task,
                                                     m_klcf->dkTypes.FindRow(type), m_klcf->sourceTypes.FindRow(source),
                                                     GreaterOrEqual(), m_klcf->dkValueTypes.FindRow(4), ord);
  }
  std::unique_ptr<CDBDCQuantifierSettings> NewDCQuantifier(CDBTask* task, int32_t type, int32_t source,
                                                           int32_t ord = 1) {
    // Takes its arguments in the same order as NewDKQuantifier: type, then source, then order. All
    // three are plain integers, so swapping them compiles without complaint.
    return std::make_unique<CDBDCQuantifierSettings>(CDBDCQuantifierSettings::NewID(), task,
                                                     m_klcf->dcTypes.FindRow(type), m_klcf->sourceTypes.FindRow(source),
                                                     GreaterOrEqual(), m_klcf->dcValueTypes.FindRow(4), ord);
  }
  // A valid hypothesis of the task.
  CDBHypothesis* AddHypothesis(CDBTask* task, int32_t ord = 1) {
    CDBHypothesis* hypothesis = AddNewRow(std::make_unique<CDBHypothesis>(CDBHypothesis::NewID(), task, ord));
    // SetValid is reached only after a successful add, and a hypothesis that could not be made
    // valid is reported as null although its row was added.
    return hypothesis != nullptr && hypothesis->SetValid(true) ? hypothesis : nullptr;
  }

  // Set between SetUp and TearDown and replaced by each ReloadAll, so do not keep a pointer or
  // reference to it or to its arrays across a reload.
  std::unique_ptr<KLCFTables> m_klcf;
};

} // namespace zelkor::test
