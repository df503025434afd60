// The 4ft and DAd tasks over a real metabase: the default definition of a
// new task, its reload and its copy, creations refused at any insert, the
// quantifier list operations and the template values of the settings.
#include "support/ListedObjects.h"
#include "tasks/CQZTask4ft.h"
#include "tasks/CQZTaskDad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "../model/ObjectModelFixture.h"
#include "core/process/LoadOptions.h"
#include "core/values/Numbers.h"
#include "db/CDBMetabase.h"
#include "db/CDBObjectOrder.h"
#include "db/StatementFault.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/TagArray.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/system/CDBFTQuantifierType.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBFTQuantifierSettings.h"
#include "schema/tasks/CDBTaskFT.h"
#include "support/TempDir.h"
#include "tasks/COutputASCII.h"

namespace zelkor {
namespace {

// Picks the class that NewTask creates and, in the tests, the expected texts and counts that go
// with it.
enum class Kind { FourFt, Dad };

// Everything the definition of a task holds, one line per object.
std::string Describe(CQZTaskFT& task) {
  // The text leaves out the IDs of the task and its settings rows. A reload under the same ID and
  // a copy under a new one can thus be compared with the original as strings.
  std::ostringstream text;
  text << "subtype " << task.GetTaskRecord()->GetTaskSubType()->GetID() << "\n";
  // The lists hold their elements as CDBWrap, so each is cast to its settings class to reach the
  // typed row. The order of the list is part of the description.
  for (const CDBWrap* wrap : task.GetCedentBags()) {
    const auto* bag = static_cast<const CQZFTCedentBagSettings*>(wrap)->GetBagRecord();
    text << "bag " << bag->GetCedentType()->GetID() << " " << bag->GetMinLen() << "-" << bag->GetMaxLen() << "\n";
  }
  for (const CDBWrap* wrap : task.GetAllCedentSettings()) {
    const auto* cedent = static_cast<const CQZFTCedentSettings*>(wrap)->GetCedentRecord();
    text << "cedent " << cedent->GetCedentTypeID() << " '" << cedent->GetName() << "' ord " << cedent->GetOrd() << " "
         << cedent->GetMinLen() << "-" << cedent->GetMaxLen() << " op " << cedent->GetBoolOpType()->GetID() << "\n";
  }
  for (const CQZFTQuantifierSettings* settings : task.GetQuantifiers().Snapshot()) {
    const CDBFTQuantifierSettings* row = settings->GetQuantifierRecord();
    // Compare type and value type may be unset in a row, and then print as -1. The parameters are
    // printed whether or not the quantifier type uses them, so a value landing in the wrong column
    // shows.
    text << "quantifier " << row->GetQuantifierTypeID() << " ord " << row->GetOrd() << " compare "
         << row->GetCompareTypeID().value_or(-1) << " value type " << row->GetFTQuantifierValueTypeID().value_or(-1)
         << " p " << row->GetParam(FTQuantifierParam::ParamP) << " alfa "
         << row->GetParam(FTQuantifierParam::ParamAlfa) << " beta " << row->GetParam(FTQuantifierParam::ParamBeta)
         << " value " << row->GetParam(FTQuantifierParam::ValuePar) << " relative " << row->GetParamRelativ()
         << "\n";
  }
  return text.str();
}

// Bags in the order of their keys: Condition, Antecedent, Succedent.
const char* const kNew4ft = "subtype 1\n"
                            "bag 2 0-5\nbag 3 1-5\nbag 4 0-5\n"
                            "cedent 2 'Default Partial Cedent' ord 0 0-5 op 1\n"
                            "cedent 3 'Default Partial Cedent' ord 0 1-5 op 1\n"
                            "cedent 4 'Default Partial Cedent' ord 0 0-5 op 1\n";

// A test asserts Ready, inserts any rows it needs, loads the model and then adds tasks. Objects
// reached through Root belong to the process that loaded them, so after a Reload they are looked
// up again by ID.
class TaskFTTest : public test::ObjectModelTest {
protected:
  // The options have to be set before LoadData reads them. Source data is not among them:
  // LoadAgeAttributes turns it on for the tests that need attributes. A failed assertion leaves
  // just this function, not the calling test.
  void LoadModel() {
    LoadOptions::Current().MainData = LoadOptions::Current().FTResult = LoadOptions::Current().TaskDescription = true;
    ASSERT_TRUE(Root().LoadData());
  }
  CQZTaskGroup* Group() { return Root().TaskGroups().GetDefaultGroup(); }
  // A new task of the kind, Add answered in `added`; the root owns it once
  // it is registered, else the caller's pointer is the only one.
  std::unique_ptr<CQZTaskFT> NewTask(Kind kind) {
    if (kind == Kind::FourFt)
      return std::make_unique<CQZTask4ft>("Churn", Group(), nullptr);
    return std::make_unique<CQZTaskDad>("Churn", Group(), nullptr);
  }
  CQZTaskFT* AddTask(Kind kind, bool& added) {
    std::unique_ptr<CQZTaskFT> task = NewTask(kind);
    added = task->Add();
    // Ownership can be settled only now, because registration happens during Add. The caller has
    // to look at `added` before relying on the returned task.
    return HandOverIfRegistered(std::move(task));
  }
  // Compares record IDs over all tasks of the root. The result is null both for an unknown ID and
  // for a task that is not of the CQZTaskFT family, because of the dynamic_cast.
  CQZTaskFT* FindTask(int32_t id) {
    for (CDBWrap* task : Root().Tasks())
      if (task->GetRecord()->GetID() == id)
        return dynamic_cast<CQZTaskFT*>(task);
    return nullptr;
  }
  // Matrices Loans (1) and Other (2), each with an attribute Age over its
  // column Age: categories young and old in Loans, young in Other. Then
  // the model is loaded.
  void LoadAgeAttributes() {
    // Parents go in before the rows that name them: matrices, then attributes and quantities, then
    // categories.
    Execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
            "wSavedCountUsed) VALUES (1, 'Loans', 1, 0, 0, 0, 0), (2, 'Other', 1, 0, 0, 0, 0)");
    // One number serves as the ID of the matrix, its attribute row and its quantity row, so object
    // 2 is the Age of matrix 2 at every level.
    for (const char* id : {"1", "2"}) {
      Execute(std::string("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
                          "wSavedCountUsed) VALUES (") + id + ", 'Age', " + id + ", 1, 1, 0)");
      Execute(std::string("INSERT INTO tmQuantity (QuantityID, Name, AttributeID, ParentGroupID, UserID, "
                          "DataCharacterTypeID, ActionTypeID, ItemShift, wSavedCountUsed, wUpdateVer) VALUES (") +
              id + ", 'Age', " + id + ", 1, 1, 2, 1, 0, 0, 0)");
    }
    // Category 1 and category 3 are both called young but belong to different quantities. The
    // rebinding test relies on this: a literal on 1 must end up on 3.
    Execute("INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord, CategorySubTypeID) VALUES (1, 'young', 1, 1, 1)");
    Execute("INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord, CategorySubTypeID) VALUES (2, 'old', 1, 2, 1)");
    Execute("INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord, CategorySubTypeID) VALUES (3, 'young', 2, 1, 1)");
    // LoadModel does not set this option, so it has to be on before the call. A test that wants
    // further rows in the model inserts them before it calls this function.
    LoadOptions::Current().SourceData = true;
    LoadModel();
  }
  // A new process over the same metabase, its model loaded.
  void Reload() {
    // Clears the way for a fresh read, so that what is checked afterwards comes from the tables
    // and not from objects still in memory. Options such as ActivityLog are set again by the tests
    // that need them.
    StartProcess();
    LoadModel();
  }
};

// One description is taken from the new task and then serves as the yardstick for its reload, for
// the copy and for the reloaded copy. For DAd it is adjusted once, at the first reload.
TEST_P(TaskFTTest, NewTasksHoldTheirDefaultsReloadEqualAndCloneWithTheirCopyRow) {
  ASSERT_TRUE(Ready());
  for (const Kind kind : {Kind::FourFt, Kind::Dad}) {
    SCOPED_TRACE(kind == Kind::FourFt ? "4ft" : "DAd");
    StartProcess();
    LoadModel();
    // Turned on after the load and before the task is added, so that the log row counted below
    // gets written.
    LoadOptions::Current().ActivityLog = true;
    bool added = false;
    CQZTaskFT* task = AddTask(kind, added);
    ASSERT_TRUE(added);
    ASSERT_NE(task, nullptr);
    const int32_t id = task->GetTaskRecord()->GetID();
    // The mark for a complete task: it has to be 1 in the table once Add has succeeded.
    EXPECT_EQ(Stored("taTask", "DBObjectValid", "TaskID = " + std::to_string(id)), 1);
    const std::string described = Describe(*task);
    // The first quantifier is of type 18 with alfa 30, the second of type 1 with p 0.9. Their Ord
    // starts at 1 here; a renumbering would turn 1, 2 into 0, 1.
    if (kind == Kind::FourFt) {
      EXPECT_EQ(described, std::string(kNew4ft) +
                               "quantifier 18 ord 1 compare 5 value type 4 p 0 alfa 30 beta 5 value 0 relative 0\n"
                               "quantifier 1 ord 2 compare 5 value type 4 p 0.9 alfa 0 beta 0 value 0 relative 0\n");
    } else {
      // DAd names its partial cedents individually where the 4ft task uses one default name, and
      // it starts with a single quantifier whose parameters are all 0.
      EXPECT_EQ(described, "subtype 3\n"
                           "bag 2 0-5\nbag 3 1-5\nbag 4 0-5\n"
                           "cedent 2 'Antecedent' ord 0 0-5 op 1\n"
                           "cedent 3 'Succedent' ord 0 1-5 op 1\n"
                           "cedent 4 'Condition' ord 0 0-5 op 1\n"
                           "quantifier 1 ord 1 compare 5 value type 4 p 0 alfa 0 beta 0 value 0 relative 0\n");
    }
    EXPECT_EQ(Count("tpActivityLog", "ActivityCode = 101 AND DBObjectID = " + std::to_string(id)), 1)
        << "one insert row for the task, none for its defaults";

    Reload();
    CQZTaskFT* loaded = FindTask(id);
    ASSERT_NE(loaded, nullptr);
    std::string expected = described;
    // The 21 is the length of the text searched for, up to and including "1-5". If a default
    // changed so that the text no longer occurred, find would give npos and replace would throw.
    if (kind == Kind::Dad) {
      // The DAd succedent's MinLen 1 lives in memory only.
      expected.replace(expected.find("'Succedent' ord 0 1-5"), 21, "'Succedent' ord 0 0-5");
    }
    EXPECT_EQ(Describe(*loaded), expected);

    LoadOptions::Current().ActivityLog = true;
    CQZTask* copy = loaded->Clone(); // registered: the root owns it
    ASSERT_NE(copy, nullptr);
    const int32_t copyID = copy->GetTaskRecord()->GetID();
    EXPECT_NE(copyID, id);
    // The copy is made from the loaded task, so for DAd it has the stored minimum length 0 and is
    // compared with the adjusted text, not with the first description.
    EXPECT_EQ(Describe(*static_cast<CQZTaskFT*>(copy)), expected);
    // A copy is logged under code 104, apart from the 101 of a newly added task, and under its own
    // ID.
    EXPECT_EQ(Count("tpActivityLog", "ActivityCode = 104 AND DBObjectID = " + std::to_string(copyID)), 1);
    EXPECT_EQ(Stored("taTask", "DBObjectValid", "TaskID = " + std::to_string(copyID)), 1);
    Reload();
    // The earlier pointer to the copy belongs to the process that Reload replaced, so the copy is
    // searched for again by ID.
    ASSERT_NE(FindTask(copyID), nullptr);
    EXPECT_EQ(Describe(*FindTask(copyID)), expected);
  }
}

// Each insert of a creation refused in turn: a task that did not get all of
// its definition is never loaded again.
TEST_P(TaskFTTest, ACreationRefusedAtAnyInsertLeavesNoValidHalfTask) {
  ASSERT_TRUE(Ready());
  for (const Kind kind : {Kind::FourFt, Kind::Dad}) {
    for (const bool clone : {false, true}) {
      SCOPED_TRACE(testing::Message() << (kind == Kind::FourFt ? "4ft" : "DAd") << (clone ? " clone" : " add"));
      int32_t sourceID = -1;
      // Cloning needs a complete source, added here while no fault is set. Just its ID is kept,
      // since the reloads that follow replace the object.
      if (clone) {
        StartProcess();
        LoadModel();
        bool added = false;
        CQZTaskFT* source = AddTask(kind, added);
        ASSERT_TRUE(added);
        sourceID = source->GetTaskRecord()->GetID();
      }
      bool done = false;
      Reload();
      // Each run starts from the model the previous run's check reloaded.
      for (int nth = 1; !done && nth < 60; ++nth) {
        SCOPED_TRACE(nth);
        // Counted anew in each run, because the metabase is not emptied: the source and the tasks
        // of earlier rounds are still in it.
        const int32_t loadedBefore = Root().Tasks().GetSize();
        // Refuses the nth insert from here on. Run 1 fails at the first insert, run 2 at the
        // second, and so on, until n exceeds the number of inserts a creation makes. That run
        // succeeds, sets `done` and ends the loop; the limit of 60 stops it if none ever does.
        Metabase().SetStatementFault(StatementKind::Insert, nth);
        if (clone) {
          done = FindTask(sourceID)->Clone() != nullptr; // a copy is the root's
        } else {
          (void)AddTask(kind, done);
        }
        // In the successful run the fault was not reached and is still set. It is removed so that
        // it cannot hit an insert made later.
        Metabase().ClearStatementFault();
        Reload();
        // A finished creation adds one complete task; a refused one none.
        EXPECT_EQ(Root().Tasks().GetSize(), loadedBefore + (done ? 1 : 0));
        // Looks at every loaded task, not just the latest, so a half task left by any earlier run
        // would also be noticed here.
        for (CDBWrap* wrap : Root().Tasks()) {
          auto* task = static_cast<CQZTaskFT*>(wrap);
          EXPECT_EQ(task->GetCedentBags().GetSize(), 3);
          EXPECT_EQ(task->GetAllCedentSettings().GetSize(), 3);
          // The kind is read from the task's own row, since tasks of both kinds are in the
          // metabase during the second half of the test.
          const bool fourFt = task->GetTaskRecord()->GetTaskSubType()->GetID() == CQZTask4ft::kTaskSubType;
          EXPECT_EQ(task->GetQuantifiers().GetSize(), fourFt ? 2 : 1);
        }
      }
      // Fails if 59 runs were not enough, in which case the later inserts have not been tried.
      EXPECT_TRUE(done) << "the creation ends once no insert is refused";
    }
  }
}

TEST_P(TaskFTTest, QuantifierListsRenumberMergeCollectAndGiveTheirMinBase) {
  ASSERT_TRUE(Ready());
  LoadModel();
  bool added = false;
  CQZTaskFT* task = AddTask(Kind::FourFt, added);
  ASSERT_TRUE(added);
  CSortQZFTQuantifierSettingsOrderArray& quantifiers = task->GetQuantifiers();
  ASSERT_EQ(quantifiers.GetSize(), 2);
  // BASE 30 (absolute) and p-Implication: the task needs 30 rows.
  EXPECT_EQ(task->GetMinBase(), 30);
  CQZFTQuantifierSettingsArray none;
  // An empty list demands no rows, so its minimum base is 0 and not an error value.
  EXPECT_EQ(none.GetMinBase(), 0);
  // The result says whether anything was collected; the default task has no quantifier of type 17.
  EXPECT_FALSE(none.CollectByType(quantifiers, FindDBFTQuantifierType(17, &Metabase())));
  CQZFTQuantifierSettingsArray implications;
  EXPECT_TRUE(implications.CollectByType(quantifiers, FindDBFTQuantifierType(1, &Metabase())));
  ASSERT_EQ(implications.GetSize(), 1);
  EXPECT_EQ(implications.GetAt(0)->GetTypeID(), 1);
  CQZFTQuantifierSettingsArray all;
  // A null type means no filter, so both quantifiers are taken, and the minimum base over the copy
  // equals that of the task.
  EXPECT_TRUE(all.CollectByType(quantifiers, nullptr));
  EXPECT_EQ(all.GetSize(), 2);
  EXPECT_EQ(all.GetMinBase(), 30);

  // Ord 1, 2 become 0, 1 and are stored, through the renumbering of any
  // task; a second renumbering saves none.
  Execute("UPDATE tdFTQuantifier SET Notice = 'x'");
  auto* partial = static_cast<CDBObjectOrder*>(task->GetAllCedentSettings().GetAt(0)->GetRecord());
  // Changed in memory to check that the renumbering, called on a task of any kind, also reaches
  // the partial cedents and not just the quantifiers.
  partial->SetOrd(7);
  CQZTask* anyTask = task;
  ASSERT_TRUE(anyTask->RenumberSettingsOrder());
  EXPECT_EQ(partial->GetOrd(), 0) << "the partial cedents first";
  EXPECT_EQ(quantifiers.GetSetting(0)->GetQuantifierRecord()->GetOrd(), 0);
  EXPECT_EQ(quantifiers.GetSetting(1)->GetQuantifierRecord()->GetOrd(), 1);
  const std::string taskCondition = "TaskID = " + std::to_string(task->GetTaskRecord()->GetID());
  EXPECT_EQ(Count("tdFTQuantifier", taskCondition + " AND Notice = '-'"), 2) << "both saved";
  Execute("UPDATE tdFTQuantifier SET Notice = 'x'");
  // All Ord values already equal their positions, so there is nothing to save and both marks stay.
  ASSERT_TRUE(anyTask->RenumberSettingsOrder());
  EXPECT_EQ(Count("tdFTQuantifier", taskCondition + " AND Notice = 'x'"), 2) << "none saved";

  // Generation ranges widen pairwise; a shorter other list pairs what it has.
  bool addedOther = false;
  // A DAd task has one quantifier and the 4ft task two, which gives lists of unequal length to
  // merge.
  CQZTaskFT* other = AddTask(Kind::Dad, addedOther);
  ASSERT_TRUE(addedOther);
  other->GetQuantifiers().GetSetting(0)->GetQuantifierRecord()->SetGenerationInfo(true, 0.2, 0.7);
  quantifiers.GetSetting(0)->GetQuantifierRecord()->SetGenerationInfo(true, 0.5, 0.9);
  // The pair at index 0 takes the smaller minimum and the larger maximum: 0.5 to 0.9 merged with
  // 0.2 to 0.7 gives 0.2 to 0.9. The second quantifier has no partner, so its flag stays off.
  task->MergeGenerationInfo(*other);
  const CDBFTQuantifierSettings* merged = quantifiers.GetSetting(0)->GetQuantifierRecord();
  EXPECT_TRUE(merged->GetGenerationInfoFlag());
  EXPECT_DOUBLE_EQ(merged->GetGenerationInfoValueMin(), 0.2);
  EXPECT_DOUBLE_EQ(merged->GetGenerationInfoValueMax(), 0.9);
  EXPECT_FALSE(quantifiers.GetSetting(1)->GetQuantifierRecord()->GetGenerationInfoFlag());
  // The other direction, with the longer list as the argument: the maximum grows from 0.7 to 0.9,
  // and the surplus second quantifier is passed over.
  other->MergeGenerationInfo(*task);
  EXPECT_DOUBLE_EQ(other->GetQuantifiers().GetSetting(0)->GetQuantifierRecord()->GetGenerationInfoValueMax(), 0.9);
}

// The template values and imported thresholds of single settings.
TEST_P(TaskFTTest, SettingsAnswerTheirTemplateValuesAndTakeImportedThresholds) {
  ASSERT_TRUE(Ready());
  LoadModel();
  bool added = false;
  CQZTaskFT* task = AddTask(Kind::FourFt, added);
  ASSERT_TRUE(added);
  // The settings are not added to the task. They live in the unique_ptr of the caller, so the
  // task's own two quantifiers, read at the end of the test, are unaffected.
  auto make = [&](int32_t type, int32_t valueType) {
    auto settings = std::make_unique<CQZFTQuantifierSettings>(
        task, FindDBFTQuantifierType(type, &Metabase()), FindCodeRow(kTsCompareType.typeCode, 5),
        FindDBFTQuantifierValueType(valueType), 0, -1);
    return settings; // the new row's values: ValuePar 5, parameters 0
  };
  // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value.
  auto tag = [](CQZFTQuantifierSettings& settings, const char* name) {
    std::string text;
    EXPECT_TRUE(settings.GetTagValue(text, name));
    return text;
  };
  // One row gives both inputs of SetThresholds, the parameter column that must receive one of
  // them, and the two texts read back. "N/A" stands where the type has no such value.
  struct ThresholdCase {
    int32_t type;
    int32_t valueType;
    double threshold;
    double second;
    FTQuantifierParam column;
    double stored;
    const char* thresholdTag;
    const char* significanceTag;
  };
  // Type 18 shows the role of the value type: relative to all, 0.2 is stored as 20 percent in
  // ParamBeta and read back as 0.2, while an absolute 40 goes to ParamAlfa unchanged. Type 10
  // keeps just its second value, 0.4, and has no threshold text.
  const ThresholdCase cases[] = {
      {2, kFTValueAbs, 0.2, 0.05, FTQuantifierParam::ParamP, 0.2, "0.200000", "0.050000"},
      {18, kFTValueRelAll, 0.2, 0, FTQuantifierParam::ParamBeta, 20, "0.200000", "N/A"},
      {18, kFTValueAbs, 40, 0, FTQuantifierParam::ParamAlfa, 40, "40.000000", "N/A"},
      {15, kFTValueAbs, 1.5, 0.3, FTQuantifierParam::ParamDelta, 1.5, "1.500000", "N/A"},
      {21, kFTValueAbs, 12, 0, FTQuantifierParam::ValuePar, 12, "12.000000", "N/A"},
      {34, kFTValueAbs, 0.25, 0, FTQuantifierParam::ValuePar, 0.25, "0.250000", "N/A"},
      {41, kFTValueAbs, 7, 0, FTQuantifierParam::ValuePar, 7, "7.000000", "N/A"},
      {7, kFTValueAbs, 0.8, 0, FTQuantifierParam::ParamP, 0.8, "0.800000", "N/A"},
      {10, kFTValueAbs, 3, 0.4, FTQuantifierParam::ParamDelta, 0.4, "N/A", "0.400000"},
  };
  for (const ThresholdCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " value type " << c.valueType);
    auto settings = make(c.type, c.valueType);
    settings->SetThresholds(c.threshold, c.second);
    EXPECT_DOUBLE_EQ(settings->GetQuantifierRecord()->GetParam(c.column), c.stored);
    EXPECT_EQ(tag(*settings, "Threshold"), c.thresholdTag);
    EXPECT_EQ(tag(*settings, "SignificanceLevel"), c.significanceTag);
    // Types 20 to 30 count as extended, both ends included. Among the cases that is 21 alone; 34
    // and 41 lie above the range.
    EXPECT_EQ(tag(*settings, "Extended"), c.type >= 20 && c.type <= 30 ? "Y" : "N");
  }
  // A BASE of value type 2 becomes relative; SetRelative switches back.
  auto base = make(18, kFTValueRelAll);
  base->SetThresholds(0.2, 0);
  EXPECT_TRUE(base->GetQuantifierRecord()->GetParamRelativ());
  EXPECT_EQ(base->GetQuantifierRecord()->GetFTQuantifierValueTypeID(), kFTValueRelAll);
  // The relative flag and the value type describe the same choice, so this call has to change
  // both; otherwise the row would contradict itself.
  base->SetRelative(false);
  EXPECT_FALSE(base->GetQuantifierRecord()->GetParamRelativ());
  EXPECT_EQ(base->GetQuantifierRecord()->GetFTQuantifierValueTypeID(), kFTValueAbs);

