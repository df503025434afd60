// Reverse cases as a run loads them, with their characteristics (and
// allowed values), tasks in case and data presets; their generation
// states, copy and removal.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../ObjectModelFixture.h"
#include "core/process/LoadOptions.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBParamsMBArray.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZValue.h"
#include "model/reverse/CQZRMCase.h"
#include "model/reverse/CQZRMTaskInCase.h"
#include "schema/reverse/CDBRMCase.h"
#include "schema/reverse/CDBRMTaskInCase.h"
#include "support/ErrorLogWatch.h"
#include "support/FaultLoop.h"

namespace zelkor {
namespace {

// Loads reverse cases from rows written by SQL, then drives them through generation requests,
// status changes, discards, copies and removal. Arrange writes the rows and Reload builds the
// objects in a new process, in that order. Most tests compare the object with its stored row,
// because a refused statement must leave both in agreement. Refusals come from a statement fault
// set on the metabase, from a lock held through a second connection, or from the fault loop, which
// gets the tables named here.
constexpr const char* kReverseCaseTestTables[] = {"rmRMCase",       "rmRMCharib", "rmRMCharibEnumValue",
                                                  "rmRMTaskInCase", "rmRMDataPreset", "tmValue"};

// Case 1 'Source' (solved) over column c: characteristic 1 (Ord 4) with
// allowed values 65 and 18 (random), characteristic 2 (Ord 1) with a date
// (day 35); a task in case; a data preset drawing on case 2 'Best'.
class ReverseCaseObjects : public test::ObjectModelTest {
protected:
  void SetUp() override {
    ObjectModelTest::SetUp();
    // The base class may have skipped the test, and then no statement should run here.
    if (IsSkipped())
      return;
    Arrange();
    ASSERT_TRUE(Reload());
  }
  void Arrange() {
    // Children go before the rows they point at, from presets down to the matrix. The activity log
    // is emptied too, since the tests count its rows exactly.
    for (const char* table : {"rmRMDataPreset", "rmRMTaskInCase", "rmRMCharibEnumValue", "rmRMCharib", "rmRMCase",
                              "tmValue", "taTask", "tmAttribute", "tmMatrix", "tpActivityLog"})
      Execute(std::string("DELETE FROM ") + table);
    Execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
            "wSavedCountUsed) VALUES (1, 'm', 1, 0, 0, 0, 0)");
    Execute("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
            "wSavedCountUsed) VALUES (1, 'c', 1, 1, 1, 0)");
    Execute("INSERT INTO taTask (TaskID, Name, UserID, TaskGroupID, MatrixID, DBObjectValid) "
            "VALUES (1, 'Rule', 1, 1, 1, 1)");
    // The values are ID, value type, whole number and floating number. Value 3 is a date held as a
    // day count: 35 days after 1 January 2000 is 5 February, the text 5.2.2000 expected below.
    for (const char* value : {"1, 1, 18, 0", "2, 1, 65, 0", "3, 5, 0, 35"})
      Execute(std::string("INSERT INTO tmValue (ValueID, ValueSubTypeID, ValueLong, ValueFloat, InfinityTypeID, "
                          "IsNULLValue) VALUES (") +
              value + ", 1, 0)");
    // The last number is the generation status. The 3 of Source is what the tests compare with
    // kCaseSolved, the state that most of them start from.
    for (const char* rmCase : {"1, 'Source', 1, 1, 3", "2, 'Best', 1, 1, 0"})
      Execute(std::string("INSERT INTO rmRMCase (RMCaseID, Name, UserID, MatrixID, CaseGenerationStatus, "
                          "GenerationStartTime) VALUES (") +
              rmCase + ", '2026-01-02 03:04:05')");
    // Characteristic 1 gets the higher Ord, so that sorting by Ord puts characteristic 2 first.
    Execute("INSERT INTO rmRMCharib (RMCharibID, RMCaseID, AttributeID, Ord) VALUES (1, 1, 1, 4)");
    Execute("INSERT INTO rmRMCharib (RMCharibID, RMCaseID, AttributeID, Ord) VALUES (2, 1, 1, 1)");
    // The values are ID, characteristic, value and the random flag. Characteristic 1 gets value 2
    // (65) and then value 1 (18, random), so the order by value differs from the order by ID.
    for (const char* value : {"1, 1, 2, 0", "2, 1, 1, 1", "3, 2, 3, 0"})
      Execute(std::string("INSERT INTO rmRMCharibEnumValue (RMCharibEnumValueID, RMCharibID, ValueID, RandomValue, "
                          "Frequency, Notice) VALUES (") +
              value + ", 6, 'n')");
    // The count of 7 stands for a result of the solved case; a discard resets it to -1.
    Execute("INSERT INTO rmRMTaskInCase (RMTaskInCaseID, RMCaseID, TaskID, RealHypothesisCount, "
            "RealHypothesisCountWeight) VALUES (1, 1, 1, 7, 0.3)");
    Execute("INSERT INTO rmRMDataPreset (RMDataPresetID, RMCaseID, RMCaseBestID) VALUES (1, 1, 2)");
  }
  // A task in case whose task is not valid: a row without an object.
  void ArrangeInvalidTaskInCase() {
    // To be called between Arrange and Reload: the rows need matrix 1 and case 1, and the load has
    // to meet the task with DBObjectValid 0.
    Execute("INSERT INTO taTask (TaskID, Name, UserID, TaskGroupID, MatrixID, DBObjectValid) "
            "VALUES (2, 'Gone', 1, 1, 1, 0)");
    Execute("INSERT INTO rmRMTaskInCase (RMTaskInCaseID, RMCaseID, TaskID) VALUES (2, 1, 2)");
  }
  bool Reload() {
    // As a new process starts without switches, they are set after it. ReverseDredger is the one
    // that brings in the cases, as the end of the load test shows.
    StartProcess();
    LoadOptions::Current().SourceData = true;
    LoadOptions::Current().MainData = true;
    LoadOptions::Current().ReverseDredger = true;
    return Root().LoadData();
  }
  CQZRMCase* Case(int32_t id) { return static_cast<CQZRMCase*>(Root().RMCases().FindByID(id)); }
  // Looks only in case 1 and uses the result without a null test, so the case has to be loaded and
  // the ID has to be one of its characteristics.
  CQZRMCharib& Charib(int32_t id) { return *static_cast<CQZRMCharib*>(Case(1)->Charibs().FindByID(id)); }
  // The texts come in list order, and a random value gives the word random in place of its number.
  static std::vector<std::string> ValueTexts(CQZRMCharib& charib) {
    std::vector<std::string> texts;
    for (CDBWrap* value : charib.Values())
      texts.push_back(static_cast<CQZRMCharibEnumValue*>(value)->GetValueText());
    return texts;
  }
  // The row has to match in object, group, level and name as well as in code, so an entry written
  // for the wrong object gives 0 and not 1.
  int32_t ActivityRows(int32_t code) {
    return Count("tpActivityLog", "ActivityCode = " + std::to_string(code) + " AND DBObjectID = 1 AND "
                                  "DBObjectType = -1 AND GroupType = 950 AND LogLevel = 2 AND Name = 'Source'");
  }
};

TEST_P(ReverseCaseObjects, LoadBuildsEveryChildKindUnderItsCase) {
  ASSERT_EQ(Root().RMCases().GetSize(), 2);
  CQZRMCase* source = Case(1);
  ASSERT_NE(source, nullptr);
  EXPECT_NE(source->GetMatrix(), nullptr);
  EXPECT_NE(source->GetUser(), nullptr);
  ASSERT_EQ(source->Charibs().GetSize(), 2);
  EXPECT_EQ(source->Charibs().GetAt(0)->GetRecord()->GetID(), 2); // by Ord
  EXPECT_NE(Charib(1).GetColumn(), nullptr);
  // A characteristic is named by its case and its column; an allowed value adds its own text after
  // another dot.
  EXPECT_EQ(Charib(1).GetName(), "Source.c");
  EXPECT_EQ(ValueTexts(Charib(1)), (std::vector<std::string>{"random", "65"})); // 18 sorts first
  EXPECT_EQ(ValueTexts(Charib(2)), (std::vector<std::string>{"5.2.2000"}));

  auto* value = static_cast<CQZRMCharibEnumValue*>(Charib(1).Values().GetAt(1));
  EXPECT_EQ(value->GetName(), "Source.c.65");
  // An empty tag and Name both give the value text. The prefix value. reaches the value row, whose
  // ID is 2, and Frequency is read from the allowed value's own row.
  const struct {
    const char* name;
    const char* text;
  } tags[] = {{"", "65"}, {"Name", "65"}, {"value.ID", "2"}, {"Frequency", "6"}};
  for (const auto& tag : tags) {
    std::string text;
    EXPECT_TRUE(value->GetTagValue(text, tag.name)) << tag.name;
    EXPECT_EQ(text, tag.text) << tag.name;
  }

  ASSERT_EQ(source->TasksInCase().GetSize(), 1);
  // The tasks are not objects in this run: the task part reads "?".
  EXPECT_EQ(static_cast<CDBWrap*>(source->TasksInCase().GetAt(0))->GetName(), "Source.?");
  ASSERT_EQ(source->DataPresets().GetSize(), 1);
  auto* preset = static_cast<CQZRMDataPreset*>(source->DataPresets().GetAt(0));
  // The preset belongs to case 1, its parent, and draws on case 2, so its name joins both.
  EXPECT_EQ(preset->GetPresetCase(), Case(2));
  EXPECT_EQ(preset->GetName(), "Source.Best");
  EXPECT_EQ(preset->GetParentID(), 1);

  // This run leaves ReverseDredger off, and objects fetched from the first run are not used after
  // it.
  StartProcess();
  LoadOptions::Current().SourceData = true;
  ASSERT_TRUE(Root().LoadData());
  EXPECT_TRUE(Root().RMCases().IsEmpty()) << "built only with the reverse-case switch";
}

TEST_P(ReverseCaseObjects, AnAllowedValueWithoutAValueOrAPresetWithoutItsCaseFails) {
  // No tmValue row has ID 99, so the allowed value cannot be built and the whole load fails
  // instead of leaving it out.
  Execute("INSERT INTO rmRMCharibEnumValue (RMCharibEnumValueID, RMCharibID, ValueID) VALUES (4, 1, 99)");
  {
    // The watch has to exist before the reload, as it reports only what is logged after it was
    // made.
    test::ErrorLogWatch log;
    EXPECT_FALSE(Reload());
    EXPECT_NE(log.NewText().find("has no value of a known type"), std::string::npos);
  }
  // The bad row has to go first, or the next load would fail as well.
  Execute("DELETE FROM rmRMCharibEnumValue WHERE RMCharibEnumValueID = 4");
  ASSERT_TRUE(Reload());
  // A preset whose case has no object cannot be linked.
  auto* preset = static_cast<CQZRMDataPreset*>(Case(1)->DataPresets().GetAt(0));
  // Clearing the link makes LinkPresetCases look the case up again instead of keeping the pointer
  // from the load.
  preset->SetPresetCase(nullptr);
  CQZRMCase* best = Case(2);
  // Unregistered, the case is not found by its ID although the object still exists. Registering it
  // again below restores the lookup, and the same preset is then linked.
  best->Unregister();
  EXPECT_FALSE(Root().RMCases().LinkPresetCases());
  best->Register();
  EXPECT_TRUE(Root().RMCases().LinkPresetCases());
  EXPECT_EQ(preset->GetPresetCase(), best);
}

TEST_P(ReverseCaseObjects, GenerationStatesWriteOneActivityRowEach) {
  LoadOptions::Current().ActivityLog = true;
  CQZRMCase& source = *Case(1);
  // The steps build on each other and run on one case, so their order matters. The end step
  // expects kCaseWaiting because it leaves the status set by the step before.
  const struct {
    const char* name;
    void (*step)(CQZRMCase&);
    int32_t status, code;
  } steps[] = {
      {"request", [](CQZRMCase& c) { ASSERT_TRUE(c.RequestGeneration()); }, kCaseWaiting, 85001},
      {"running", [](CQZRMCase& c) { c.SetRunning(); }, kCaseRunning, 85003},
      {"waiting", [](CQZRMCase& c) { c.SetWaiting(); }, kCaseWaiting, 85004},
      {"end", [](CQZRMCase& c) { c.EndGeneration(); }, kCaseWaiting, 85002},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    s.step(source);
    EXPECT_EQ(Stored("rmRMCase", "CaseGenerationStatus", "RMCaseID = 1"), s.status);
    EXPECT_EQ(ActivityRows(s.code), 1);
  }
  EXPECT_EQ(Stored("rmRMCase", "GenerationTotalTime", "RMCaseID = 1"), 0);
  // Four steps give four rows, so storing the new status adds no general update entry to the log.
  EXPECT_EQ(Count("tpActivityLog", "GroupType = 950"), 4) << "no update rows beside them";
}

TEST_P(ReverseCaseObjects, AnotherProcessHoldingTheLockRefusesTheRequest) {
  // A second connection plays the other process; its lock is seen through the database and not
  // through shared memory.
  std::unique_ptr<CDBMetabase> other = Connect();
  ASSERT_TRUE(other->GetParams().Load());
  ASSERT_TRUE(other->GetParams().CheckRMCaseGenLock(2));
  // The lock is taken for case 2, yet the request for case 1 is refused: one lock covers the
  // generation of all cases.
  ASSERT_TRUE(other->GetParams().RefreshRMCaseGenLock(2));
  LoadOptions::Current().ActivityLog = true;
  EXPECT_FALSE(Case(1)->RequestGeneration());
  // The refusal has to come before anything is written, so the status stays and no request is
  // logged.
  EXPECT_EQ(Stored("rmRMCase", "CaseGenerationStatus", "RMCaseID = 1"), kCaseSolved);
  EXPECT_EQ(Count("tpActivityLog", "ActivityCode = 85001"), 0);
  other->GetParams().ReleaseRMCaseGenLock();
  // The same request succeeds once the lock is released, so the lock was the only obstacle.
  EXPECT_TRUE(Case(1)->RequestGeneration());
}

// A request whose row could not be stored is refused: the row keeps its
// status and the lock is free for the next request.
TEST_P(ReverseCaseObjects, ARequestThatCannotBeStoredIsRefusedAndFreesTheLock) {
  LoadOptions::Current().ActivityLog = true;
  // The fault hits the update of the case row, by which time the request already holds the lock.
  Metabase().SetStatementFault("UPDATE rmRMCase");
  EXPECT_FALSE(Case(1)->RequestGeneration());
  // Cleared before the checks, so that the second request can store its row.
  Metabase().ClearStatementFault();
  // The status in memory has to return to solved as well, or it would disagree with the row.
  EXPECT_EQ(Case(1)->GetCaseRecord()->GetCaseGenerationStatus(), kCaseSolved);
  EXPECT_EQ(Stored("rmRMCase", "CaseGenerationStatus", "RMCaseID = 1"), kCaseSolved);
  EXPECT_EQ(Count("tpActivityLog", "ActivityCode = 85001"), 0);
  EXPECT_TRUE(Case(1)->RequestGeneration()) << "the lock was released";
}

// An allowed value whose value could not be stored is not saved.
TEST_P(ReverseCaseObjects, AnAllowedValueWhoseValueCannotBeStoredIsNotSaved) {
  // Index 1 is the allowed value 65, since the random 18 sorts before it.
  auto* allowed = static_cast<CQZRMCharibEnumValue*>(Charib(1).Values().GetAt(1));
  // The text changes only the value in memory; the row keeps 65 until Save succeeds.
  ASSERT_TRUE(allowed->GetValue()->SetFromText("70"));
  Metabase().SetStatementFault("UPDATE tmValue");
  EXPECT_FALSE(allowed->Save());
  Metabase().ClearStatementFault();
  EXPECT_EQ(Stored("tmValue", "ValueLong", "ValueID = 2"), 65);
  // The new value was kept in memory after the failure, so a second Save stores 70 without setting
  // it again.
  EXPECT_TRUE(allowed->Save());
  EXPECT_EQ(Stored("tmValue", "ValueLong", "ValueID = 2"), 70);
}

// A discard whose rows could not all be stored is refused, and memory keeps
// what is stored: a count not reset leaves the status as it was.
TEST_P(ReverseCaseObjects, ADiscardThatCannotBeStoredIsRefused) {
  CQZRMCase& source = *Case(1);
  const CDBRMTaskInCase* task = static_cast<CQZRMTaskInCase*>(source.TasksInCase().GetAt(0))->GetTaskInCaseRecord();
  // The order of the cases matters. With the task update refused the count stays 7. With the case
  // update refused the task row has already been stored as -1 and stays so, while the status
  // remains solved.
  const struct {
    const char* refused;
    int32_t count;
  } cases[] = {
      {"UPDATE rmRMTaskInCase", 7},
      {"UPDATE rmRMCase", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    Metabase().SetStatementFault(c.refused);
    EXPECT_FALSE(source.DiscardResults());
    Metabase().ClearStatementFault();
    EXPECT_EQ(source.GetCaseRecord()->GetCaseGenerationStatus(), kCaseSolved);
    EXPECT_EQ(Stored("rmRMCase", "CaseGenerationStatus", "RMCaseID = 1"), kCaseSolved);
    EXPECT_EQ(task->GetRealHypothesisCount(), c.count);
    EXPECT_EQ(Stored("rmRMTaskInCase", "RealHypothesisCount", "RMTaskInCaseID = 1"), c.count);
  }
  // The retry starts from a count that is already -1, so a half-done discard can be finished by
  // calling it again.
  EXPECT_TRUE(source.DiscardResults());
  EXPECT_EQ(Stored("rmRMCase", "CaseGenerationStatus", "RMCaseID = 1"), kCaseNotGenerated);
}

TEST_P(ReverseCaseObjects, StartingAndDiscardingFollowTheStatus) {
  CQZRMCase& source = *Case(1);
  const struct {
    int32_t status;
    bool canStart, inProcess;
  } cases[] = {
      {kCaseNotGenerated, true, false}, {kCaseWaiting, false, true},     {kCaseRunning, false, true},
      {kCaseSolved, false, false},      {kCaseInterrupted, false, false},
  };
  for (const auto& c : cases) {
    // The status is set on the record without saving, which is enough because both answers are
    // read from memory.
    source.GetCaseRecord()->SetCaseGenerationStatus(c.status);
    EXPECT_EQ(source.CanStart(), c.canStart) << c.status;
    EXPECT_EQ(source.IsInProcess(), c.inProcess) << c.status;
  }
  // A running case refuses the discard with a message, and the stored count of 7 shows that no
  // task was reset before the refusal.
  source.GetCaseRecord()->SetCaseGenerationStatus(kCaseRunning);
  {
    test::ErrorLogWatch log;
    EXPECT_FALSE(source.DiscardResults());
    EXPECT_NE(log.NewText().find("No change is allowed while the RMCase is running!"), std::string::npos);
  }
  EXPECT_EQ(Stored("rmRMTaskInCase", "RealHypothesisCount", "RMTaskInCaseID = 1"), 7);

  // Solved: no operator to ask, so the discard runs.
  source.GetCaseRecord()->SetCaseGenerationStatus(kCaseSolved);
  LoadOptions::Current().Quiet = false;
  EXPECT_TRUE(source.DiscardResults());
  EXPECT_EQ(Stored("rmRMCase", "CaseGenerationStatus", "RMCaseID = 1"), kCaseNotGenerated);
  EXPECT_EQ(Stored("rmRMTaskInCase", "RealHypothesisCount", "RMTaskInCaseID = 1"), -1);
  EXPECT_TRUE(source.CanStart());

  // Solved again, in memory only, to see that ResetGenerationStatus makes the case ready to start
  // without a full discard.
  source.GetCaseRecord()->SetCaseGenerationStatus(kCaseSolved);
  EXPECT_FALSE(source.CanStart());
  source.ResetGenerationStatus();
  EXPECT_TRUE(source.CanStart());
  EXPECT_EQ(Stored("rmRMCase", "CaseGenerationStatus", "RMCaseID = 1"), kCaseNotGenerated);
}

TEST_P(ReverseCaseObjects, ACloneCarriesItsChildrenAndLinksItsPresets) {
  // The clone of a case is already added and registered, unlike the clone of an allowed value,
  // which the caller has to add.
  CQZRMCase* copy = Case(1)->Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(Root().RMCases().IndexOfElement(copy), -1);
  EXPECT_EQ(copy->Charibs().GetSize(), 2);
  // Index 1 is the copy of characteristic 1, so the copy kept the Ord values and the random flag.
  EXPECT_EQ(ValueTexts(*static_cast<CQZRMCharib*>(copy->Charibs().GetAt(1))),
            (std::vector<std::string>{"random", "65"}));
  EXPECT_EQ(copy->TasksInCase().GetSize(), 1);
  ASSERT_EQ(copy->DataPresets().GetSize(), 1);
  // The copied preset points at the same case Best; cases that a preset draws on are not cloned
  // with it.
  EXPECT_EQ(static_cast<CQZRMDataPreset*>(copy->DataPresets().GetAt(0))->GetPresetCase(), Case(2));
  // Three allowed values in the source and three in the copy.
  EXPECT_EQ(Count("rmRMCharibEnumValue"), 6);

  // The ID is kept because the pointer does not survive the reload. Loading again shows that the
  // stored rows of the copy are enough to rebuild it.
  const int32_t id = copy->GetRecord()->GetID();
  ASSERT_TRUE(Reload());
  ASSERT_NE(Case(id), nullptr);
  EXPECT_EQ(Case(id)->Charibs().GetSize(), 2);
}

TEST_P(ReverseCaseObjects, AnAllowedValueCopiedToAnotherCharacteristicHasItsOwnValueRow) {
  auto* source = static_cast<CQZRMCharibEnumValue*>(Charib(1).Values().GetAt(1));
  // The copy is bound to characteristic 2 but not yet stored; AddAndHandOver does that and takes
  // ownership.
  std::unique_ptr<CQZRMCharibEnumValue> copy = source->Clone(Charib(2));
  CQZRMCharibEnumValue* added = AddAndHandOver(std::move(copy));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Charib(2).Values().GetSize(), 2);
  // Both characteristics use column c of the same case, so the name equals that of the source.
  EXPECT_EQ(added->GetName(), "Source.c.65");
  EXPECT_NE(added->GetValue()->GetRecord(), source->GetValue()->GetRecord());
  EXPECT_EQ(Count("rmRMCharibEnumValue", "RMCharibID = 2"), 2);
  // One row is the source's value and the other belongs to the copy, so changing one leaves the
  // other as it is.
  EXPECT_EQ(Count("tmValue", "ValueLong = 65"), 2);

  ASSERT_TRUE(RemoveAndDestroy(added));
  EXPECT_EQ(Charib(2).Values().GetSize(), 1);
  EXPECT_EQ(Count("rmRMCharibEnumValue"), 3);
  // Removing the copy also deletes its value row, and the three original values remain.
  EXPECT_EQ(Count("tmValue"), 3);
}

// Kept apart from the other tests so that the fault loop runs on SQLite only.
class ReverseCaseFaults : public ReverseCaseObjects {};

// Every statement of a case's removal refused in turn: what was deleted
// stays deleted, memory says what is stored, nothing points at a removed
// row.
TEST_P(ReverseCaseFaults, RemovingACaseLeavesMemoryAsStored) {
  test::FaultLoopSteps steps;
  steps.arrange = [&] {
    Arrange();
    // Adds a stored child that has no object in memory, which the removal has to delete from the
    // table all the same.
    ArrangeInvalidTaskInCase();
    ASSERT_TRUE(Reload());
  };
  steps.operation = [&] {
    // Each round loads new objects, so the case is looked up here and not captured once outside.
    CQZRMCase* source = Case(1);
    const bool removed = RemoveAndDestroy(source);
    return removed;
  };
  steps.reload = [&] { return Reload(); };
  steps.tables = [&] {
    std::vector<CSortDBObjectArray*> tables;
    for (const char* name : kReverseCaseTestTables)
      tables.push_back(Metabase().FindTableByName(name));
    return tables;
  };
  steps.check = [&](bool answered, bool refused) {
    // Only an undisturbed removal has to succeed in full. The counts can then be 0, as these
    // children and values belong to case 1; case 2 has none.
    if (!refused) {
      EXPECT_TRUE(answered);
      EXPECT_EQ(Case(1), nullptr);
      EXPECT_EQ(Count("rmRMCharibEnumValue"), 0);
      EXPECT_EQ(Count("rmRMTaskInCase"), 0) << "the row without an object too";
      EXPECT_EQ(Count("tmValue"), 0);
    }
  };
  // A function returns the metabase because each reload starts a new process. The bound fails the
  // test if the loop ends after only a few steps.
  EXPECT_GT(test::RunFaultLoop([this]() -> CDBObjectDatabase& { return Metabase(); }, StatementKind::Any, steps), 6);
}

} // namespace

ZELKOR_ON_BOTH_DRIVERS(ReverseCaseObjects);
ZELKOR_ON_SQLITE(ReverseCaseFaults);

} // namespace zelkor
