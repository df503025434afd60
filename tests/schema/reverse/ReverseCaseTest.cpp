// Reverse cases over a new metabase on each driver: the group loads and
// links its rows, new rows take their defaults, a case is duplicated with
// its rows, and deletion is refused for the reasons a case has.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/process/LoadOptions.h"
#include "db/CDBMetabase.h"
#include "schema/FreshMetabaseTest.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBAttributeGroup.h"
#include "schema/description/CDBCategory.h"
#include "schema/reverse/CDBRMCase.h"
#include "schema/reverse/CDBRMCharib.h"
#include "schema/reverse/CDBRMDataPreset.h"
#include "schema/reverse/CDBRMTaskInCase.h"
#include "schema/system/CDBValue.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBFTQuantifierSettings.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskFT.h"
#include "schema/tasks/CDBTaskGroup.h"
#include "support/ErrorLogWatch.h"
#include "support/TestDatabases.h"

namespace zelkor {
namespace {

using test::TestDriver;
using testing::HasSubstr;
using testing::MatchesRegex;

// Stores a small set of reverse cases by plain SQL, loads them through the metabase and lets each
// test work on the linked objects and the stored rows together. The keys and use counters are
// fixed in SetUp, and the tests build on them: three cases make the next one 4, and two
// characteristics make the next one 3. A row added to SetUp therefore shifts the expected keys and
// counts further down. Objects are fetched by key with Find, and stored columns are read back with
// Stored.
class ReverseCases : public test::FreshMetabaseTest {
protected:
  void SetUp() override {
    FreshMetabaseTest::SetUp();
    // Without a usable metabase the statements below would have nothing to run on.
    if (!Ready())
      return;
    // A matrix of three columns (integer 0..60, float, text) and a task,
    // each counter holding the references stored below.
    Execute("INSERT INTO tmMatrix (MatrixID, Name, wSavedCountUsed) VALUES (1, 'Patients', 3)");
    // The fourth value is the subtype (1 integer, 2 float, 3 text), followed by the range and the
    // use count. The ranges feed the defaults that new characteristics are checked for.
    const char* columns[] = {"(1, 'Age', 1, 1, 0, 60, 1)", "(2, 'Weight', 1, 2, 40, 130, 1)",
                             "(3, 'Town', 1, 3, 0, 0, 1)"};
    for (const char* column : columns)
      Execute(std::string("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, ValueSubTypeID, ValueMin, "
                          "ValueMax, wSavedCountUsed) VALUES ") +
              column);
    Execute("INSERT INTO taTask (TaskID, Name, MatrixID, UserID, DBObjectValid, wSavedCountUsed) "
            "VALUES (1, 'Rule', 1, 2, 1, 1)");
    // Values 1 and 2 are 18 and 65; copies made by the tests take the keys from 3 on.
    Execute("INSERT INTO tmValue (ValueID, ValueSubTypeID, ValueLong, InfinityTypeID) VALUES (1, 1, 18, 1)");
    Execute("INSERT INTO tmValue (ValueID, ValueSubTypeID, ValueLong, InfinityTypeID) VALUES (2, 1, 65, 1)");
    // User 2 owns cases 1 and 3 and user 1 owns case 2, so the counters start at 2 and 1. Later
    // checks expect them to go up or down from here.
    Execute("UPDATE tpUser SET wSavedCountUsed = 2 WHERE UserID = 2");
    Execute("UPDATE tpUser SET wSavedCountUsed = 1 WHERE UserID = 1");
    // Case 1, solved, of the current user (2) with a characteristic, a task
    // and a preset drawing on case 3; case 2 of another user; case 3 used
    // as a preset; a characteristic of a missing case.
    Execute("INSERT INTO rmRMCase (RMCaseID, Name, Notice, UserID, MatrixID, RMCaseTypeID, AbandondedFlag, "
            "TargetDataRows, InitialDataType, EAFitnessTolerance, EAIterationsMax, EABreedCopyCountMax, "
            "EARandomizerValueMinProc, RandSeedInit, WorkingDir, ProcessingMode, CaseGenerationStatus, "
            "GenerationTotalTime, GenerationBestFitness, Description) "
            "VALUES (1, 'Source', 'n', 2, 1, 2, 1, 300, 2, 0.5, 11, 7, 2.5, 1234, 'ReverseDredger\\0000abcd', 3, 3, "
            "99, 0.75, 'd')");
    Execute("INSERT INTO rmRMCase (RMCaseID, Name, UserID, MatrixID, CaseGenerationStatus) "
            "VALUES (2, 'Foreign', 1, 1, 1)");
    Execute("INSERT INTO rmRMCase (RMCaseID, Name, UserID, MatrixID, CaseGenerationStatus) "
            "VALUES (3, 'Best', 2, 1, 3)");
    // The precision 5 is not what a new characteristic of this integer column would get (0), so a
    // copy that fell back to the default would be noticed.
    Execute("INSERT INTO rmRMCharib (RMCharibID, RMCaseID, AttributeID, RMCharibTypeID, FloatPrec, ValueMin, "
            "ValueMax, Formula, LookupAttributeSrcID, LookupAttributeDestID, IncludeInExportFlag, Ord, Notice) "
            "VALUES (1, 1, 1, 1, 5, 2, 8, 'x+1', 2, 3, 0, 4, 'kept')");
    Execute("INSERT INTO rmRMCharib (RMCharibID, RMCaseID, AttributeID, Ord) VALUES (2, 99, 1, 1)");
    Execute("INSERT INTO rmRMCharibEnumValue (RMCharibEnumValueID, RMCharibID, ValueID, Frequency, RandomValue, "
            "Notice) VALUES (1, 1, 1, 4, 1, 'young')");
    Execute("INSERT INTO rmRMCharibEnumValue (RMCharibEnumValueID, RMCharibID, ValueID, Frequency, RandomValue, "
            "Notice) VALUES (2, 1, 2, 6, 0, 'old')");
    // The reached count 7 and its weight 0.3 are there to be dropped: a copied row must start with
    // -1 in both.
    Execute("INSERT INTO rmRMTaskInCase (RMTaskInCaseID, RMCaseID, TaskID, TargetHypothesisCountMin, "
            "TargetHypothesisCountMax, Weight, Tolerance, RealHypothesisCount, RealHypothesisCountWeight, "
            "Description) VALUES (1, 1, 1, 5, 10, 2.5, 0.1, 7, 0.3, 'goal')");
    // Case 1 uses the preset and case 3 supplies it. The two roles matter for deletion, which is
    // refused for the supplier alone.
    Execute("INSERT INTO rmRMDataPreset (RMDataPresetID, RMCaseID, RMCaseBestID, EAElitePresetFlag, "
            "EAPopulateMasterFlag, EAPopulateMasterFallbackFlag, Notice) VALUES (1, 1, 3, 1, 0, 1, 'seed')");
    // The reverse rows point at the matrix, columns, values and tasks, so the groups holding these
    // are loaded first and the links can be resolved.
    for (MetabaseGroup group : {MetabaseGroup::Source, MetabaseGroup::Main, MetabaseGroup::ReverseDredger})
      ASSERT_TRUE(m_db->DBLoadGroup(group));
  }