  std::string text;
  ASSERT_TRUE(task->GetTagValue(text, "QuantifierConfidence"));
  // Comes from the p of 0.9 in the default quantifier of type 1, printed with six decimals.
  EXPECT_EQ(text, "0.900000");
  ASSERT_TRUE(task->GetTagValue(text, "QuantifierSupport"));
  EXPECT_EQ(text, "0.000000") << "BASE 30 over a task without a matrix";
  bool addedDad = false;
  CQZTaskFT* dad = AddTask(Kind::Dad, addedDad);
  ASSERT_TRUE(addedDad);
  ASSERT_TRUE(dad->GetTagValue(text, "QuantifierSupport"));
  // The default DAd task has no quantifier of type 18 to take a support from. The answer is then
  // -1, which differs from the real 0 of the 4ft task above.
  EXPECT_EQ(text, "-1");
  ASSERT_TRUE(dad->GetTagValue(text, "PrimeCheckMinLen")) << "a column of the procedure row";
}


// The task parameters of the description reports of new tasks against
// their golden texts (the report header carries today's date and is left
// out).
TEST_P(TaskFTTest, DescriptionReportsMatchTheirGoldenTexts) {
  ASSERT_TRUE(Ready());
  LoadModel();
  Context().SharedTexts().SetYesNoTexts("Yes", "No");
  const char* dataDir = std::getenv("ZELKOR_TEST_DATA");
  for (const Kind kind : {Kind::FourFt, Kind::Dad}) {
    SCOPED_TRACE(kind == Kind::FourFt ? "4ft" : "DAd");
    bool added = false;
    CQZTaskFT* task = AddTask(kind, added);
    ASSERT_TRUE(added);
    // The width is part of the golden text, since another width would break long lines in other
    // places.
    COutputASCII report(80);
    task->WriteTaskParameters(report);
    // The folder comes from the environment if given, else "data" under the working directory. The
    // path is printed on a mismatch, because both kinds run through the same comparison.
    const std::string golden = std::string(dataDir ? dataDir : "data") +
                               (kind == Kind::FourFt ? "/report-4ft.txt" : "/report-dad.txt");
    EXPECT_EQ(report.GetText(), test::ReadFileText(golden)) << golden;
  }
}

