/*
 * These tests check the task tables at three levels: the declared columns against a golden list,
 * plain logic on rows without a database, and stored behaviour on a live metabase. The database
 * tests share a fixture that creates the tables from the declared columns, loads the task groups
 * and adds one matrix. A test then adds rows with AddNewRow and compares the links in memory with
 * values read back by SQL. Tables, default group and matrix have to be there before a task is
 * added, because AddTask links the task to both.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBColumnArray.h"
#include "db/CDBMetabase.h"
#include "db/DBParamsLookup.h"
#include "db/TableSchema.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/CDBUser.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskAF.h"
#include "schema/tasks/CDBTaskCF.h"
#include "schema/tasks/CDBTaskDC.h"
#include "schema/tasks/CDBTaskDF.h"
#include "schema/tasks/CDBTaskDK.h"
#include "schema/tasks/CDBTaskET.h"
#include "schema/tasks/CDBTaskFT.h"
#include "schema/tasks/CDBTaskGridie.h"
#include "schema/tasks/CDBTaskGroup.h"
#include "schema/tasks/CDBTaskKL.h"
#include "schema/tasks/CDBTaskMC.h"
#include "schema/tasks/CDBTaskWaitie.h"
#include "support/DatabaseFixture.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

using test::TestDriver;

// The column names and type codes of a table as the golden schema lists them.
std::vector<std::string> GoldenColumns(const std::string& table) {
  // Each line of the file is read as table, position, column and type, split at tabs. Matches keep
  // the order of the file, so the comparison with the declared columns is sensitive to order. An
  // unreadable file gives an empty list, which fails for a table that declares columns.
  std::ifstream file(std::string(ZELKOR_SCHEMA_TEST_DATA) + "/golden_columns.tsv");
  std::vector<std::string> columns;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string name, position, column, type;
    std::getline(fields, name, '\t');
    // The position is read only to step over it; the order of the lines is what counts.
    std::getline(fields, position, '\t');
    std::getline(fields, column, '\t');
    std::getline(fields, type, '\t');
    if (name == table)
      columns.push_back(column + ":" + type);
  }
  return columns;
}

// Collects the columns a row class declares as "name:type" strings, the same form GoldenColumns
// builds, so the two vectors can be compared directly and a failure prints readable entries.
template <class Row>
std::vector<std::string> DeclaredColumns() {
  // The columns are declared here with a null database, so an AppendColumns tested this way must
  // work without a connection.
  CDBColumnArray columns(nullptr);
  Row::AppendColumns(columns);
  std::vector<std::string> result;
  for (size_t i = 0; i < columns.GetSize(); ++i)
    result.push_back(columns.GetAt(i).GetName() + ":" + std::to_string(columns.GetAt(i).GetTypeCode()));
  return result;
}

// Folds over the comma operator, which runs one lambda per row class from left to right. The
// lambda gives each class its own scope, so the trace with its table name ends before the next
// class starts.
template <class... Rows>
void ExpectGoldenColumns() {
  (
      [] {
        SCOPED_TRACE(Rows::TableName());
        EXPECT_EQ(DeclaredColumns<Rows>(), GoldenColumns(Rows::TableName()));
      }(),
      ...);
}

// Because whole vectors are compared, a missing, extra, retyped or reordered column fails for its
// table.
TEST(TaskTables, DeclareTheGoldenColumns) {
  ExpectGoldenColumns<CDBTaskGroup, CDBTask, CDBTaskFT, CDBTaskKL, CDBTaskCF, CDBTaskDK, CDBTaskDF, CDBTaskDC,
                      CDBTaskAF, CDBTaskET, CDBTaskMC, CDBTaskWaitie, CDBTaskGridie>();
}

// Codes just outside the named range, 13 and -1, must give an empty name. The grid state depends
// on the project and the status together, as the cases below show.
TEST(TaskTables, StatusNamesAndGridState) {
  EXPECT_EQ(CDBTask::GetGenerationStatusName(0), "Not generated");
  EXPECT_EQ(CDBTask::GetGenerationStatusName(6), "Request");
  EXPECT_EQ(CDBTask::GetGenerationStatusName(12), "SamePooler");
  EXPECT_EQ(CDBTask::GetGenerationStatusName(13), "");
  EXPECT_EQ(CDBTask::GetGenerationStatusName(-1), "");
  struct Case {
    int32_t project, status;
    bool onGrid;
  };
  // Project -1 is off the grid whatever the status, while 0 already is a real project, so the
  // check cannot be a plain test for non-zero. With project 0 the statuses -1, 1 and 2 count as on
  // the grid and 0, 3 and 4 do not.
  for (const Case& c : {Case{-1, 1, false}, Case{-1, -1, false}, Case{0, -1, true}, Case{0, 1, true}, Case{0, 2, true},
                        Case{0, 0, false}, Case{0, 3, false}, Case{0, 4, false}}) {
    SCOPED_TRACE(std::to_string(c.project) + "/" + std::to_string(c.status));
    CDBTask task;
    task.SetGridProject(c.project, c.status);
    EXPECT_EQ(task.IsProcessedOnGrid(), c.onGrid);
  }
}

// The count is kept in two 32-bit columns, so the values sit at the edges of the lower one.
// 0x80000000 sets its sign bit, and 0x1FFFFFFFF is a lower half of all ones with an upper half of
// 1. Widening the lower half with its sign would spoil both.
TEST(TaskTables, GenerationCounterSpansBothHalves) {
  CDBTask task;
  for (const int64_t count :
       {int64_t{0}, int64_t{0x7FFFFFFF}, int64_t{0x80000000}, int64_t{0x1FFFFFFFF}, int64_t{0x123456789ABC}}) {
    task.SetGenerationNrOfTests(count);
    EXPECT_EQ(task.GetGenerationNrOfTests(), count);
  }
}

TEST(TaskTables, PartialCedentsAndDefinitionCedentsChooseTheirLists) {
  EXPECT_EQ(PartialCedentListOf(2), PartialCedentList::Antecedent);
  EXPECT_EQ(PartialCedentListOf(3), PartialCedentList::Succedent);
  // Types without a list of their own fall through to Other.
  for (const int32_t type : {1, 4, 9})
    EXPECT_EQ(PartialCedentListOf(type), PartialCedentList::Other) << type;
  EXPECT_EQ(PartialCedentListOf(5), PartialCedentList::FirstSet);
  EXPECT_EQ(PartialCedentListOf(6), PartialCedentList::SecondSet);
  EXPECT_EQ(PartialCedentListOf(7), PartialCedentList::AntecedentVar);
  EXPECT_EQ(PartialCedentListOf(8), PartialCedentList::SuccedentVar);
  CDBTaskKL kl;
  // Addresses are compared, so CedentList has to return the member list itself and not an equal
  // copy. Type 3 shares a list with the procedure's own type: 11 for KL here, 13 for ET below.
  EXPECT_EQ(&kl.CedentList(11), &kl.ColumnCedents());
  EXPECT_EQ(&kl.CedentList(3), &kl.ColumnCedents());
  EXPECT_EQ(&kl.CedentList(10), &kl.RowCedents());
  CDBTaskET et;
  EXPECT_EQ(&et.CedentList(13), &et.ClassCedents());
  EXPECT_EQ(&et.CedentList(3), &et.ClassCedents());
  EXPECT_EQ(&et.CedentList(12), &et.AttributeCedents());
}

// The vectors are compared element by element, so a table that moves within the delete order fails
// just like one that is missing.
TEST(TaskTables, ResultTablesRunInTheirDeleteOrder) {
  // The views are returned from the loop, so the table names need storage that outlives this call.
  auto names = [](TaskProcedure procedure) {
    std::vector<std::string_view> result;
    for (const ResultTable& table : TaskResultTables(procedure))
      result.push_back(table.name);
    return result;
  };
  using V = std::vector<std::string_view>;
  const V common{"tiCoefficient", "tiLiteralI", "tiHypothesis", "tiHypothesisExt"};
  // Puts the shared tables around those of one procedure: tiHypothesisInGroup first, then the
  // given names, then the four common ones. FT passes nothing and gets five names; MC passes three
  // and gets eight. The head is taken by value, so each call starts from its own list.
  auto with = [&](V head) {
    head.insert(head.begin(), "tiHypothesisInGroup");
    head.insert(head.end(), common.begin(), common.end());
    return head;
  };
  EXPECT_EQ(names(TaskProcedure::FT), with({}));
  EXPECT_EQ(names(TaskProcedure::MC), with({"tiMCVectorI", "tiMCCluster", "tiHypothesisMC"}));
  EXPECT_EQ(names(TaskProcedure::ET), with({"tiETCoefficient", "tiETRule", "tiETTrunk", "tiETNode", "tiETTree",
                                            "tiETBranch", "tiETSplit", "tiHypothesisET"}));
  EXPECT_EQ(names(TaskProcedure::AF), with({"tiHypothesisAF"}));
  EXPECT_EQ(names(TaskProcedure::DF), with({"tiHypothesisDF"}));
  EXPECT_EQ(names(TaskProcedure::DC), with({"tiDCFrequencyI", "tiHypothesisDC"}));
  EXPECT_EQ(names(TaskProcedure::DK), with({"tiDKFrequencyI", "tiHypothesisDK"}));
  EXPECT_EQ(names(TaskProcedure::CF), with({"tiCFFrequencyI", "tiHypothesisCF"}));
  EXPECT_EQ(names(TaskProcedure::KL), with({"tiKLFrequencyI", "tiHypothesisKL"}));
}

// Answers a single parameter, HypothesesCountMax, with 250 and reports the others as absent. A 250
// on a new task therefore shows that its limit came through this lookup.
class TaskParams : public DBParamsLookup {
public:
  std::optional<std::string> FindStrValue(std::string_view) const override { return std::nullopt; }
  std::optional<bool> FindBoolValue(std::string_view) const override { return std::nullopt; }
  std::optional<int32_t> FindLongValue(std::string_view name) const override {
    return name == "HypothesesCountMax" ? std::optional<int32_t>(250) : std::nullopt;
  }
};

// Holds one array per table, all on the same database. The arrays take the pointer from m_db while
// the fixture is being constructed, so the base class must have set m_db by then.
class TasksOnDriver : public test::MetabaseFixture {
protected:
  void SetUp() override {
    ModuleEnvironment::Current().MainThreadId = CurrentThreadId();
    // The lookup is in place before any task is constructed, as new tasks take their hypothesis
    // limit from it.
    m_db->SetParamsTable(&m_params);
    DatabaseFixture::SetUp();
    // Without a ready database the statements below have nothing to run on.
    if (!Ready())
      return;
    // This table has no row class in the CreateTables list, so it is made by hand with its single
    // row.
    Execute("CREATE TABLE tpParamsDB (ParamsDBID " + m_db->GetSQLIntegerName() + ")");
    Execute("INSERT INTO tpParamsDB (ParamsDBID) VALUES (1)");
    CreateTables<CDBUser, CDBDataTable, CDBAttribute, CDBTaskGroup, CDBTask, CDBTaskFT, CDBTaskKL, CDBTaskCF, CDBTaskDK,
                 CDBTaskDF, CDBTaskDC, CDBTaskAF, CDBTaskET, CDBTaskMC, CDBTaskWaitie, CDBTaskGridie>();
    // The default rows are set after the load. They supply group 1, which AddTask looks up.
    ASSERT_TRUE(m_groups.Load());
    ASSERT_TRUE(m_groups.SetDefaultRows());
    // The matrix gets ID 1, the number that the stored counter checks and the hand-written inserts
    // refer to.
    m_matrix = AddNewRow(std::make_unique<CDBDataTable>(1, "Loans", nullptr));
    ASSERT_NE(m_matrix, nullptr);
  }
  // ASSERT_TRUE returns only from the lambda around it. A table that cannot be created is reported
  // by name, and the remaining ones are still attempted.
  template <class... Rows>
  void CreateTables() {
    (
        [this] {
          CDBColumnArray columns(m_db.get());
          Rows::AppendColumns(columns);
          ASSERT_TRUE(CreateTableFromColumns(*m_db, columns)) << Rows::TableName();
        }(),
        ...);
  }
  int32_t StoredLong(const std::string& column, const std::string& table, const std::string& condition) {
    // The start value is one that no test expects, so a select that writes nothing cannot pass for
    // a stored 0 or 1. The 4 below is the size of the value in bytes.
    int32_t value = -99;
    EXPECT_TRUE(m_db->SelectValue(&value, 4, column, table, condition, ""));
    return value;
  }
  // Adds a task in group 1 on the fixture's matrix. Ownership goes to AddNewRow, so the returned
  // pointer is not the caller's to delete; callers check it for null before use.
  CDBTask* AddTask(int32_t id, const std::string& name) {
    return AddNewRow(std::make_unique<CDBTask>(id, name, nullptr, m_groups.FindRow(1), m_matrix));
  }

  TaskParams m_params;
  CSortDBUserArray m_users{m_db.get()};
  CSortDBDataTableArray m_matrices{m_db.get()};
  CSortDBAttributeArray m_attributes{m_db.get()};
  CSortDBTaskGroupArray m_groups{m_db.get()};
  CSortDBTaskArray m_tasks{m_db.get()};
  CSortDBTaskFTArray m_ft{m_db.get()};
  CSortDBTaskKLArray m_kl{m_db.get()};
  CSortDBTaskCFArray m_cf{m_db.get()};
  CSortDBTaskDKArray m_dk{m_db.get()};
  CSortDBTaskDFArray m_df{m_db.get()};
  CSortDBTaskDCArray m_dc{m_db.get()};
  CSortDBTaskAFArray m_af{m_db.get()};
  CSortDBTaskETArray m_et{m_db.get()};
  CSortDBTaskMCArray m_mc{m_db.get()};
  CSortDBTaskWaitieArray m_waities{m_db.get()};
  CSortDBTaskGridieArray m_gridies{m_db.get()};
  CDBDataTable* m_matrix = nullptr;
};

// Follows one task from its defaults through validation to removal, and checks the stored counters
// at each stage.
TEST_P(TasksOnDriver, NewTaskTakesItsDefaultsAndCountsItsMatrix) {
  // The task table is still empty, so NewID gives 1.
  CDBTask* task = AddTask(CDBTask::NewID(), "Loans by age");
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->GetID(), 1);
  EXPECT_FALSE(task->IsValid());
  EXPECT_EQ(task->GetGridProjectIDNumber(), -1);
  EXPECT_FALSE(task->GetPrimeCheck());
  EXPECT_TRUE(task->GetPrimeCheckMinLen());
  EXPECT_EQ(task->GetHypothesesCountMax(), 250);
  EXPECT_EQ(task->GetNotice(), "-");
  EXPECT_EQ(task->GetDescription(), "-");
  EXPECT_EQ(task->GetGenerationStatus(), kTaskNotGenerated);
  EXPECT_EQ(task->GetGenerationStartTime(), SDateTime{});
  EXPECT_TRUE(m_groups.FindRow(1)->Tasks().Contains(task));
  // The fixture's matrix had no tasks, so this 1 comes from the task just added.
  EXPECT_EQ(StoredLong("wSavedCountUsed", "tmMatrix", "MatrixID=1"), 1);
  EXPECT_EQ(StoredLong("HypothesesCountMax", "taTask", "TaskID=1"), 250);

  ASSERT_TRUE(task->SetValid(true));
  EXPECT_TRUE(task->IsValid());
  // The condition selects valid rows only, so finding ID 1 proves that SetValid reached the table
  // and not just the object.
  EXPECT_EQ(StoredLong("TaskID", "taTask", "DBObjectValid=" + m_db->GetTrueLiteral()), 1);

  // Tasks leave with their results by group: the row stays where it is.
  ASSERT_TRUE(task->Remove());
  // Removal drops the task from its group and takes the matrix counter back to 0, while the object
  // stays in the array and the row in the table.
  EXPECT_EQ(m_tasks.FindRow(1), task);
  EXPECT_EQ(task->GetID(), 1);
  EXPECT_FALSE(m_groups.FindRow(1)->Tasks().Contains(task));
  EXPECT_EQ(StoredLong("COUNT(*)", "taTask", ""), 1);
  EXPECT_EQ(StoredLong("wSavedCountUsed", "tmMatrix", "MatrixID=1"), 0);
}

// A user's counter follows the tasks already added. Adding counts the owner, SetUser moves the
// count from one user to the other, and Remove takes it back.
TEST_P(TasksOnDriver, OwnerCountsItsTasksThroughAddSetUserAndRemove) {
  ASSERT_TRUE(m_users.SetDefaultRows());
  CDBUser* owner = m_users.FindRow(2);
  CDBUser* admin = m_users.FindRow(1);
  SetCurrentUser(owner);
  auto stored = [&](int32_t user) { return StoredLong("wSavedCountUsed", "tpUser", "UserID=" + std::to_string(user)); };
  auto pending = std::make_unique<CDBTask>(1, "Owned", nullptr, m_groups.FindRow(1), m_matrix);
  pending->SetUser(admin); // not added yet: nothing moves
  EXPECT_EQ(stored(1), 0);
  // Ownership returns to user 2 before the add, so the add must count user 2 although admin was
  // set in between.
  pending->SetUser(owner);
  CDBTask* task = AddNewRow(std::move(pending));
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->GetUser(), owner);
  EXPECT_EQ(stored(2), 1);
  task->SetUser(admin);
  // The hand-over moves exactly one: user 1 goes from 0 to 1 and user 2 from 1 to 0.
  EXPECT_EQ(stored(1), 1);
  EXPECT_EQ(stored(2), 0);
  task->SetUser(admin);
  EXPECT_EQ(stored(1), 1) << "the same owner moves nothing";
  ASSERT_TRUE(task->Remove());
  EXPECT_EQ(stored(1), 0);
  EXPECT_EQ(admin->GetSavedCountUsed(), 0);
  // The users go away with the fixture, so the current user must not keep pointing at one of them.
  SetCurrentUser(nullptr);
}

TEST_P(TasksOnDriver, LoadFillsGroupsByNameWithValidTasksOnly) {
  // Renames the default group directly in the table, so that SetDefaultRows has a name to restore
  // after the load.
  Execute("UPDATE taTaskGroup SET Name='Old name' WHERE TaskGroupID=1");
  const std::string yes = m_db->GetTrueLiteral();
  const std::string no = m_db->GetFalseLiteral();
  Execute("INSERT INTO taTaskGroup (TaskGroupID, Name, Notice, ShortName) VALUES (2, 'Mine', '-', 'M')");
  // The rows go in out of name order, with "a" and "A" differing only in case, one task that is
  // not valid and one in the second group.
  for (const auto& [id, name, group, valid] :
       {std::tuple{3, "b", 1, yes}, std::tuple{2, "A", 1, yes}, std::tuple{1, "a", 1, yes}, std::tuple{4, "c", 1, no},
        std::tuple{5, "d", 2, yes}})
    Execute("INSERT INTO taTask (TaskID, Name, TaskGroupID, MatrixID, DBObjectValid, GridProjectIDNumber) VALUES (" +
            std::to_string(id) + ", '" + name + "', " + std::to_string(group) + ", 1, " + valid + ", -1)");

  // Groups are loaded ahead of the tasks, since the loaded tasks are entered in their groups'
  // lists.
  CSortDBTaskGroupArray groups(m_db.get());
  ASSERT_TRUE(groups.Load());
  ASSERT_TRUE(groups.SetDefaultRows());
  EXPECT_EQ(groups.FindRow(1)->GetName(), "Default group of tasks");
  CSortDBTaskArray tasks(m_db.get());
  ASSERT_TRUE(tasks.Load());
  // The array holds all five tasks, including the invalid one; only the group lists filter.
  ASSERT_EQ(tasks.GetSize(), 5);
  std::vector<int32_t> order;
  for (const CDBTask* task : groups.FindRow(1)->Tasks())
    order.push_back(task->GetID());
  // Both spellings of "a" come before "b". A plain byte comparison would put "A", task 2, in front
  // of task 1. Task 4 belongs to this group but is not valid, so it is absent.
  EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(groups.FindRow(2)->Tasks().GetSize(), 1);
  EXPECT_EQ(tasks.FindRow(5)->GetTaskGroup(), groups.FindRow(2));

  // Supplies a non-null context without a real window. It points at a single char, so nothing may
  // be read through it.
  const char window = 0;
  const auto* context = reinterpret_cast<const WindowContext*>(&window);
  EXPECT_FALSE(groups.FindRow(1)->CanDelete(context));
  EXPECT_FALSE(groups.FindRow(2)->CanDelete(context));
  // Taking its only task out of the list is enough to turn the answer for group 2 from refused to
  // allowed.
  groups.FindRow(2)->Tasks().Remove(tasks.FindRow(5));
  EXPECT_TRUE(groups.FindRow(2)->CanDelete(context));
}

// Each step sets up one reason for refusal and clears the earlier ones, so a wrong answer points
// to a single guard.
TEST_P(TasksOnDriver, DeletionGuardsDecideInTheirOrder) {
  // The watch starts before the first refusal, so the check at the end covers all of them.
  test::ErrorLogWatch log;
  const char window = 0;
  const auto* context = reinterpret_cast<const WindowContext*>(&window);
  CDBTask* task = AddTask(1, "Guarded");
  ASSERT_NE(task, nullptr);
  EXPECT_TRUE(task->CanDelete(context));
  // A local user that is never added. The task is handed back below, so it does not keep a pointer
  // to this object after the test.
  CDBUser someoneElse;
  task->SetUser(&someoneElse);
  EXPECT_FALSE(task->CanDelete(context)) << "another user's idle task";
  task->SetUser(nullptr); // the current user of the test
  for (const int32_t status : {kTaskWaiting, kTaskRunning, kTaskRequest}) {
    task->SetGenerationStatus(status);
    EXPECT_FALSE(task->CanDelete(context)) << status;
  }
  // With the status back at solved, only the grid state can refuse. Project 0 with status 1 is on
  // the grid and blocks; with status 3 it is not and the task may go.
  task->SetGenerationStatus(kTaskSolved);
  task->SetGridProject(0, 1);
  EXPECT_FALSE(task->CanDelete(context));
  task->SetGridProject(0, 3);
  EXPECT_TRUE(task->CanDelete(context));
  // The stored counter decides, not the member.
  Execute("UPDATE taTask SET wSavedCountUsed=1 WHERE TaskID=1");
  EXPECT_FALSE(task->CanDelete(context));
  EXPECT_EQ(task->UseCounter(), 1);
  EXPECT_EQ(log.NewText(), "") << "refusals are never logged";
}

// The row is changed by SQL behind the object, so the getters can show the new values only if the
// refresh reads them from the table.
TEST_P(TasksOnDriver, RefreshRereadsStatusButNotTheLimit) {
  CDBTask* task = AddTask(1, "Running");
  ASSERT_NE(task, nullptr);
  // A lower half of -1 is the bit pattern 0xFFFFFFFF; with an upper half of 1 the count must read
  // 0x1FFFFFFFF. The semicolon inside the message checks that the text comes back whole.
  Execute("UPDATE taTask SET TaskGenerationStatus=3, GenerationNrOfTests=-1, GenerationNrOfTests_Hi=1, "
          "GenerationTotalTime=1500, GridProjectIDNumber=7, GenerationMsg='Done; checked', "
          "GenerationVersionTag='v2', HypothesesCountMax=9 WHERE TaskID=1");
  task->RefreshGenerationStatus();
  EXPECT_TRUE(task->IsSolved());
  EXPECT_EQ(CDBTask::GetGenerationStatusName(task->GetGenerationStatus()), "Solved");
  EXPECT_EQ(task->GetGenerationNrOfTests(), int64_t{0x1FFFFFFFF});
  EXPECT_EQ(task->GetGenerationTotalTime(), 1500);
  EXPECT_EQ(task->GetGridProjectIDNumber(), 7);
  EXPECT_EQ(task->GetGenerationMsg(), "Done; checked");
  EXPECT_EQ(task->GetGenerationVersionTag(), "v2");
  // The table now says 9, but the limit is a setting and not a status, so the object keeps its
  // 250.
  EXPECT_EQ(task->GetHypothesesCountMax(), 250);
}

// The source gets values of both kinds. Description, disabled flag and iteration index must carry
// over, while generation status and message start afresh.
TEST_P(TasksOnDriver, CloneKeepsTheSettingsNotTheStatus) {
  CDBTask* source = AddTask(1, "Source");
  ASSERT_NE(source, nullptr);
  source->SetGenerationStatus(kTaskSolved);
  source->SetGenerationIterationIndex(4);
  source->SetDisabled(true);
  source->SetDescription("Loans");
  source->SetGenerationMsg("old");
  auto clone = source->Clone();
  // The clone already has the next free ID, although it is neither attached nor stored until
  // AddNewRow.
  EXPECT_EQ(clone->GetID(), 2);
  EXPECT_EQ(clone->GetName(), "Source");
  EXPECT_EQ(clone->GetMatrix(), m_matrix);
  EXPECT_EQ(clone->GetTaskGroup(), m_groups.FindRow(1));
  EXPECT_EQ(CDBTask::GetGenerationStatusName(clone->GetGenerationStatus()), "Not generated");
  EXPECT_EQ(clone->GetGenerationIterationIndex(), 4);
  EXPECT_TRUE(clone->IsDisabled());
  EXPECT_EQ(clone->GetDescription(), "Loans");
  EXPECT_EQ(clone->GetGenerationMsg(), "");
  EXPECT_FALSE(clone->IsAttached());
  ASSERT_NE(AddNewRow(std::move(clone)), nullptr);
  // Source and clone each count once on the shared matrix.
  EXPECT_EQ(StoredLong("wSavedCountUsed", "tmMatrix", "MatrixID=1"), 2);
}

// A new procedure row of `Row` for `source`, added, then duplicated for
// `target` and added: the copy links into the target and carries the values.
template <class Row>
void ExpectDuplicates(CDBTask* source, CDBTask* target) {
  SCOPED_TRACE(Row::TableName());
  Row* original = AddNewRow(std::make_unique<Row>(Row::NewID(), source));
  ASSERT_NE(original, nullptr);
  // Adding the row is what enters it in the task's slot for this procedure.
  EXPECT_EQ(source->GetProcedureRow(Row::kProcedure), original);
  Row* copy = AddNewRow(original->Duplicate(target));
  ASSERT_NE(copy, nullptr);
  // The next ID follows directly because each row class is used once per test, on an empty table.
  EXPECT_EQ(copy->GetID(), original->GetID() + 1);
  EXPECT_EQ(copy->GetTask(), target);
  EXPECT_EQ(target->GetProcedureRow(Row::kProcedure), copy);
  // Linking the copy into the target must leave the source with its original.
  EXPECT_EQ(Row::ProcedureRowOf(source), original);
  // Removing the copy empties the target's slot again.
  ASSERT_TRUE(copy->Remove());
  EXPECT_EQ(target->GetProcedureRow(Row::kProcedure), nullptr);
}

// One pair of tasks serves all nine row classes, since each procedure has its own slot in the
// task. The originals stay linked to the source.
TEST_P(TasksOnDriver, EveryProcedureRowDuplicates) {
  CDBTask* source = AddTask(1, "Source");
  CDBTask* target = AddTask(2, "Target");
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  ExpectDuplicates<CDBTaskFT>(source, target);
  ExpectDuplicates<CDBTaskKL>(source, target);
  ExpectDuplicates<CDBTaskCF>(source, target);
  ExpectDuplicates<CDBTaskDK>(source, target);
  ExpectDuplicates<CDBTaskDF>(source, target);
  ExpectDuplicates<CDBTaskDC>(source, target);
  ExpectDuplicates<CDBTaskAF>(source, target);
  ExpectDuplicates<CDBTaskET>(source, target);
  ExpectDuplicates<CDBTaskMC>(source, target);
}

// Defaults are read from rows not yet added; three of the rows are then stored and loaded into
// fresh arrays.
TEST_P(TasksOnDriver, ProcedureRowsStartWithTheirDefaultsAndSurviveTheLoad) {
  CDBTask* task = AddTask(1, "Trees");
  ASSERT_NE(task, nullptr);
  auto et = std::make_unique<CDBTaskET>(1, task);
  EXPECT_DOUBLE_EQ(et->GetTreeQualityMin(), 0.8);
  EXPECT_FALSE(et->GetTreeQualityMinTest());
  EXPECT_DOUBLE_EQ(et->GetNodePurityMin(), 0.99);
  EXPECT_EQ(et->GetNodeFreqMin(), 20);
  EXPECT_EQ(et->GetTreeDepthMax(), 5);
  EXPECT_EQ(et->GetTreeCountMax(), 500);
  EXPECT_EQ(et->GetEtTrunkCountMax(), 9999);
  // A row constructed without a task starts at 99, not at the 5 of a new row for a task.
  EXPECT_EQ(CDBTaskET().GetTreeDepthMax(), 99);
  auto mc = std::make_unique<CDBTaskMC>(1, task);
  EXPECT_EQ(mc->GetTargetClusterMin(), 2);
  EXPECT_EQ(mc->GetTargetClusterMax(), 2);
  EXPECT_EQ(mc->GetClusterCountMax(), 500);
  EXPECT_DOUBLE_EQ(mc->GetRatioMax(), 1.0);
  EXPECT_DOUBLE_EQ(mc->GetFreqQualityMin(), 0.9);
  auto ft = std::make_unique<CDBTaskFT>(1, task);
  EXPECT_DOUBLE_EQ(ft->GetParamP(), 0.9);
  EXPECT_DOUBLE_EQ(ft->GetParamChiAlpha(), 0.05);
  EXPECT_TRUE(ft->GetParamBASERelativ());
  EXPECT_TRUE(ft->GetProlongSameFreqCoefficient());
  EXPECT_TRUE(ft->GetProlongSameFreqLiteral());
  EXPECT_FALSE(ft->GetPrimeCheck());
  EXPECT_TRUE(ft->GetPrimeCheckMinLen());
  ASSERT_NE(AddNewRow(std::move(et)), nullptr);
  ASSERT_NE(AddNewRow(std::move(mc)), nullptr);
  ASSERT_NE(AddNewRow(std::move(ft)), nullptr);

  CSortDBTaskArray tasks(m_db.get());
  ASSERT_TRUE(task->SetValid(true));
  CSortDBTaskETArray ets(m_db.get());
  CSortDBTaskMCArray mcs(m_db.get());
  CSortDBTaskFTArray fts(m_db.get());
  // Tasks come first, because each procedure row links itself to its task while loading.
  ASSERT_TRUE(tasks.Load());
  ASSERT_TRUE(ets.Load());
  ASSERT_TRUE(mcs.Load());
  ASSERT_TRUE(fts.Load());
  const CDBTask* loaded = tasks.FindRow(1);
  EXPECT_EQ(loaded->GetProcedureRow(TaskProcedure::ET), ets.FindRow(1));
  EXPECT_EQ(loaded->GetProcedureRow(TaskProcedure::MC), mcs.FindRow(1));
  // A 5 here must come from the table, as the default constructor would have left 99.
  EXPECT_EQ(ets.FindRow(1)->GetTreeDepthMax(), 5);
  EXPECT_EQ(mcs.FindRow(1)->GetClusterCountMax(), 500);
  EXPECT_TRUE(fts.FindRow(1)->GetPrimeCheckMinLen());
}

// Two counts are followed: the task's own references to an attribute and the stored use counter of
// the attribute. Both may move only while the procedure row is linked.
TEST_P(TasksOnDriver, AggregateAttributeIsCountedAndHeldWhileLinked) {
  CDBTask* task = AddTask(1, "Aggregates");
  ASSERT_NE(task, nullptr);
  CDBAttribute* attribute = AddNewRow(std::make_unique<CDBAttribute>(1, "Amount", nullptr, nullptr));
  ASSERT_NE(attribute, nullptr);
  auto row = std::make_unique<CDBTaskMC>(1, task);
  row->SetClassQuantity(attribute);
  EXPECT_EQ(task->GetAttributeRefCount(attribute), 0) << "not linked yet";
  CDBTaskMC* mc = AddNewRow(std::move(row));
  ASSERT_NE(mc, nullptr);
  EXPECT_EQ(task->GetAttributeRefCount(attribute), 1);
  EXPECT_EQ(StoredLong("wSavedCountUsed", "tmQuantity", "QuantityID=1"), 1) << "counted once, by the Add";
  CDBAttribute* other = AddNewRow(std::make_unique<CDBAttribute>(2, "Term", nullptr, nullptr));
  ASSERT_NE(other, nullptr);
  // On a linked row the change takes effect at once: the first attribute goes from 1 to 0 and the
  // second from 0 to 1, in the task and in the table.
  mc->SetClassQuantity(other);
  EXPECT_EQ(task->GetAttributeRefCount(attribute), 0);
  EXPECT_EQ(task->GetAttributeRefCount(other), 1);
  EXPECT_EQ(StoredLong("wSavedCountUsed", "tmQuantity", "QuantityID=1"), 0);
  EXPECT_EQ(StoredLong("wSavedCountUsed", "tmQuantity", "QuantityID=2"), 1);
  // Removing the row releases the attribute it still holds, so the task is left with none.
  ASSERT_TRUE(mc->Remove());
  EXPECT_EQ(task->GetAttributesInUseCount(), 0u);
  EXPECT_EQ(StoredLong("wSavedCountUsed", "tmQuantity", "QuantityID=2"), 0);
}

TEST_P(TasksOnDriver, ResultsAreDeletedByTaskForTheAttachedTables) {
  // Only these two tables are attached to the database as arrays, and they are the two whose
  // emptied rows are checked below.
  CSortDBObjectArray hypotheses;
  hypotheses.SetTableInfo(500, "tiHypothesis");
  hypotheses.AttachDatabase(m_db.get());
  CSortDBObjectArray trunks;
  trunks.SetTableInfo(577, "tiETTrunk");
  trunks.AttachDatabase(m_db.get());
  const std::string type = m_db->GetSQLIntegerName();
  // Every result table of the procedure exists, as the metabase may have
  // attached any of them; another procedure's table is left alone.
  std::vector<std::string> tables{"tiHypothesisMC"};
  for (const ResultTable& table : TaskResultTables(TaskProcedure::ET))
    tables.emplace_back(table.name);
  for (const std::string& table : tables) {
    Execute("CREATE TABLE " + table + " (ID " + type + ", TaskID " + type + ")");
    // Each table gets one row for task 7 and one for task 8, so a delete that ignores the task ID
    // shows up as a missing second row.
    Execute("INSERT INTO " + table + " (ID, TaskID) VALUES (1, 7)");
    Execute("INSERT INTO " + table + " (ID, TaskID) VALUES (2, 8)");
  }
  ASSERT_TRUE(DeleteTaskResults(*m_db, 7, TaskProcedure::ET));
  EXPECT_EQ(StoredLong("COUNT(*)", "tiHypothesis", "TaskID=7"), 0);
  EXPECT_EQ(StoredLong("COUNT(*)", "tiETTrunk", "TaskID=7"), 0);
  EXPECT_EQ(StoredLong("COUNT(*)", "tiETTrunk", "TaskID=8"), 1);
  EXPECT_EQ(StoredLong("COUNT(*)", "tiHypothesisMC", "TaskID=7"), 1) << "not a table of this procedure";
  // Nothing may remain queued: the deletes have to be carried out by the time the call returns.
  EXPECT_FALSE(m_db->HasPendingGroupDeletes());
}

// The second waiting row leaves TaskID unset. It must load all the same and report that it has no
// task, while the first links to the task object already in memory.
TEST_P(TasksOnDriver, QueueRowsLoadWithOrWithoutTheirTask) {
  CDBTask* task = AddTask(1, "Queued");
  ASSERT_NE(task, nullptr);
  Execute("INSERT INTO taTaskWaitie (TaskWaitieID, TaskID, StubTaskID, StubTaskName) VALUES (1, 1, 5, 'stub')");
  Execute("INSERT INTO taTaskWaitie (TaskWaitieID, StubTaskID) VALUES (2, 6)");
  Execute("INSERT INTO taTaskGridie (TaskGridieID, TaskID, JobsCompletedProc, PartialResultsCount) VALUES "
          "(1, 1, 40, 3)");
  ASSERT_TRUE(m_waities.Load());
  ASSERT_TRUE(m_gridies.Load());
  ASSERT_EQ(m_waities.GetSize(), 2);
  EXPECT_EQ(m_waities.FindRow(1)->GetTask(), task);
  EXPECT_EQ(m_waities.FindRow(1)->GetStubTaskName(), "stub");
  EXPECT_TRUE(m_waities.FindRow(2)->HasNoTask());
  EXPECT_EQ(m_gridies.FindRow(1)->GetJobsCompletedProc(), 40);
  EXPECT_TRUE(m_waities.IsSystemTable());
  EXPECT_FALSE(m_waities.IsUserDataTable());
  EXPECT_EQ(m_gridies.GetDataGroup(), -1);
}

// TEST_P only defines the cases; this line instantiates them for the drivers.
ZELKOR_ON_BOTH_DRIVERS(TasksOnDriver);

} // namespace
} // namespace zelkor
