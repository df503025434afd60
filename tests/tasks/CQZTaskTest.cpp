// The task base and the tasks with results over a real metabase: the
// factory's refusals and skips, the generation life cycle on the task row
// with the generation lock between two connections, the messages, the
// hypothesis output file, the hypothesis limit, the deletion of results and
// the activity rows of a run.
#include "model/ObjectOwnership.h"
#include "tasks/CQZTaskTop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../model/ObjectModelFixture.h"
#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/ProcessContext.h"
#include "core/process/SharedConstants.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/DBTableUnit.h"
#include "model/CQZMetabase.h"
#include "model/CQZValidator.h"
#include "model/TagArray.h"
#include "model/system/CQZTaskGroup.h"
#include "support/ErrorLogWatch.h"
#include "support/FaultLoop.h"
#include "support/TempDir.h"
#include "support/WrapNames.h"
#include "tasks/COutputASCII.h"
#include "tasks/GenerationLog.h"

namespace zelkor {
namespace {

// The SQL text in these tests spells the ID out as 7, so a change here alone would part the lock
// checks from the row that SetUp inserts.
constexpr int32_t kTaskID = 7;

// A procedure class in the shape every procedure class has: its results
// are the 4ft family's.
class ResultTask : public CQZTaskTop {
public:
  using CQZTaskTop::CQZTaskTop;
  // Only the family is chosen here; DeleteProcedureResults does the work, so the results tests
  // below exercise the base's deletion code.
  [[nodiscard]] bool DeleteResults() override { return DeleteProcedureResults(TaskProcedure::FT); }
};

// A stopwatch in milliseconds that a test moves by hand. It is shared by the whole program and is
// not reset between tests, so a test that measures time sets its own start value first.
uint32_t g_ticks = 0;
uint32_t TestTicks() { return g_ticks; }
// Appears in the export file names as 20260314092653.
SDateTime FixedNow() { return SDateTime(2026, 3, 14, 9, 26, 53); }

// Works with two connections to one metabase: Metabase() is the one the task writes through, while
// the lock tests use m_db to play a second run.
class TaskTest : public test::ObjectModelTest {
protected:
  void SetUp() override {
    ObjectModelTest::SetUp();
    // Returning from SetUp does not stop the test body, which is why the tests repeat the Ready()
    // check as an assertion.
    if (!Ready())
      return;
    // A task that has never run: no status, no iteration and no keyword in its Notice. It also has
    // no row in taTaskFT, so a test that needs the procedure row inserts it before the load.
    Execute("INSERT INTO taTask (TaskID, Name, UserID, TaskGroupID, TaskSubTypeID, DBObjectValid, Notice, "
            "HypothesesCountMax) VALUES (7, 'Churn', 1, 1, 1, 1, '-', 100)");
  }
  void TearDown() override {
    // The environment is shared by the process. A failed ASSERT can leave a test with database
    // access switched off or a temporary install root set, and the reset keeps that from reaching
    // the next test.
    ModuleEnvironment::Current() = {};
    ObjectModelTest::TearDown();
  }