// Literal texts, with the occurrence of their attribute over the task, and
// their rebinding to another matrix with an attribute of the same name.
TEST_P(TaskFTTest, LiteralsNameTheirAttributeOccurrenceAndRebindOnlyWhenAllCategoriesExist) {
  ASSERT_TRUE(Ready());
  LoadAgeAttributes();
  auto* age = static_cast<CQZAttribute*>(Root().Attributes().FindByID(1));
  auto* other = static_cast<CQZDataTable*>(Root().DataTables().FindByID(2));
  ASSERT_NE(age, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(age->Categories().GetSize(), 2);
  bool added = false;
  CQZTaskFT* task = AddTask(Kind::FourFt, added);
  ASSERT_TRUE(added);
  // Puts a literal on Age into the first partial cedent of the given type. The calls below run in
  // cedent order, 2, 3, 4, 4, and this fixes which literal is the second, third and fourth
  // occurrence.
  auto literalIn = [&](int32_t cedentType) {
    auto* cedent = static_cast<CQZFTCedentSettings*>(task->GetCedentSettingsArray(cedentType).GetAt(0));
    auto literal = std::make_unique<CQZFTLiteralSettings>(cedent, age, -1);
    return test::AddListed(std::move(literal));
  };
  CQZFTLiteralSettings* subset = literalIn(2);
  // Subset literals show their length range after the coefficient name, here ", 1 - 3". As the
  // first use of Age, this one has no "#" number.
  subset->GetLiteralRecord()->SetLengths(1, 3);
  CQZFTLiteralSettings* negative = literalIn(3);
  negative->SetOneCategory(age->Categories().GetCategory(0));
  // This type turns the literal negative, which puts the negation sign, two bytes in UTF-8, before
  // the category.
  negative->GetLiteralRecord()->SetGaceType(FindDBFTGaceType(2));
  CQZFTLiteralSettings* boolean = literalIn(4);
  boolean->SetCoefficientType(FindDBRow<CDBFTCoefficientType>(7, &Metabase()));
  CQZFTLiteralSettings* beforeAfter = literalIn(4);
  beforeAfter->SetOneCategory(age->Categories().GetCategory(0));
  // With a second category the text becomes a change from one to the other, "young -> old", and
  // both count among the literal's categories.
  beforeAfter->SetOneCategoryAfter(age->Categories().GetCategory(1));
  const std::string subsetName = FindDBRow<CDBFTCoefficientType>(1, &Metabase())->GetShortName();
  const std::string booleanName = FindDBRow<CDBFTCoefficientType>(7, &Metabase())->GetShortName();
  EXPECT_EQ(subset->GetText(), "Age (" + subsetName + "), 1 - 3");
  EXPECT_EQ(negative->GetText(), "Age#2( \xC2\xACyoung)");
  EXPECT_EQ(boolean->GetText(), "Age#3 (" + booleanName + ")");
  EXPECT_EQ(beforeAfter->GetText(), "Age#4( young -> old)");
  EXPECT_EQ(negative->GetCategories().GetSize(), 1);
  EXPECT_EQ(beforeAfter->GetCategories().GetSize(), 2);
  // No category was chosen for this literal, so it covers all of its attribute's, which are two.
  EXPECT_EQ(subset->GetCategories().GetSize(), 2);
  std::string text;
  ASSERT_TRUE(negative->GetTagValue(text, "Name"));
  EXPECT_EQ(text, negative->GetText());

  // The other matrix's Age lacks 'old': one report line, the literal stays.
  COutputASCII report(80);
  // "young" would be found in the other matrix and "old" would not. One missing category is enough
  // to refuse the move, and both category pointers and the attribute must stay as they were.
  EXPECT_FALSE(beforeAfter->RebindToMatrix(*other, report));
  ASSERT_EQ(report.GetLines().size(), 1u);
  EXPECT_EQ(report.GetLines()[0], "\t\tNo category 'old' found in attribute 'Age' in matrix 'Other'!");
  EXPECT_EQ(beforeAfter->GetAttribute(), age);
  EXPECT_EQ(beforeAfter->GetOneCategoryAfter(), age->Categories().GetCategory(1));
  // 'young' is there: the literal moves, saved.
  COutputASCII quiet(80);
  ASSERT_TRUE(negative->RebindToMatrix(*other, quiet));
  EXPECT_TRUE(quiet.GetLines().empty());
  EXPECT_EQ(negative->GetAttribute()->GetRecord()->GetID(), 2);
  // The category is matched by name under the new attribute, so young changes from ID 1 to ID 3.
  // Keeping the old pointer would tie the literal to a category of another attribute.
  EXPECT_EQ(negative->GetOneCategory()->GetRecord()->GetID(), 3);
  EXPECT_EQ(Stored("tdLiteralD", "QuantityID", "LiteralDID = " + std::to_string(negative->GetRecord()->GetID())), 2);
}

// The literals count their attributes in the task (and the attributes'
// columns); the task moves to another matrix only when every attribute it
// uses is there, and renumbers its partial cedents.
TEST_P(TaskFTTest, LiteralsCountTheirAttributesAndTheTaskMovesWithThem) {
  ASSERT_TRUE(Ready());
  // Inserted before LoadAgeAttributes because that function also loads the model. It has no
  // attributes at all, so every move to it must be refused.
  Execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
          "wSavedCountUsed) VALUES (3, 'Empty', 1, 0, 0, 0, 0)");
  LoadAgeAttributes();
  auto* age = static_cast<CQZAttribute*>(Root().Attributes().FindByID(1));
  auto* other = static_cast<CQZDataTable*>(Root().DataTables().FindByID(2));
  auto* empty = static_cast<CQZDataTable*>(Root().DataTables().FindByID(3));
  ASSERT_TRUE(age != nullptr && other != nullptr && empty != nullptr);
  bool added = false;
  CQZTaskFT* task = AddTask(Kind::FourFt, added);
  ASSERT_TRUE(added);
  auto* antecedent = static_cast<CQZFTCedentSettings*>(task->GetCedentSettingsArray(2).GetAt(0));
  CQZFTLiteralSettings* literals[2] = {};
  // The loop variable is a reference to the array element, so each added literal is remembered in
  // its place.
  for (CQZFTLiteralSettings*& literal : literals) {
    auto made = std::make_unique<CQZFTLiteralSettings>(antecedent, age, -1);
    literal = AddAndHandOver(std::move(made));
    ASSERT_NE(literal, nullptr);
  }
  // What the templates see of the used attributes and columns.
  const auto expectUsed = [&](int32_t attributes, const char* totalCategories) {
    EXPECT_EQ(task->GetUsedAttributes().GetSize(), attributes);
    EXPECT_EQ(task->GetUsedColumns().GetSize(), attributes);
    std::string text;
    ASSERT_TRUE(task->GetTagValue(text, "TotalCategories"));
    EXPECT_EQ(text, totalCategories);
    for (const char* name : {"Quantity", "Attribute"}) {
      TagArray* array = nullptr;
      ASSERT_TRUE(task->GetTagArray(array, name)) << name;
      EXPECT_EQ(array->GetTagSize(), attributes) << name;
    }
  };
  // Two literals on the same attribute give one entry, and its two categories are counted once,
  // not four times.
  expectUsed(1, "2");
  ASSERT_TRUE(RemoveAndDestroy(literals[1]));
  expectUsed(1, "2"); // still used by the first literal

  COutputASCII report(80);
  EXPECT_FALSE(task->RebindToMatrix(*empty, report));
  ASSERT_EQ(report.GetLines().size(), 1u);
  EXPECT_EQ(report.GetLines()[0], "\t\tAttribute 'Age' not found in matrix 'Empty'!");
  // A new task has no matrix, and a refused move must not leave it with one.
  EXPECT_EQ(task->GetDataMatrix(), nullptr);
  EXPECT_EQ(literals[0]->GetAttribute(), age);
  ASSERT_TRUE(task->RebindToMatrix(*other, report));
  EXPECT_EQ(task->GetDataMatrix(), other);
  EXPECT_EQ(literals[0]->GetAttribute()->GetRecord()->GetID(), 2);
  // The used list has to follow the literal; an entry for the old Age would make the templates
  // describe the wrong matrix.
  EXPECT_EQ(task->GetUsedAttributes().GetAttribute(0), literals[0]->GetAttribute());
  EXPECT_EQ(Stored("taTask", "MatrixID", "TaskID = " + std::to_string(task->GetRecord()->GetID())), 2);
  // Still one attribute, but the Age of the other matrix has a single category.
  expectUsed(1, "1");

  // A second partial cedent placed at Ord 7 is renumbered to 1.
  auto second = std::make_unique<CQZFTCedentSettings>(task, FindDBCedentType(2), 0, "second", 7);
  const CQZFTCedentSettings* secondListed = AddAndHandOver(std::move(second));
  ASSERT_NE(secondListed, nullptr);
  const std::string secondID = std::to_string(secondListed->GetRecord()->GetID());
  ASSERT_TRUE(task->RenumberSettingsOrder());
  EXPECT_EQ(Stored("tdCedentD", "Ord", "CedentDID = " + secondID), 1);

  // The used columns are prepared and released; an attribute without cards
  // has nothing to build them from here.
  CQZAttribute* used = literals[0]->GetAttribute();
  // Marks the cards as present so that the preparation can run. Each preparation is followed by a
  // release, after which the column no longer has its export attributes.
  used->SetCardsReady(true);
  ASSERT_TRUE(task->PrepareAttributes());
  EXPECT_NE(used->GetDataColumn()->ExportAttributes(), nullptr);
  EXPECT_TRUE(task->ReleaseAttributes());
  EXPECT_EQ(used->GetDataColumn()->ExportAttributes(), nullptr);
  used->SetCardsReady(false);
  // A preparation that fails can still be followed by a release, which succeeds; callers may
  // release without asking how the preparation ended.
  EXPECT_FALSE(task->PrepareAttributes());
  EXPECT_TRUE(task->ReleaseAttributes());
  EXPECT_EQ(task->GetSDConstructionType(), nullptr);

  // An attribute's message about the task lands in its GenerationMsg.
  EXPECT_TRUE(CQZTask::ReportToTask(Root(), task->GetRecord()->GetID(), "No cards"));
  EXPECT_EQ(task->GetTaskRecord()->GetGenerationMsg(), "No cards");
  EXPECT_FALSE(CQZTask::ReportToTask(Root(), -5, "lost"));

  ASSERT_TRUE(RemoveAndDestroy(literals[0]));
  // The last literal is gone, so attributes, columns and total categories all return to zero.
  expectUsed(0, "0");
}