  template <class Row>
  Row* Find(int32_t id) {
    return FindDBRow<Row>(id, m_db.get());
  }
  // Gives CanDelete a non-null window without creating one. The pointer leads to a single byte and
  // not to a WindowContext, so it may be tested for null but must not be read through.
  const WindowContext* Window() const { return reinterpret_cast<const WindowContext*>(&m_window); }

  // Exists for its address alone, which Window hands out.
  char m_window = 0;
};

TEST_P(ReverseCases, TheGroupLoadsAndLinksEveryRowUnderItsCases) {
  CDBRMCase* source = Find<CDBRMCase>(1);
  CDBRMCase* best = Find<CDBRMCase>(3);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(source->GetMatrix(), Find<CDBDataTable>(1));
  EXPECT_EQ(source->GetUser(), GetCurrentUser());
  EXPECT_TRUE(source->IsSolved());
  EXPECT_FALSE(source->IsWaiting() || source->IsRunning() || source->IsInterrupted());
  EXPECT_EQ(source->GetWorkingDir(), "ReverseDredger\\0000abcd") << "stored backslashes stay";

  ASSERT_EQ(source->Charibs().GetSize(), 1u);
  CDBRMCharib* charib = source->Charibs().GetAt(0);
  EXPECT_EQ(charib->GetDataColumn(), Find<CDBDataColumn>(1));
  EXPECT_EQ(charib->GetLookupAttributeDest(), Find<CDBDataColumn>(3));
  ASSERT_EQ(charib->Values().GetSize(), 2u);
  // The second value row refers to value 2, which holds 65.
  EXPECT_EQ(charib->Values().GetAt(1)->GetValue()->valueLong, 65);
  ASSERT_EQ(source->Tasks().GetSize(), 1u);
  EXPECT_EQ(source->Tasks().GetAt(0)->GetTask(), Find<CDBTask>(1));

  CDBRMDataPreset* preset = Find<CDBRMDataPreset>(1);
  ASSERT_NE(preset, nullptr);
  EXPECT_TRUE(source->Presets().Contains(preset));
  EXPECT_TRUE(best->PresetUses().Contains(preset)) << "listed by both of its cases";
  EXPECT_TRUE(best->Presets().IsEmpty());

  // Its case key 99 matches no case. The load still succeeds; the link stays null and the row
  // reports itself as not valid.
  CDBRMCharib* stray = Find<CDBRMCharib>(2);
  ASSERT_NE(stray, nullptr) << "kept in its table";
  EXPECT_EQ(stray->GetCase(), nullptr);
  EXPECT_FALSE(stray->IsValid());
}

TEST_P(ReverseCases, ANewCaseTakesItsDefaultsAndASeedOfItsID) {
  // Two cases with the same key but different names must agree in seed and folder, which shows
  // that the name plays no part in them.
  CDBRMCase again(1, "Again", nullptr);
  CDBRMCase first(1, "First", nullptr);
  EXPECT_EQ(first.GetRandSeedInit(), again.GetRandSeedInit());
  EXPECT_EQ(first.GetWorkingDir(), again.GetWorkingDir());
  // Four backslashes in the source are one literal backslash in the path; the folder name after it
  // has exactly eight hex digits.
  EXPECT_THAT(first.GetWorkingDir(), MatchesRegex("ReverseDredger\\\\[0-9a-f]{8}"));
  EXPECT_NE(CDBRMCase(2, "Second", nullptr).GetRandSeedInit(), first.GetRandSeedInit());

  CDBRMCase* added = AddNewRow(std::make_unique<CDBRMCase>(CDBRMCase::NewID(), "New", Find<CDBDataTable>(1)));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetID(), 4);
  // One row is counted if all the defaults hold. A single differing column turns the result into
  // 0, without telling which one it was.
  EXPECT_EQ(Stored("rmRMCase", "COUNT(*)",
                   "RMCaseID = 4 AND Notice = '-' AND Description = '-' AND UserID = 2 AND RMCaseTypeID = 1 AND "
                   "AbandondedFlag = 0 AND TargetDataRows = 200 AND InitialDataType = 0 AND "
                   "EAFitnessTolerance = 0 AND EAIterationsMax = 1000 AND EATimeMax = 720 AND "
                   "EAPopulationSize = 50 AND EAPopulationSizeInit = 50 AND EAEliteSize = 1 AND "
                   "EAEliteRMTaskInCase = 1 AND EATournamentSize = 10 AND EACrossoverProbPerc = 30 AND "
                   "EAMutationProbPerc = 60 AND EABreedProbPerc = 1 AND EACrossoverColumnProbPerc = 50 AND "
                   "EACrossoverRowRandomProbPerc = 0 AND EAMutationSwapProbPerc = 50 AND "
                   "EAMutationSwapLengthMax = 20 AND EAMutationSwapCountMax = 1 AND EAMutationModifyProbPerc = 0 AND "
                   "EAMutationModifyLengthMax = 1 AND EAMutationModifyCountMax = 1 AND "
                   "EAMutationFillLengthMax = 1 AND EAMutationFillCountMax = 1 AND EABreedCopyLengthMax = 1 AND "
                   "EABreedCopyCountMax = 1 AND EARandomizerValueMinProc = 1 AND ProcessingMode = 0 AND "
                   "CaseGenerationStatus = 0 AND GenerationTotalTime = 0 AND GenerationNrOfIterations = 0 AND "
                   "GenerationBestFitness = -1"),
            1);
  // The new case refers to the matrix and to the current user, so the counters go from 3 to 4 and
  // from 2 to 3.
  EXPECT_EQ(Stored("tmMatrix", "wSavedCountUsed", "MatrixID = 1"), 4);
  EXPECT_EQ(Stored("tpUser", "wSavedCountUsed", "UserID = 2"), 3);
}

TEST_P(ReverseCases, ANewCharacteristicFollowsItsDataColumn) {
  CDBRMCase* source = Find<CDBRMCase>(1);
  // The mean is the middle of the column's range and the deviation a sixth of its width: 40 to 130
  // gives 170 / 2 = 85 and 90 / 6 = 15. The text column's range of 0 to 0 gives 0 for both.
  const struct {
    int32_t column;
    int32_t kind;
    int32_t floatPrec;
    double mean;
    double stDev;
  } cases[] = {
      {1, 2, 0, 30.0, 10.0}, // integer: a range
      {2, 2, 3, 85.0, 15.0}, // float: a range with three places
      {3, 1, 0, 0.0, 0.0},   // text: an enumeration
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.column);
    // The characteristic is built but not added, so the values checked come from its constructor
    // alone.
    CDBRMCharib charib(CDBRMCharib::NewID(), source, Find<CDBDataColumn>(expected.column), 2);
    ASSERT_NE(charib.GetCharibType(), nullptr);
    EXPECT_EQ(charib.GetCharibType()->GetID(), expected.kind);
    EXPECT_EQ(charib.GetFloatPrec(), expected.floatPrec);
    EXPECT_DOUBLE_EQ(charib.GetDistributionGaussMean(), expected.mean);
    EXPECT_DOUBLE_EQ(charib.GetDistributionGaussStDev(), expected.stDev);
  }
}