  // Loads the model, then the task as a procedure object; the root owns it.
  ResultTask* LoadTask() {
    // Other options are left as they are, so a test that needs more, such as TaskDescription, sets
    // it before it calls LoadTask.
    LoadOptions::Current().MainData = LoadOptions::Current().FTResult = LoadOptions::Current().Interpretation = true;
    // The test makes its own object of the task; the model's load makes none.
    Root().SetTaskLoader([](CQZMetabase&) { return true; });
    EXPECT_TRUE(Root().LoadData());
    auto* row = FindDBRow<CDBTask>(kTaskID, &Metabase());
    EXPECT_NE(row, nullptr);
    if (row == nullptr)
      return nullptr;
    auto task = std::make_unique<ResultTask>(row);
    EXPECT_TRUE(task->LinkAfterLoad());
    // The unique_ptr gives the object up here, so callers hold a borrowed pointer. It can be null,
    // hence the check below and the ASSERT_NE after each call.
    ResultTask* linked = HandOverIfRegistered(std::move(task));
    if (linked != nullptr)
      linked->SetTickSource(&TestTicks);
    return linked;
  }
  // Reads the stored row, not the task's record in memory. The two differ when a run has no
  // database access, and the tests compare both.
  int32_t TaskColumn(const std::string& column) { return Stored("taTask", column, "TaskID = 7"); }
  // The lock is a single row in tpParamsDB whose value is the ID of the task holding it; -1 means
  // that it is free.
  int32_t LockHolder() { return Stored("tpParamsDB", "longValue", "Name = 'TaskGenLock'"); }
};

// Has the shape that a factory line expects of its creator function.
std::unique_ptr<CQZTask> MakeResultTask(CDBTask* row) { return std::make_unique<ResultTask>(row); }

TEST_P(TaskTest, TheFactoryRefusesUnknownSubtypesAndSkipsTheRest) {
  ASSERT_TRUE(Ready());
  struct Row {
    int32_t id;
    int32_t subType;
    bool procedureRow;
    bool valid;
  };
  // Task 7 (subtype 1, no procedure row) gives no object, silently.
  const Row rows[] = {{2, 2, false, true}, {4, 4, false, true}, {5, 5, false, true},
                      {8, 1, true, true},  {9, 1, true, false}, {10, 13, true, true}};
  for (const Row& row : rows) {
    Execute("INSERT INTO taTask (TaskID, Name, UserID, TaskGroupID, TaskSubTypeID, DBObjectValid) VALUES (" +
            std::to_string(row.id) + ", 'T" + std::to_string(row.id) + "', 1, 1, " + std::to_string(row.subType) +
            ", " + (row.valid ? "1" : "0") + ")");
    // Tasks 8 and 9 get a 4ft procedure row, so validity is the only thing that tells them apart.
    // Task 10 gets its row in taTaskMC below, and tasks 2, 4 and 5 have none.
    if (row.procedureRow && row.subType == 1)
      Execute("INSERT INTO taTaskFT (TaskFTID, TaskID) VALUES (" + std::to_string(row.id) + ", " +
              std::to_string(row.id) + ")");
  }
  Execute("INSERT INTO taTaskMC (TaskMCID, TaskID) VALUES (10, 10)");
  LoadOptions::Current().MainData = true;
  // Created before the load so that the messages the load writes are in NewText().
  test::ErrorLogWatch log;
  ASSERT_TRUE(Root().LoadData());
  // The built-in lines make the 4ft task 8 and the clustering task 10 (9 is
  // invalid).
  ASSERT_EQ(Root().Tasks().GetSize(), 2);
  EXPECT_NE(Root().Tasks().FindByID(8), nullptr);
  EXPECT_NE(Root().Tasks().FindByID(10), nullptr);
  EXPECT_NE(log.NewText().find("Unknown type of task in 'taTask'! (2, T2)"), std::string::npos) << log.NewText();
  EXPECT_NE(log.NewText().find("Unknown type of task in 'taTask'! (4, T4)"), std::string::npos);
  EXPECT_EQ(log.NewText().find("(5, T5)"), std::string::npos) << "subtype 5 has no class and no message";
  EXPECT_EQ(log.NewText().find("(7, Churn)"), std::string::npos);

  // A filled line makes the object of a valid row with its procedure row.
  const TaskFactoryLine factory[] = {{1, TaskProcedure::FT, &MakeResultTask}, {13, TaskProcedure::MC, nullptr}};
  // The tasks from the first load have to leave all three lists, or the sizes checked below would
  // count them as well.
  Root().TaskGroups().GetDefaultGroup()->Tasks().RemoveAll();
  Root().Tasks().DeleteAll();
  Root().RegisteredTasks().RemoveAll();
  ASSERT_TRUE(CQZTask::CreateTasks(Root(), factory));
  ASSERT_EQ(Root().Tasks().GetSize(), 1);
  EXPECT_EQ(Root().Tasks().GetAt(0)->GetRecord()->GetID(), 8);
  EXPECT_EQ(Root().RegisteredTasks().GetSize(), 1);
  EXPECT_EQ(Root().TaskGroups().GetDefaultGroup()->Tasks().GetSize(), 1) << "the group lists its task";
}

TEST_P(TaskTest, QueueRowsPointToTheirTaskObjects) {
  ASSERT_TRUE(Ready());
  Execute("INSERT INTO taTaskFT (TaskFTID, TaskID) VALUES (1, 7)");
  Execute("INSERT INTO taTaskWaitie (TaskWaitieID, TaskID, StubTaskID) VALUES (1, 7, 0)");
  Execute("INSERT INTO taTaskGridie (TaskGridieID, TaskID, StubTaskID) VALUES (1, 7, 0)");
  // Static, so the lambda below can name it without a capture and the lines still exist when
  // LoadData calls the loader.
  static constexpr TaskFactoryLine kFactory[] = {{1, TaskProcedure::FT, &MakeResultTask}};
  // Set before LoadData, which calls it. The task objects therefore come from the same load as the
  // queue rows that must point to them.
  Root().SetTaskLoader([](CQZMetabase& root) { return CQZTask::CreateTasks(root, kFactory); });
  LoadOptions::Current().MainData = LoadOptions::Current().TaskPooler = LoadOptions::Current().GridPooler = true;
  ASSERT_TRUE(Root().LoadData());
  ASSERT_EQ(Root().Tasks().GetSize(), 1);
  CDBWrap* task = Root().Tasks().GetAt(0);
  EXPECT_EQ(static_cast<CQZTaskWaitie*>(Root().TaskWaities().GetAt(0))->GetTask(), task);
  EXPECT_EQ(static_cast<CQZTaskGridie*>(Root().TaskGridies().GetAt(0))->GetTask(), task);
}

TEST_P(TaskTest, ASaveFailsWhenTheProcedureRowIsNotWritten) {
  ASSERT_TRUE(Ready());
  Execute("INSERT INTO taTaskFT (TaskFTID, TaskID) VALUES (1, 7)");
  ResultTask* task = LoadTask();
  ASSERT_NE(task, nullptr);
  // This save succeeds under the same conditions, so the refusal below can only come from the
  // fault.
  EXPECT_TRUE(task->Save());
  // The fault names the procedure table's statement alone: the save must report failure even
  // though the task's own row is not the one refused.
  Metabase().SetStatementFault("UPDATE taTaskFT");
  EXPECT_FALSE(task->Save());
  Metabase().ClearStatementFault();
}

TEST_P(TaskTest, TheLifeCycleWritesTheRowAndFreesTheLock) {
  ASSERT_TRUE(Ready());
  ResultTask* task = LoadTask();
  ASSERT_NE(task, nullptr);
  CQZValidator validator;
  ASSERT_TRUE(task->CheckGenerovani(validator));
  // Set before InitGenerovani so that the run starts at 1000 and not at zero, which makes a
  // missing subtraction visible in the time checked below.
  g_ticks = 1000;
  ASSERT_TRUE(task->InitGenerovani(CQZTask::kWorkerPlatformType));
  EXPECT_TRUE(task->IsGenerationInProgress());
  EXPECT_EQ(TaskColumn("TaskGenerationStatus"), kTaskRunning);
  // The inserted row counts as iteration 0, and each start adds one.
  EXPECT_EQ(TaskColumn("GenerationIterationIndex"), 1);
  EXPECT_EQ(TaskColumn("GenerationPlatformType"), 1);
  EXPECT_EQ(TaskColumn("GridProjectStatus"), 1);
  EXPECT_EQ(LockHolder(), kTaskID);

  // The time runs on the stopwatch: whole seconds, whatever the wall clock.
  g_ticks = 1000 + 20500;
  ASSERT_TRUE(task->UpdateGenerationTime());
  // 21500 - 1000 = 20500 ms, cut down to 20000. Without the subtraction of the start the result
  // would be 21000.
  EXPECT_EQ(task->GetTaskRecord()->GetGenerationTotalTime(), 20000);

  task->DoneGenerovani();
  EXPECT_FALSE(task->IsGenerationInProgress());
  EXPECT_EQ(TaskColumn("TaskGenerationStatus"), kTaskSolved);
  EXPECT_EQ(TaskColumn("HypothesisGenerated"), 1);
  EXPECT_EQ(TaskColumn("GridProjectStatus"), 3);
  // The ticks have not moved since the update above, so the end of the run stores the same 20000.
  EXPECT_EQ(TaskColumn("GenerationTotalTime"), 20000);
  EXPECT_EQ(StoredText("taTask", "GenerationVersionTag", "TaskID = 7"), "27.19.01");
  EXPECT_EQ(LockHolder(), -1);
  std::string status;
  ASSERT_TRUE(task->GetTagValue(status, "GenerationStatus"));
  EXPECT_EQ(status, "Solved");
  EXPECT_FALSE(task->CanStart()) << "a finished task is reset before it runs again";

  // InitGenerovani does not ask CanStart itself: it starts this solved task, for which CanStart
  // has just answered false. That question is left to the caller.
  ASSERT_TRUE(task->InitGenerovani(CQZTask::kWorkerPlatformType));
  EXPECT_EQ(TaskColumn("GenerationIterationIndex"), 2);
  // The flag is set between start and end, and DoneGenerovani reads it to store kTaskInterrupted
  // in place of kTaskSolved.
  task->GetTaskRecord()->SetGenerationInterrupted(true);
  task->DoneGenerovani();
  EXPECT_EQ(TaskColumn("TaskGenerationStatus"), kTaskInterrupted);
  // Texts chosen by the test show that the tag takes its answer from the shared texts. An
  // interrupted run also counts as finished.
  Context().SharedTexts().SetYesNoTexts("Ano", "Ne");
  ASSERT_TRUE(task->GetTagValue(status, "IsGenerationFinished"));
  EXPECT_EQ(status, "Ano");
}

TEST_P(TaskTest, ALockHeldByAnotherConnectionRefusesTheRun) {
  ASSERT_TRUE(Ready());
  ResultTask* task = LoadTask();
  ASSERT_NE(task, nullptr);
  // The fixture's own connection is the other run.
  CSortDBParamsMBArray& other = m_db->GetParams();
  // Taking the lock needs two calls: CheckTaskGenLock asks whether task 99 may have it, and
  // RefreshTaskGenLock then stamps it.
  ASSERT_TRUE(other.CheckTaskGenLock(99));
  ASSERT_TRUE(other.RefreshTaskGenLock(99));

  CQZValidator validator;
  // The refusal is recorded twice, as the message in the task's row and as one error in the
  // validator.
  EXPECT_FALSE(task->CheckGenerovani(validator));
  const std::string message = "The task is already running (7, Churn)";
  EXPECT_EQ(StoredText("taTask", "GenerationMsg", "TaskID = 7"), message);
  EXPECT_EQ(validator.GetErrorCount(), 1);
  EXPECT_FALSE(task->InitGenerovani(CQZTask::kWorkerPlatformType));
  EXPECT_EQ(TaskColumn("TaskGenerationStatus"), kTaskNotGenerated) << "nothing else changes";
  // InitGenerovani tests the lock for itself and appends its own refusal to the first, joined by a
  // semicolon and a space.
  EXPECT_EQ(StoredText("taTask", "GenerationMsg", "TaskID = 7"), message + "; " + message);
  EXPECT_EQ(LockHolder(), 99);

  // Free again, the task runs, and the lock it holds refuses the other.
  other.ReleaseTaskGenLock();
  ASSERT_TRUE(task->InitGenerovani(CQZTask::kWorkerPlatformType));
  EXPECT_FALSE(other.CheckTaskGenLock(99));
  task->DoneGenerovani();
  EXPECT_EQ(LockHolder(), -1);
}

// The next run keeps the lock it holds: a lock this process stamped within
// the refresh interval is trusted without reading the row; any other is
// tested and taken as at the start.
TEST_P(TaskTest, TheNextRunKeepsAFreshLockWithoutReadingIt) {
  ASSERT_TRUE(Ready());
  ResultTask* task = LoadTask();
  ASSERT_NE(task, nullptr);
  CSortDBParamsMBArray& other = m_db->GetParams();
  ASSERT_TRUE(other.CheckTaskGenLock(99));
  ASSERT_TRUE(other.RefreshTaskGenLock(99));
  // Task 7 has not stamped the lock yet, so there is nothing fresh to trust: the call tests the
  // row, finds 99 and refuses.
  EXPECT_FALSE(task->KeepGenerationLock());
  EXPECT_EQ(task->GetTaskRecord()->GetGenerationMsg(), "The task is already running (7, Churn)");
  EXPECT_EQ(LockHolder(), 99);

  other.ReleaseTaskGenLock();
  EXPECT_TRUE(task->KeepGenerationLock());
  EXPECT_EQ(LockHolder(), 7);
  // A row written past the protocol is not read while the lock is fresh;
  // the start's test reads it.
  Execute("UPDATE tpParamsDB SET longValue = 99 WHERE Name = 'TaskGenLock'");
  EXPECT_TRUE(task->KeepGenerationLock());
  // The row still says 99, so the call above did not stamp the lock again either; a new stamp
  // would have put 7 back.
  EXPECT_EQ(LockHolder(), 99);
  EXPECT_FALSE(task->TakeGenerationLock());
}

TEST_P(TaskTest, ALockLostToAnotherRunStopsTheTimeUpdate) {
  ASSERT_TRUE(Ready());
  ResultTask* task = LoadTask();
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->InitGenerovani(CQZTask::kWorkerPlatformType));
  // The other run's clock is past the lock's life: it takes the lock over.
  CSortDBParamsMBArray& other = m_db->GetParams();
  const int64_t later = GetSecondsSinceEpoch() + 3600;
  // Only the other connection's clock is moved. Seen from there, the stamp task 7 has just made is
  // an hour old, so the lock may be taken although it was never released.
  other.SetClock([later] { return later; });
  ASSERT_TRUE(other.CheckTaskGenLock(99));
  ASSERT_TRUE(other.RefreshTaskGenLock(99));