// Equivalence classes: their names, their refusal while they hold
// literals, and their load with their partial cedent.
TEST_P(TaskFTTest, EquivalenceClassesLoadWithTheirCedentAndKeepTheirLiterals) {
  ASSERT_TRUE(Ready());
  LoadModel();
  bool added = false;
  CQZTaskFT* task = AddTask(Kind::FourFt, added);
  ASSERT_TRUE(added);
  const int32_t id = task->GetTaskRecord()->GetID();
  auto* cedent = static_cast<CQZFTCedentSettings*>(task->GetCedentSettingsArray(2).GetAt(0));
  auto equivalence = std::make_unique<CQZFTEquivalenceClass>(cedent, "Ages");
  CQZFTEquivalenceClass* ages = AddAndHandOver(std::move(equivalence));
  ASSERT_NE(ages, nullptr);
  // The name is put together from the partial cedent and the class, joined by a dot.
  EXPECT_EQ(ages->GetName(), "Default Partial Cedent.Ages");
  // A literal may exist without an attribute; its text then shows "?" in place of the name and "*"
  // in place of the categories.
  auto literal = std::make_unique<CQZFTLiteralSettings>(cedent, nullptr, -1);
  CQZFTLiteralSettings* member = AddAndHandOver(std::move(literal));
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->GetText(), "?(*)");
  // The link is kept on the literal's side, so it is the literal that has to be saved for the
  // class membership to survive the reload.
  member->SetEquivalenceClass(ages);
  ASSERT_TRUE(member->Save());
  EXPECT_FALSE(ages->CanDelete(nullptr)) << "the class holds a literal";

  Reload();
  CQZTaskFT* loaded = FindTask(id);
  ASSERT_NE(loaded, nullptr);
  auto* loadedCedent = static_cast<CQZFTCedentSettings*>(loaded->GetCedentSettingsArray(2).GetAt(0));
  ASSERT_EQ(loadedCedent->GetEquivalenceClasses().GetSize(), 1);
  auto* loadedClass = static_cast<CQZFTEquivalenceClass*>(loadedCedent->GetEquivalenceClasses().GetAt(0));
  EXPECT_EQ(loadedClass->GetName(), "Default Partial Cedent.Ages");
  ASSERT_EQ(loadedCedent->GetLiterals().GetSize(), 1);
  CQZFTLiteralSettings* loadedLiteral = loadedCedent->GetLiterals().GetLiteral(0);
  // Compares pointers, not names: the loaded literal must refer to the very object in the cedent's
  // list of classes, so the classes have to be there when the literal is linked.
  EXPECT_EQ(loadedLiteral->GetEquivalenceClass(), loadedClass);
  EXPECT_FALSE(loadedClass->CanDelete(nullptr));
  // Leaving the class takes effect in memory at once, without a save, and frees it for deletion.
  loadedLiteral->SetEquivalenceClass(nullptr);
  EXPECT_TRUE(loadedClass->CanDelete(nullptr)) << "its last literal left it";
  // A partial cedent without classes loads an empty list.
  auto* succedent = static_cast<CQZFTCedentSettings*>(loaded->GetCedentSettingsArray(3).GetAt(0));
  // The class belongs to one partial cedent and must not turn up in another one of the same task.
  EXPECT_TRUE(succedent->GetEquivalenceClasses().IsEmpty());
}