TEST_P(ReverseCases, DuplicateCopiesSettingsAndEveryRowButNoStatus) {
  CDBRMCase* source = Find<CDBRMCase>(1);
  // Duplicate makes a case that is not stored yet. It has to be added before its rows are copied,
  // because they are stored with its key.
  CDBRMCase* copy = AddNewRow(source->Duplicate());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetID(), 4);
  const char* const copied[] = {"Name",
                                "Notice",
                                "Description",
                                "RMCaseTypeID",
                                "TargetDataRows",
                                "InitialDataType",
                                "EAFitnessTolerance",
                                "EAIterationsMax",
                                "EABreedCopyCountMax",
                                "EARandomizerValueMinProc",
                                "RandSeedInit",
                                "ProcessingMode",
                                "MatrixID"};
  for (const char* column : copied) {
    SCOPED_TRACE(column);
    // Joins the source row with its copy and compares one column. In SQL two NULLs are not equal,
    // so a column added to the list needs a value in the source case.
    EXPECT_EQ(Stored("rmRMCase a, rmRMCase b", "COUNT(*)",
                     std::string("a.RMCaseID = 1 AND b.RMCaseID = 4 AND a.") + column + " = b." + column),
              1);
  }
  // The source has the abandoned flag 1, status 3, time 99 and fitness 0.75, so a value carried
  // over by mistake would differ from those expected here.
  EXPECT_EQ(Stored("rmRMCase", "COUNT(*)",
                   "RMCaseID = 4 AND UserID = 2 AND AbandondedFlag = 0 AND CaseGenerationStatus = 0 AND "
                   "GenerationTotalTime = 0 AND GenerationBestFitness = -1"),
            1)
      << "status and statistics start afresh";
  EXPECT_THAT(copy->GetWorkingDir(), MatchesRegex("ReverseDredger\\\\[0-9a-f]+"));

  // The copied rows have to be added one by one under the new case; Duplicate itself brought over
  // the case's own settings only.
  ASSERT_TRUE(copy->CopyChildrenFrom(*source));
  ASSERT_EQ(copy->Charibs().GetSize(), 1u);
  CDBRMCharib* charib = copy->Charibs().GetAt(0);
  // Keys 1 and 2 are taken by the source's characteristic and the one without a case.
  EXPECT_EQ(charib->GetID(), 3);
  EXPECT_EQ(Stored("rmRMCharib a, rmRMCharib b", "COUNT(*)",
                   "a.RMCharibID = 1 AND b.RMCharibID = 3 AND b.RMCaseID = 4 AND a.AttributeID = b.AttributeID AND "
                   "a.Ord = b.Ord AND a.FloatPrec = b.FloatPrec AND a.ValueMin = b.ValueMin AND "
                   "a.ValueMax = b.ValueMax AND a.Formula = b.Formula AND "
                   "a.LookupAttributeSrcID = b.LookupAttributeSrcID AND "
                   "a.LookupAttributeDestID = b.LookupAttributeDestID AND "
                   "a.IncludeInExportFlag = b.IncludeInExportFlag AND a.Notice = b.Notice"),
            1);
  // The three columns started with a count of 1. The copied characteristic uses Age as its data
  // column and Weight and Town as lookups, which raises each to 2.
  EXPECT_EQ(Stored("tmAttribute", "COUNT(*)", "wSavedCountUsed = 2"), 3) << "column and both lookups counted";
  // Each value gets its own copy of the stored value.
  ASSERT_EQ(charib->Values().GetSize(), 2u);
  CDBRMCharibEnumValue* old = charib->Values().GetAt(1);
  EXPECT_EQ(old->GetFrequency(), 6);
  EXPECT_EQ(old->GetNotice(), "old");
  ASSERT_NE(old->GetValue(), nullptr);
  // The source's values have keys 1 and 2, so the copies get 3 and 4. Sharing value 2 would let a
  // change in one case show in the other.
  EXPECT_EQ(old->GetValue()->GetID(), 4);
  EXPECT_EQ(old->GetValue()->valueLong, 65);
  EXPECT_TRUE(charib->Values().GetAt(0)->IsRandomValue());

  ASSERT_EQ(copy->Tasks().GetSize(), 1u);
  CDBRMTaskInCase* task = copy->Tasks().GetAt(0);
  // Unlike the values, the task is shared: the copied row points at the same task, whose use count
  // therefore rises from 1 to 2.
  EXPECT_EQ(task->GetTask(), Find<CDBTask>(1));
  EXPECT_EQ(task->GetTargetHypothesisCountMin(), 5);
  EXPECT_EQ(task->GetTargetHypothesisCountMax(), 10);
  EXPECT_DOUBLE_EQ(task->GetWeight(), 2.5);
  EXPECT_DOUBLE_EQ(task->GetTolerance(), 0.1);
  EXPECT_EQ(task->GetRealHypothesisCount(), -1) << "nothing reached yet";
  EXPECT_DOUBLE_EQ(task->GetRealHypothesisCountWeight(), -1.0);
  EXPECT_EQ(Stored("taTask", "wSavedCountUsed", "TaskID = 1"), 2);

  ASSERT_EQ(copy->Presets().GetSize(), 1u);
  CDBRMDataPreset* preset = copy->Presets().GetAt(0);
  EXPECT_EQ(preset->GetBestCase(), Find<CDBRMCase>(3));
  EXPECT_TRUE(preset->IsElitePreset());
  EXPECT_TRUE(preset->IsPopulateMasterFallback());
  // The source's preset and the copied one both draw on case 3, so either of them is enough to
  // keep it from being deleted.
  EXPECT_EQ(Find<CDBRMCase>(3)->PresetUses().GetSize(), 2u);
}