  // The other run has written its own run into the row.
  Execute("UPDATE taTask SET GenerationIterationIndex = 42, GenerationMsg = 'other run' WHERE TaskID = 7");

  // The run that lost its lock writes and saves nothing; the lock test's
  // own lines are its only trace.
  test::ErrorLogWatch log;
  // The stamp is only moments old, yet the loss is noticed: the time update does not trust a fresh
  // stamp the way KeepGenerationLock does.
  EXPECT_FALSE(task->UpdateGenerationTime());
  EXPECT_EQ(log.NewText().find("The task is already running"), std::string::npos) << log.NewText();
  EXPECT_NE(log.NewText().find("Simultaneous running of different tasks"), std::string::npos) << log.NewText();
  EXPECT_EQ(StoredText("taTask", "GenerationMsg", "TaskID = 7"), "other run");
  EXPECT_EQ(TaskColumn("GenerationIterationIndex"), 42);
  // The message must not wait in memory either, because a later save of the record would carry it
  // into the other run's row.
  EXPECT_EQ(task->GetTaskRecord()->GetGenerationMsg(), "");
  EXPECT_EQ(LockHolder(), 99);
}

// A procedure class's creation with its steps; a default may create
// another task inside it.
class CreatedTask : public ResultTask {
public:
  using ResultTask::ResultTask;
  // The first of the two steps is left out. AddTask runs the defaults step while this creation is
  // still open, which is what lets a second creation nest inside it.
  [[nodiscard]] bool Add() override { return AddTask({nullptr, defaults}); }
  // Set before Add is called. The inner task below leaves it empty, and its creation succeeds all
  // the same.
  std::function<bool()> defaults;
};

TEST_P(TaskTest, TheOutermostCreationMarksItsRowValid) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(LoadTask() != nullptr);
  CQZTaskGroup* group = Root().TaskGroups().GetDefaultGroup();
  auto outer = std::make_unique<CreatedTask>("Outer", nullptr, group, nullptr);
  // Read now because the pointer is moved away below. The constructor has already given the record
  // its ID, before the task is added.
  const int32_t outerID = outer->GetRecord()->GetID();
  int32_t innerID = -1;
  int32_t innerValidInside = -1;
  // Runs inside the outer task's Add, so the inner creation begins while the outer one is
  // unfinished. Returning false would make the outer creation fail too.
  outer->defaults = [&] {
    auto inner = std::make_unique<CreatedTask>("Inner", nullptr, group, nullptr);
    innerID = inner->GetRecord()->GetID();
    if (AddAndHandOver(std::move(inner)) == nullptr)
      return false;
    // Has to be read here, before the outer creation finishes, to show what the inner one did by
    // itself.
    innerValidInside = Stored("taTask", "DBObjectValid", "TaskID = " + std::to_string(innerID));
    return true;
  };
  ASSERT_NE(AddAndHandOver(std::move(outer)), nullptr);
  // A count left above zero would make the next creation look nested, and its row would then stay
  // unmarked.
  EXPECT_EQ(CQZTask::CreationNesting(), 0);
  EXPECT_EQ(innerValidInside, 0) << "a nested creation leaves the flag to the outer one";
  EXPECT_EQ(Stored("taTask", "DBObjectValid", "TaskID = " + std::to_string(outerID)), 1);