// A bag goes with every partial cedent of its cedent type, the last one
// too; the operator of a partial cedent changes with its change text; the
// templates see the lists of both.
TEST_P(TaskFTTest, BagsRemoveTheirPartialCedentsAndOfferTheirListsToTemplates) {
  ASSERT_TRUE(Ready());
  LoadAgeAttributes();
  auto* age = static_cast<CQZAttribute*>(Root().Attributes().FindByID(1));
  ASSERT_NE(age, nullptr);
  LoadOptions::Current().ActivityLog = true;
  bool added = false;
  CQZTaskFT* task = AddTask(Kind::FourFt, added);
  ASSERT_TRUE(added);
  const int32_t id = task->GetTaskRecord()->GetID();
  auto* cedent = static_cast<CQZFTCedentSettings*>(task->GetCedentSettingsArray(2).GetAt(0));
  // Two literals and one class give the lists different sizes, so an array returned under the
  // wrong name would be noticed.
  for (int32_t k = 0; k < 2; ++k) {
    auto literal = std::make_unique<CQZFTLiteralSettings>(cedent, age, -1);
    ASSERT_NE(AddAndHandOver(std::move(literal)), nullptr);
  }
  auto equivalence = std::make_unique<CQZFTEquivalenceClass>(cedent, "Ages");
  ASSERT_NE(AddAndHandOver(std::move(equivalence)), nullptr);

  CQZFTCedentBagSettings* antecedent = task->FindCedentBag(2);
  ASSERT_NE(antecedent, nullptr);
  std::string text;
  // A bag has no literals itself; the 2 is the number found in the partial cedents of its cedent
  // type.
  ASSERT_TRUE(antecedent->GetTagValue(text, "literalcount"));
  EXPECT_EQ(text, "2");
  TagArray* array = nullptr;
  ASSERT_TRUE(antecedent->GetTagArray(array, "FTCedentSettings"));
  EXPECT_EQ(array->GetTagSize(), 1);
  const struct {
    const char* name;
    int32_t size;
  } kCedentArrays[] = {{"FTLiteralSettings", 2}, {"FTEquivalenceClass", 1}};
  for (const auto& c : kCedentArrays) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(cedent->GetTagArray(array, c.name));
    EXPECT_EQ(array->GetTagSize(), c.size);
  }
  // A name the partial cedent does not know is answered with false, so the result has to be
  // checked before the array is used.
  EXPECT_FALSE(cedent->GetTagArray(array, "Quantifier"));

  // The operator: unchanged asks nothing, a change re-lists the partial
  // cedent and notes the type's short name.
  CDBBoolOpType* conjunction = FindDBBoolOpType(1);
  CDBBoolOpType* disjunction = FindDBBoolOpType(2);
  ASSERT_NE(disjunction, nullptr);
  // A new partial cedent already has operator type 1, so this sets what is there and must leave
  // the change text empty.
  cedent->SetBoolOpType(conjunction);
  EXPECT_EQ(cedent->GetChangeText(), "");
  cedent->SetBoolOpType(disjunction);
  EXPECT_TRUE(cedent->IsDisjunction());
  EXPECT_EQ(cedent->GetChangeText(), "BoolOpType=" + disjunction->GetShortName());
  // Re-listing must bring back the same object at the same place, since other code may hold
  // pointers to it.
  EXPECT_EQ(task->GetCedentSettingsArray(2).GetAt(0), cedent);
  ASSERT_TRUE(cedent->Save());
  EXPECT_EQ(Stored("tdCedentD", "BoolOpTypeID", "CedentDID = " + std::to_string(cedent->GetRecord()->GetID())), 2);

  // The antecedent bag goes with its only partial cedent; the task row's
  // mark is as before.
  ASSERT_TRUE(RemoveAndDestroy(antecedent));
  EXPECT_EQ(task->FindCedentBag(2), nullptr);
  EXPECT_TRUE(task->GetCedentSettingsArray(2).IsEmpty());
  EXPECT_FALSE(task->GetTaskRecord()->IsBeingDeleted());
  // Both tables are checked, because a row left in either would come back with the next load.
  EXPECT_EQ(Count("tdCedentD", "TaskID = " + std::to_string(id) + " AND CedentTypeID = 2"), 0);
  EXPECT_EQ(Count("tdFTCedentBagD", "TaskID = " + std::to_string(id) + " AND CedentTypeID = 2"), 0);
  Reload();
  CQZTaskFT* loaded = FindTask(id);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->GetCedentSettingsArray(2).IsEmpty());
  // Shows that the removal was limited to cedent type 2: the partial cedent of type 3 is loaded as
  // before.
  EXPECT_EQ(loaded->GetCedentSettingsArray(3).GetSize(), 1);
}

// Supplies the driver parameter that the TEST_P bodies above need in order to run.
ZELKOR_ON_BOTH_DRIVERS(TaskFTTest);

} // namespace
} // namespace zelkor