TEST_P(ReverseCases, ACopyStopsAtTheFirstRowItCannotAddAndKeepsTheRowsBefore) {
  CDBRMCase* source = Find<CDBRMCase>(1);
  CDBRMCase* copy = AddNewRow(source->Duplicate());
  ASSERT_NE(copy, nullptr);
  // Makes the INSERT of the task row fail in the middle of the copy, which takes the
  // characteristics first, then the tasks and then the presets.
  Execute("DROP TABLE rmRMTaskInCase");
  // Set up after the DROP, so that the text it sees comes from the copy.
  test::ErrorLogWatch log;
  // A false result does not undo anything: the copy stays in the metabase with the rows added so
  // far, and a caller must reckon with such a partial case.
  EXPECT_FALSE(copy->CopyChildrenFrom(*source));
  EXPECT_NE(log.NewText(), "") << "the failed INSERT is reported";
  ASSERT_EQ(copy->Charibs().GetSize(), 1u) << "added before the failure";
  EXPECT_EQ(copy->Charibs().GetAt(0)->Values().GetSize(), 2u);
  EXPECT_TRUE(copy->Tasks().IsEmpty());
  EXPECT_TRUE(copy->Presets().IsEmpty()) << "never reached";
  // The one row left is the source's. The row whose INSERT failed must not stay in the table in
  // memory either.
  EXPECT_EQ(m_db->FindTable(kRmRMTaskInCase.typeCode)->GetSize(), 1u);
  EXPECT_EQ(Stored("taTask", "wSavedCountUsed", "TaskID = 1"), 1) << "the failed row counts nothing";
}