  auto failing = std::make_unique<CreatedTask>("Failing", nullptr, group, nullptr);
  const int32_t failingID = failing->GetRecord()->GetID();
  failing->defaults = [] { return false; };
  // Add is called directly so that its false result can be checked while the test still owns the
  // object.
  EXPECT_FALSE(failing->Add());
  // Only the rows are checked below.
  static_cast<void>(HandOverIfRegistered(std::move(failing)));
  // The count has to come back to zero after a failed step as well as after a good one.
  EXPECT_EQ(CQZTask::CreationNesting(), 0);
  EXPECT_EQ(Stored("taTask", "DBObjectValid", "TaskID = " + std::to_string(failingID)), 0)
      << "a half-made task is skipped by the next load";
}

TEST_P(TaskTest, TheReportHeaderNamesTheTaskAndToday) {
  ASSERT_TRUE(Ready());
  Execute("UPDATE taTask SET Notice = 'Who leaves' WHERE TaskID = 7");
  ResultTask* task = LoadTask();
  ASSERT_NE(task, nullptr);
  COutputASCII report(80);
  task->WriteTextReport(report);
  const SDate today = GetCurrentDate();
  // Day and month carry no leading zeros, so 4 March 2026 reads 4.3.2026.
  const std::string date = std::to_string(today.day) + "." + std::to_string(today.month) + "." +
                           std::to_string(today.year);
  EXPECT_EQ(report.GetLines(), (std::vector<std::string>{"Task name: Churn", "Task description: Who leaves", "",
                                                         "Date of output: " + date, ""}));
}

using test::NamesOf;

TEST_P(TaskTest, SettingsLoadIntoTheirListsAndGoWithTheTask) {
  ASSERT_TRUE(Ready());
  // The three bags have the lengths 3, 5 and 7, so the text a tag returns below shows which bag
  // answered.
  Execute("INSERT INTO tdFTCedentBagD (FTCedentBagDID, TaskID, CedentTypeID, MinLen, MaxLen) VALUES (1, 7, 2, 0, 3)");
  Execute("INSERT INTO tdFTCedentBagD (FTCedentBagDID, TaskID, CedentTypeID, MinLen, MaxLen) VALUES (2, 7, 4, 0, 5)");
  Execute("INSERT INTO tdFTCedentBagD (FTCedentBagDID, TaskID, CedentTypeID, MinLen, MaxLen) VALUES (3, 7, 1, 0, 7)");
  struct Cedent {
    int32_t id;
    int32_t ord;
    int32_t type;
    const char* name;
  };
  // IDs and Ord run against each other for type 2: A2 has ID 1 but Ord 2, so a list in ID order
  // would begin with A2. X has type 1 and Ord 0, which puts it ahead of C1 in the Condition list.
  for (const Cedent& c : {Cedent{1, 2, 2, "A2"}, Cedent{2, 1, 2, "A1"}, Cedent{3, 1, 4, "C1"}, Cedent{4, 0, 1, "X"}})
    Execute("INSERT INTO tdCedentD (CedentDID, Ord, TaskID, CedentTypeID, Name, MinLen, MaxLen, BoolOpTypeID) "
            "VALUES (" + std::to_string(c.id) + ", " + std::to_string(c.ord) + ", 7, " + std::to_string(c.type) +
            ", '" + c.name + "', 1, 1, 1)");
  LoadOptions::Current().TaskDescription = true;
  ResultTask* task = LoadTask();
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(NamesOf(task->GetCedentSettingsArray(2)), (std::vector<std::string>{"Antecedent.A1", "Antecedent.A2"}))
      << "in Ord order, named with their cedent type";
  EXPECT_EQ(NamesOf(task->GetCedentSettingsArray(4)), (std::vector<std::string>{"Cedent.X", "Condition.C1"}))
      << "types without a list of their own join the Condition list";
  EXPECT_EQ(task->GetAllCedentSettings().GetSize(), 4);
  EXPECT_EQ(task->GetCedentBags().GetSize(), 3);
  // A bag answers to its template tag, case ignored; a cedent type without
  // one to the type's Name.
  const struct {
    const char* tag;
    const char* text;
  } bagTags[] = {{"FTAntecedentBagSettings.MaxLen", "3"},
                 {"FTConditionBagSettings.MaxLen", "5"},
                 {"ftconditionbagsettings.MaxLen", "5"},
                 {"Cedent.MaxLen", "7"}};
  for (const auto& b : bagTags) {
    SCOPED_TRACE(b.tag);
    std::string text;
    ASSERT_TRUE(task->GetTagValue(text, b.tag));
    EXPECT_EQ(text, b.text);
  }
  EXPECT_FALSE(task->HasCondition()) << "no condition cedent holds a literal";
  struct Array {
    const char* name;
    int32_t size;
  };
  // The second name shows that case is ignored. A known list that is empty is still found and has
  // size 0, whereas the unknown name below makes the call return false.
  for (const Array& a : {Array{"FTCedentBagSettings", 3}, Array{"ftcedentsettings", 4},
                         Array{"FTAntecedentSettings", 2}, Array{"FTConditionSettings", 2},
                         Array{"FTFirstSetSettings", 0}, Array{"Hypothesis", 0}}) {
    SCOPED_TRACE(a.name);
    TagArray* array = nullptr;
    ASSERT_TRUE(task->GetTagArray(array, a.name));
    EXPECT_EQ(array->GetTagSize(), a.size);
  }
  TagArray* none = nullptr;
  EXPECT_FALSE(task->GetTagArray(none, "Quantities"));

  // A missing bag is made and added once.
  EXPECT_EQ(task->GetCedentBag(2), task->FindCedentBag(2));
  // Type 3 has no row above, so this call inserts one and the bags grow from 3 to 4. The second
  // call returns the same object and adds no row.
  CQZFTCedentBagSettings* succedent = task->GetCedentBag(3);
  ASSERT_NE(succedent, nullptr);
  EXPECT_EQ(task->GetCedentBag(3), succedent);
  EXPECT_EQ(Count("tdFTCedentBagD", "TaskID = 7 AND CedentTypeID = 3"), 1);
  EXPECT_EQ(task->GetCedentBags().GetSize(), 4);

  // Destroys the object, so task must not be used after this line; the checks below look only at
  // the root and the stored rows.
  ASSERT_TRUE(RemoveAndDestroy(task));
  EXPECT_TRUE(Root().Tasks().IsEmpty());
  EXPECT_TRUE(Root().RegisteredTasks().IsEmpty());
  EXPECT_EQ(Count("tdCedentD", "TaskID = 7"), 0);
  EXPECT_EQ(Count("tdFTCedentBagD", "TaskID = 7"), 0) << "the new bag too";
  EXPECT_EQ(TaskColumn("DBObjectValid"), 0) << "the row goes with the task's grouped deletes";
}

TEST_P(TaskTest, ADisabledTaskIsRefusedUnlessTheValidatorIsSilent) {
  ASSERT_TRUE(Ready());
  // The old text shows that a check starts the message afresh: it is gone after the refusal below,
  // not joined to the new one.
  Execute("UPDATE taTask SET DisabledFlag = 1, GenerationMsg = 'old' WHERE TaskID = 7");
  ResultTask* task = LoadTask();
  ASSERT_NE(task, nullptr);
  CQZValidator validator;
  EXPECT_FALSE(task->CheckGenerovani(validator));
  EXPECT_EQ(task->GetTaskRecord()->GetGenerationMsg(), "Task 'Churn' is disabled!");
  EXPECT_EQ(validator.GetErrorCount(), 1);
  task->AppendGenerationMessage("later");
  EXPECT_EQ(StoredText("taTask", "GenerationMsg", "TaskID = 7"), "Task 'Churn' is disabled!; later");

  CQZValidator silent;
  silent.SetSilent(true);
  // A silent validator turns the refusal into a pass, but the check still sets the message anew,
  // so the part appended above is no longer in the record.
  EXPECT_TRUE(task->CheckGenerovani(silent));
  EXPECT_EQ(task->GetTaskRecord()->GetGenerationMsg(), "Task 'Churn' is disabled!") << "the message stays";
}