TEST_P(ReverseCases, ADuplicateWorksBesideTheSourceFolder) {
  CDBRMCase* source = Find<CDBRMCase>(1);
  const struct {
    const char* folder;
    const char* pattern;
  } cases[] = {
      {"", "ReverseDredger\\\\[0-9a-f]+"},
      {"alone", "\\.\\\\[0-9a-f]+"},
      {"C:\\Cases\\run1", "C:\\\\Cases\\\\[0-9a-f]+"},
      {"cases/run1/", "cases\\\\[0-9a-f]+"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    // Changes the loaded object and stores nothing; the duplicates are not added either, so the
    // cases do not affect one another.
    source->SetWorkingDir(c.folder);
    EXPECT_THAT(source->Duplicate()->GetWorkingDir(), MatchesRegex(c.pattern));
  }
}

TEST_P(ReverseCases, DeletionIsRefusedForEachReasonInABoxEvenWhenQuiet) {
  CDBRMCase* source = Find<CDBRMCase>(1);
  CDBRMCase* foreign = Find<CDBRMCase>(2);
  CDBRMCase* best = Find<CDBRMCase>(3);
  // The first row meets two reasons at once, a foreign owner and a waiting case, and expects the
  // text about rights. The ownership check must therefore come before the status check.
  const struct {
    CDBRMCase* rmCase;
    int32_t status;
    const char* box;
  } refusals[] = {
      {foreign, kCaseWaiting, "You don't have sufficient rights to delete this RMCase!"},
      {foreign, kCaseSolved, "You don't have sufficient rights to delete this RMCase!"},
      {source, kCaseWaiting, "Cannot delete RMCase while it is processed!"},
      {source, kCaseRunning, "Cannot delete RMCase while it is processed!"},
      {best, kCaseSolved, "Cannot delete RMCase because it is used as a data preset in another RMCase(s)!"},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.box);
    refusal.rmCase->SetCaseGenerationStatus(refusal.status);
    test::ErrorLogWatch log;
    // The box's text arrives on stderr here. GoogleTest allows one stderr capture at a time, so
    // each must be fetched before the next begins.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(refusal.rmCase->CanDelete(Window()));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr(refusal.box));
    testing::internal::CaptureStderr();
    // The window decides just whether a box is shown; the refusal is the same without one.
    EXPECT_FALSE(refusal.rmCase->CanDelete(nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "silent without a window";
    EXPECT_EQ(log.NewText(), "") << "never logged";
  }
  // The source case draws on a preset itself, which is no obstacle: being used by another case is
  // what prevents deletion.
  for (int32_t status : {kCaseNotGenerated, kCaseSolved, kCaseInterrupted}) {
    source->SetCaseGenerationStatus(status);
    EXPECT_TRUE(source->CanDelete(Window())) << status;
  }

  // The removed preset leaves both cases' lists, and the best case may go.
  CDBRMDataPreset* preset = Find<CDBRMDataPreset>(1);
  // The preset has to go first, since it is the one thing that keeps the best case from being
  // deleted; its status was left as solved by the loop above.
  ASSERT_TRUE(preset->Remove());
  EXPECT_TRUE(source->Presets().IsEmpty());
  EXPECT_TRUE(best->PresetUses().IsEmpty());
  ASSERT_TRUE(best->CanDelete(Window()));
  ASSERT_TRUE(best->Remove());
  // Removing case 3 gives back its references: the matrix goes from 3 to 2 and the current user
  // from 2 to 1. Cases 1 and 2 remain.
  EXPECT_EQ(Stored("tmMatrix", "wSavedCountUsed", "MatrixID = 1"), 2);
  EXPECT_EQ(Stored("tpUser", "wSavedCountUsed", "UserID = 2"), 1);
  EXPECT_EQ(Stored("rmRMCase", "COUNT(*)", ""), 2);
}

TEST_P(ReverseCases, TheExportBySetTakesACaseWithItsRowsMatrixColumnsAndTasks) {
  CDBRMCase* source = Find<CDBRMCase>(1);
  CDBRMCase* best = Find<CDBRMCase>(3);
  CDBDataColumn* age = Find<CDBDataColumn>(1);
  CDBDataColumn* weight = Find<CDBDataColumn>(2);
  CDBDataColumn* town = Find<CDBDataColumn>(3);
  // The stored columns are no key columns here.
  for (CDBDataColumn* column : {age, weight, town})
    column->SetPrimaryKeyPosition(-1);
  // A case over no matrix owns nothing of matrix 1.
  const CDBRMCase elsewhere(99, "Elsewhere", nullptr);
  // Categories over the characteristic's column, not added.
  CDBAttribute ageAttribute(90, "Age groups", age, nullptr);
  // Value and interval hang on the category, the category on the attribute, and the attribute on
  // the Age column. Each object points at an earlier one, so the order of declaration matters;
  // locals are destroyed in reverse, dependents first.
  CDBCategory young(91, &ageAttribute, nullptr, "young", 1);
  CDBCategoryEnumValue youngValue(92, &young, nullptr);
  CDBInterval youngRange(93, &young, nullptr, nullptr);
  CDBAttribute weightAttribute(94, "Weight groups", weight, nullptr);
  CDBAttributeGroup group;
  // Definitions of the source case's task, not added.
  CDBTaskGroup taskGroup;
  // These rows reach the source case through task 1, the literal by way of its cedent. The cedent
  // without a task has no such path and belongs to no case.
  CDBTaskFT ftRow(95, Find<CDBTask>(1));
  CDBFTCedentSettings cedent(96, Find<CDBTask>(1), nullptr, "Antecedent", 1);
  CDBFTLiteralSettings literal(97, &cedent, &ageAttribute, 1);
  CDBFTQuantifierSettings quantifier(98, Find<CDBTask>(1), nullptr, 1);
  CDBFTCedentSettings orphanCedent(99, nullptr, nullptr, "Nobody's", 1);

  // The flags say whether the row goes with the source case, the best case and the case over no
  // matrix. Being a lookup column is not enough to be taken, as Weight shows, while the two group
  // rows go with all three.
  const struct Case {
    const char* what;
    const CDBObject* row;
    bool inSource, inBest, inElsewhere;
  } cases[] = {
      {"the matrix of both cases", Find<CDBDataTable>(1), true, true, false},
      {"a characteristic's column", age, true, false, false},
      {"a lookup column only", weight, false, false, false},
      {"an attribute of a characteristic's column", &ageAttribute, true, false, false},
      {"its category", &young, true, false, false},
      {"its category's value", &youngValue, true, false, false},
      {"its category's interval", &youngRange, true, false, false},
      {"an attribute of another column", &weightAttribute, false, false, false},
      {"an attribute group", &group, true, true, true},
      {"a task of the source case", Find<CDBTask>(1), true, false, false},
      {"a task group", &taskGroup, true, true, true},
      {"the task's procedure row", &ftRow, true, false, false},
      {"a partial cedent of the task", &cedent, true, false, false},
      {"its literal", &literal, true, false, false},
      {"a quantifier of the task", &quantifier, true, false, false},
      {"a partial cedent of no task", &orphanCedent, false, false, false},
      {"the source case", source, true, false, false},
      {"the best case", best, false, true, false},
      {"a characteristic", Find<CDBRMCharib>(1), true, false, false},
      {"a characteristic's value", Find<CDBRMCharibEnumValue>(1), true, false, false},
      {"a task in the case", Find<CDBRMTaskInCase>(1), true, false, false},
      {"a preset, by the case that uses it", Find<CDBRMDataPreset>(1), true, false, false},
      {"a characteristic of a missing case", Find<CDBRMCharib>(2), false, false, false},
      {"a user", GetCurrentUser(), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.row, nullptr);
    // A null set means no restriction, so even the user and the rows without an owner are taken.
    EXPECT_TRUE(c.row->BelongsToSet(nullptr));
    EXPECT_EQ(c.row->BelongsToSet(source), c.inSource);
    EXPECT_EQ(c.row->BelongsToSet(best), c.inBest);
    // The characteristic of the missing case was stored with case key 99, which is also the key of
    // this case, yet it does not belong here: its link to a case is null, and the matching number
    // does not count.
    EXPECT_EQ(c.row->BelongsToSet(&elsewhere), c.inElsewhere);
    // The two group rows are taken whatever is passed, a user included; the other rows ask for a
    // case.
    EXPECT_EQ(c.row->BelongsToSet(GetCurrentUser()), c.row == &group || c.row == &taskGroup) << "only a case is a set";
  }

  // A key column goes with every case over its matrix, and a column derived
  // from a characteristic's column with that case.
  weight->SetPrimaryKeyPosition(0);
  EXPECT_TRUE(weight->BelongsToSet(source));
  // The best case has no characteristics at all, so it takes the column purely as a key column of
  // its matrix. The case without a matrix does not.
  EXPECT_TRUE(weight->BelongsToSet(best));
  EXPECT_FALSE(weight->BelongsToSet(&elsewhere));
  // Takes the key position away again, so that the checks below rest on the derivation alone.
  weight->SetPrimaryKeyPosition(-1);
  // Remembered so that the column can be put back at the end.
  CDBDataColumn* townSource = town->GetSourceDataColumn();
  town->SetSourceDataColumn(age);
  // Town is a mere lookup column of the source case and was not taken before; now it goes along
  // because it derives from Age. The best case has no characteristic on Age and still leaves it
  // out.
  EXPECT_TRUE(town->BelongsToSet(source));
  EXPECT_FALSE(town->BelongsToSet(best));
  town->SetSourceDataColumn(townSource);
}

// TEST_P defines tests that run once they are given parameters, so without this line none of the
// cases above would run on a driver.
ZELKOR_ON_BOTH_DRIVERS(ReverseCases);

} // namespace
} // namespace zelkor