TEST_P(TaskTest, WithoutADatabaseNothingIsWrittenAndMessagesAreJoined) {
  ASSERT_TRUE(Ready());
  Execute("UPDATE taTask SET DisabledFlag = 1 WHERE TaskID = 7");
  ResultTask* task = LoadTask();
  ASSERT_NE(task, nullptr);
  // Switched off only now, because loading the task needs the database.
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  CQZValidator silent;
  silent.SetSilent(true);
  EXPECT_TRUE(task->CheckGenerovani(silent));
  // Succeeds without taking the lock, whose row is still free at the end of the test.
  ASSERT_TRUE(task->InitGenerovani(CQZTask::kWorkerPlatformType));
  ASSERT_TRUE(task->UpdateGenerationTime());
  task->ReportHypothesesCountMax();
  EXPECT_TRUE(task->AddGenerationMsg("sub-task 2 done"));
  task->DoneGenerovani();
  EXPECT_EQ(task->GetTaskRecord()->GetGenerationStatus(), kTaskSolved);
  // The messages are joined in memory in the order they came: the check's, the limit's and the
  // sub-task's.
  EXPECT_EQ(task->GetTaskRecord()->GetGenerationMsg(),
            "Task 'Churn' is disabled!; Too many hypotheses found! Generation of hypotheses has been interrupted!; "
            "sub-task 2 done");
  ModuleEnvironment::Current().DatabaseAccessEnabled = true;
  // The stored row is as it was inserted, although the record in memory has gone through a whole
  // run and says solved.
  EXPECT_EQ(TaskColumn("TaskGenerationStatus"), kTaskNotGenerated);
  EXPECT_EQ(TaskColumn("GenerationIterationIndex"), 0);
  EXPECT_EQ(LockHolder(), -1);
}

TEST_P(TaskTest, TheHypothesisLimitAndTheGridWorkerSwitch) {
  ASSERT_TRUE(Ready());
  ResultTask* task = LoadTask();
  ASSERT_NE(task, nullptr);
  struct Case {
    const char* name;
    int32_t limit;
    const char* notice;
    bool gridWorker;
    bool passes;
  };
  // 50000 is the largest limit that passes and 50001 the smallest that fails. A task that does not
  // store its hypotheses may go above it, and so may a grid worker, whose notice is not even read.
  const Case cases[] = {
      {"at the limit", 50000, "-", false, true},
      {"above", 50001, "-", false, false},
      {"above, not stored", 50001, "Hypo-no-DBStore", false, true},
      {"grid worker", 60000, "Hypo-to-File-JSON Hypo-no-DBStore", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleEnvironment::Current().GridWorker = c.gridWorker;
    task->GetTaskRecord()->SetHypothesesCountMax(c.limit);
    task->GetTaskRecord()->SetNotice(c.notice);
    // A new validator for each case, since the error count is compared with exactly 0 or 1.
    CQZValidator silent;
    silent.SetSilent(true);
    // Silence does not lift this refusal, unlike the one for a disabled task.
    EXPECT_EQ(task->CheckGenerovani(silent), c.passes);
    EXPECT_EQ(silent.GetErrorCount(), c.passes ? 0 : 1);
    if (c.gridWorker) {
      EXPECT_FALSE(task->IsFileOutput()) << "the keywords are not read";
      EXPECT_FALSE(task->GetTaskRecord()->GetHypothesesInTxtFlag());
    }
  }
}

// Points the install root at a temporary folder, so the export files of a run land where the test
// can list and remove them.
class TaskOutputFile : public TaskTest {
protected:
  void SetUp() override {
    TaskTest::SetUp();
    ModuleEnvironment::Current().InstallRoot = m_root.Path().string() + "/";
    // A run does not create this folder itself; without it the output file cannot be opened.
    std::filesystem::create_directories(m_root.Path() / "ImEx" / "Export");
  }
  std::vector<std::string> ExportFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_root.Path() / "ImEx" / "Export"))
      names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string ExportFile(const std::string& name) const {
    return test::ReadFileText(m_root.Path() / "ImEx" / "Export" / name);
  }
  // ASSERT_TRUE returns only from this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
  // stop the test as well.
  void Run(ResultTask& task) {
    ASSERT_TRUE(task.InitGenerovani(CQZTask::kWorkerPlatformType));
    task.DoneGenerovani();
  }

  test::TempDir m_root;
};

TEST_P(TaskOutputFile, TheNoticeKeywordsChooseTheFile) {
  ASSERT_TRUE(Ready());
  ResultTask* task = LoadTask();
  ASSERT_NE(task, nullptr);
  task->SetDateTimeSource(&FixedNow);
  // The file name is made of the task's name, its ID, a fixed word and the time without
  // separators.
  const std::string stamp = "Churn.7.Hypotheses.20260314092653";
  struct Case {
    const char* notice;
    std::vector<std::string> files;
  };
  // The keywords are case sensitive, so the lower-case one gives no file. They are found within
  // other text, and with both present only the csv file is written.
  const Case cases[] = {
      {"Hypo-to-File-JSON", {stamp + ".json"}},
      {"hypo-to-file-csv", {}},
      {"Hypo-to-File-CSV and Hypo-to-File-JSON", {stamp + ".csv"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    // With the clock fixed, a file left by the previous case would push the next one to a numbered
    // name.
    for (const std::string& name : ExportFiles())
      std::filesystem::remove(m_root.Path() / "ImEx" / "Export" / name);
    task->GetTaskRecord()->SetNotice(c.notice);
    ASSERT_NO_FATAL_FAILURE(Run(*task));
    ASSERT_EQ(ExportFiles(), c.files);
    if (!c.files.empty()) {
      // No hypothesis is written between start and end, so only the opening and closing lines are
      // there, in the csv file too.
      EXPECT_EQ(ExportFile(c.files[0]), "{\"Hypotheses\":[\n]}\n");
    }
  }
}

TEST_P(TaskOutputFile, TwoRunsInOneSecondKeepTheFirstFile) {
  ASSERT_TRUE(Ready());
  ResultTask* task = LoadTask();
  ASSERT_NE(task, nullptr);
  task->SetDateTimeSource(&FixedNow);
  task->GetTaskRecord()->SetNotice("Hypo-to-File-JSON");
  ASSERT_TRUE(task->InitGenerovani(CQZTask::kWorkerPlatformType));
  ASSERT_NE(task->GetHypothesisFile(), nullptr);
  // The file is open between InitGenerovani, which writes the opening line, and DoneGenerovani,
  // which adds the closing one. This line marks the first run's file so it can be recognised
  // later.
  ASSERT_TRUE(task->GetHypothesisFile()->WriteString("{\"first\":1}\n"));
  task->DoneGenerovani();
  ASSERT_NO_FATAL_FAILURE(Run(*task));
  ASSERT_NO_FATAL_FAILURE(Run(*task));
  const std::string stamp = "Churn.7.Hypotheses.20260314092653";
  // All three runs get the same stamp, so the second and third take .1 and .2. In the sorted list
  // the digits come before the j of json.
  EXPECT_EQ(ExportFiles(), (std::vector<std::string>{stamp + ".1.json", stamp + ".2.json", stamp + ".json"}));
  EXPECT_EQ(ExportFile(stamp + ".json"), "{\"Hypotheses\":[\n{\"first\":1}\n]}\n");
}

TEST_P(TaskOutputFile, AMissingFolderIsReportedAndTheRunGoesOn) {
  ASSERT_TRUE(Ready());
  ResultTask* task = LoadTask();
  ASSERT_NE(task, nullptr);
  std::filesystem::remove_all(m_root.Path() / "ImEx");
  task->GetTaskRecord()->SetNotice("Hypo-to-File-JSON");
  test::ErrorLogWatch log;
  ASSERT_TRUE(task->InitGenerovani(CQZTask::kWorkerPlatformType));
  // The clock is not fixed in this test, so the expected text stops just before the time stamp.
  EXPECT_NE(log.NewText().find("CQZTaskTop::InitGenerovani -- could not open '" + m_root.Path().string() +
                               "/ImEx/Export/Churn.7.Hypotheses."),
            std::string::npos)
      << log.NewText();
  // Both switches are off after the failed open, so the rest of the run goes on as one without
  // file output.
  EXPECT_FALSE(task->IsFileOutput());
  EXPECT_FALSE(task->IsJSONOutput());
  task->DoneGenerovani();
  EXPECT_EQ(TaskColumn("TaskGenerationStatus"), kTaskSolved);
  EXPECT_FALSE(std::filesystem::exists(m_root.Path() / "ImEx"));
}

class TaskResults : public TaskTest {
protected:
  void SetUp() override {
    TaskTest::SetUp();
    if (!Ready())
      return;
    InsertResults();
  }
  // Three hypotheses, one of them in a group, and an extension row of a
  // solved task.
  void InsertResults() {
    // Status 3 is what the checks below read back as kTaskSolved. The fault loop calls this
    // function again for each pass, so it has to restore the status as well as the rows.
    Execute("UPDATE taTask SET TaskGenerationStatus = 3 WHERE TaskID = 7");
    for (int id = 1; id <= 3; ++id)
      Execute("INSERT INTO tiHypothesis (HypothesisID, TaskID, Ord, DBObjectValid) VALUES (" + std::to_string(id) +
              ", 7, " + std::to_string(id) + ", 1)");
    Execute("INSERT INTO tiHypothesisExt (HypothesisExtID, TaskID) VALUES (1, 7)");
    Execute("INSERT INTO tiHypothesisGroup (HypothesisGroupID, Name, TaskID) VALUES (1, 'Best', 7)");
    Execute("INSERT INTO tiHypothesisInGroup (HypothesisInGroupID, HypothesisID, HypothesisGroupID, TaskID) "
            "VALUES (1, 2, 1, 7)");
  }
};

TEST_P(TaskResults, DeleteResultsRemovesTheRowsAndResetsTheState) {
  ASSERT_TRUE(Ready());
  ResultTask* task = LoadTask();
  ASSERT_NE(task, nullptr);
  ASSERT_EQ(task->GetHypotheses().GetSize(), 3);
  ASSERT_EQ(task->GetHypothesisGroups().GetSize(), 1);
  EXPECT_FALSE(task->CanStart());
  ASSERT_TRUE(task->DeleteResults());
  for (const char* table : {"tiHypothesis", "tiHypothesisExt", "tiHypothesisInGroup"})
    EXPECT_EQ(Count(table, "TaskID = 7"), 0) << table;
  EXPECT_EQ(Count("tiHypothesisGroup"), 1) << "the group rows stay";
  EXPECT_TRUE(task->GetHypotheses().IsEmpty());
  EXPECT_EQ(TaskColumn("TaskGenerationStatus"), kTaskNotGenerated);
  EXPECT_TRUE(task->CanStart());
}

TEST_P(TaskResults, AFailedDeleteKeepsTheStateAndAWorkerOnlyResets) {
  ASSERT_TRUE(Ready());
  ResultTask* task = LoadTask();
  ASSERT_NE(task, nullptr);
  // The text goes on to WHERE so that it fits tiHypothesis alone and not tiHypothesisExt or
  // tiHypothesisInGroup, whose names begin the same way.
  Metabase().SetStatementFault("DELETE FROM tiHypothesis WHERE");
  EXPECT_FALSE(task->DeleteResults());
  Metabase().ClearStatementFault();
  EXPECT_EQ(TaskColumn("TaskGenerationStatus"), kTaskSolved) << "rows remain: never read as not generated";
  EXPECT_EQ(Count("tiHypothesis", "TaskID = 7"), 3);

  StartProcess();
  // The model is loaded anew after StartProcess, so the earlier pointer is replaced before it is
  // used again.
  task = LoadTask();
  ASSERT_NE(task, nullptr);
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  // Without database access the call still answers true, but it only resets the status in memory;
  // the three rows remain stored.
  ASSERT_TRUE(task->DeleteResults());
  EXPECT_EQ(task->GetHypotheses().GetSize(), 3) << "a worker keeps its hypotheses";
  EXPECT_EQ(task->GetTaskRecord()->GetGenerationStatus(), kTaskNotGenerated);
  ModuleEnvironment::Current().DatabaseAccessEnabled = true;
  EXPECT_EQ(Count("tiHypothesis", "TaskID = 7"), 3);
}

TEST_P(TaskResults, ADeleteRefusedAtAnyStatementNeverLooksDone) {
  ASSERT_TRUE(Ready());
  ResultTask* task = nullptr;
  test::FaultLoopSteps steps;
  // Puts the same state back before each pass, whatever the previous one deleted. The group rows
  // must be cleared here too: DeleteResults keeps them, and InsertResults would insert ID 1 a
  // second time.
  steps.arrange = [&] {
    for (const char* table : {"tiHypothesisInGroup", "tiHypothesisGroup", "tiHypothesisExt", "tiHypothesis"})
      Execute(std::string("DELETE FROM ") + table);
    InsertResults();
    // Comes after the inserts so that the task is loaded with its hypotheses and its solved
    // status.
    StartProcess();
    task = LoadTask();
    ASSERT_NE(task, nullptr);
  };
  steps.operation = [&] { return task->DeleteResults(); };
  // Whatever statement was refused, the answer and the stored state have to agree: true means no
  // rows and a reset status, false means the task still counts as solved.
  steps.check = [&](bool answered, bool) {
    const int32_t stored = Count("tiHypothesis", "TaskID = 7");
    if (answered) {
      EXPECT_EQ(stored, 0);
      EXPECT_EQ(Count("tiHypothesisInGroup", "TaskID = 7"), 0);
      EXPECT_EQ(TaskColumn("TaskGenerationStatus"), kTaskNotGenerated);
    } else {
      EXPECT_EQ(TaskColumn("TaskGenerationStatus"), kTaskSolved) << "rows may remain: never read as not generated";
      EXPECT_FALSE(task->CanStart());
    }
  };
  // The database is fetched through a function because StartProcess in the arrange step may
  // replace it between passes. The lower bound makes sure that the loop got past the first
  // statements.
  EXPECT_GT(test::RunFaultLoop([this]() -> CDBObjectDatabase& { return Metabase(); }, StatementKind::Any, steps), 2);
}

TEST_P(TaskResults, ARunWritesItsActivityRows) {
  ASSERT_TRUE(Ready());
  ResultTask* task = LoadTask();
  ASSERT_NE(task, nullptr);
  // Switched on after the load and before the run, whose start and end each write a row.
  LoadOptions::Current().ActivityLog = true;
  ASSERT_TRUE(task->InitGenerovani(CQZTask::kWorkerPlatformType));
  task->DoneGenerovani();
  const std::string row = "GroupType = 400 AND LogLevel = 2 AND DBObjectID = 7 AND SubTypeCode = 1 AND ";
  EXPECT_EQ(StoredText("tpActivityLog", "ParamText", row + "ActivityCode = 40001"), "IterationIndex=1");
  // The count of 3 comes from the hypotheses loaded with the task, since this run adds none
  // between its start and its end.
  EXPECT_EQ(StoredText("tpActivityLog", "ParamText", row + "ActivityCode = 40002"), "HypoCount=3;IterationIndex=1");
}

TEST(GenerationLogTest, LinesGoBesideTheTimeLogOnlyWhileTracing) {
  test::TempDir dir;
  // A reference to the settings of the whole process, so the test saves a copy of them and of the
  // clock and puts both back.
  LogSettings& settings = AppLog::Process().Settings();
  const LogSettings saved = settings;
  const auto savedNow = AppLog::Process().Clock().now;
  settings.traceLogFolder = dir.Path().string() + "/";
  AppLog::Process().Clock().now = [] { return SDateTime(2026, 3, 4, 5, 6, 7); };
  // With tracing off the call must not even create the file, which is checked before tracing is
  // turned on.
  settings.traceOn = false;
  WriteGenerovaniLog("nothing");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "_Generovani.log"));
  settings.traceOn = true;
  WriteGenerovaniLog("Zacatek generovani MC-Dredger");
  WriteGenerovaniLogEmptyLine();
  WriteGenerovaniLogRaw("Pokus 1");
  // Restored before the file is compared, so a mismatch cannot leave the changed settings to later
  // tests.
  settings = saved;
  AppLog::Process().Clock().now = savedNow;
  // Only WriteGenerovaniLog puts the time and a tab in front; the raw line stands alone. The date
  // has no leading zeros, but the time does.
  EXPECT_EQ(test::ReadFileText(dir.Path() / "_Generovani.log"),
            "4.3.2026 05:06:07\tZacatek generovani MC-Dredger\n\nPokus 1\n");
}

// Tests written with TEST_P run only for fixtures that are instantiated, and the base fixture's
// line does not cover the derived ones. A new fixture class needs its own line here.
ZELKOR_ON_BOTH_DRIVERS(TaskTest);
ZELKOR_ON_BOTH_DRIVERS(TaskOutputFile);
ZELKOR_ON_BOTH_DRIVERS(TaskResults);

} // namespace
} // namespace zelkor
