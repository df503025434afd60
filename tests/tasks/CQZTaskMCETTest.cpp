// The clustering and tree tasks over a real metabase: the definition and
// parameters of a new task, its reload and its copy, the clustering
// literals' weights, the tree literals' categories, the target and class
// attributes, rebinding to another matrix, the results, and the
// description reports.
#include "support/ListedObjects.h"
#include "tasks/CQZTaskET.h"
#include "tasks/CQZTaskMC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ProcedureTaskFixture.h"
#include "core/process/LoadOptions.h"
#include "model/CQZMetabase.h"
#include "model/CQZObjectArray.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategoryAllOthers.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/description/CDBCategory.h"
#include "schema/system/CodeLists.h"
#include "support/TempDir.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"

namespace zelkor {
namespace {

// Exercises clustering and tree tasks through setters, saves, reloads, copies, rebinding, result
// deletion and reports, checking both the objects in memory and the stored columns. The describing
// functions flatten a task and its cedents into one text, so a new, reloaded or copied task can be
// compared as a string. The tests share a fixture whose helpers insert a small set of matrices,
// attributes and categories, look them up in the loaded model and add tasks with a fixed
// clustering seed. Rows inserted by SQL must go in before LoadModel, since the lookups read the
// loaded model. Pointers taken from the model must be fetched again after a new StartProcess.
constexpr int32_t kMCETSeed = 4242;

// A null row prints as a dash, so an unset type still shows in the text instead of being
// dereferenced.
std::string MCETId(const CDBObjectList* row) { return row == nullptr ? "-" : std::to_string(row->GetID()); }

// A template because the clustering and tree cedent lists are different types; it needs only
// GetSize, GetCedent and the literals below. Rows are written in list order, so a reload or copy
// that reorders cedents or literals changes the text even when their contents match.
template <class List>
void MCETDescribeCedents(std::ostringstream& text, const List& cedents) {
  for (int32_t i = 0; i < cedents.GetSize(); ++i) {
    auto* cedent = cedents.GetCedent(i);
    auto* row = cedent->GetCedentRecord();
    text << "cedent " << row->GetCedentTypeID() << " '" << row->GetName() << "' ord " << row->GetOrd() << " "
         << row->GetMinLen() << "-" << row->GetMaxLen() << " notice '" << row->GetNotice() << "'\n";
    for (int32_t j = 0; j < cedent->GetLiterals().GetSize(); ++j)
      text << "  literal '" << cedent->GetLiterals().GetLiteral(j)->GetText() << "' ord "
           << cedent->GetLiterals().GetLiteral(j)->GetLiteralRecord()->GetOrd() << "\n";
  }
}

// The cast is unchecked: it relies on each entry of GetAllCedentSettings being a
// CQZFTCedentSettings. The clustering and tree cedents are described separately by the callers.
void MCETDescribeTask(std::ostringstream& text, CQZTask& task) {
  text << "subtype " << task.GetTaskRecord()->GetTaskSubType()->GetID() << " bags " << task.GetCedentBags().GetSize();
  for (const CDBWrap* wrap : task.GetAllCedentSettings()) {
    const auto* partial = static_cast<const CQZFTCedentSettings*>(wrap);
    text << " partial " << partial->GetCedentTypeID() << " '" << partial->GetName() << "'";
  }
  text << "\n";
}

// Overload for the clustering task. Doubles go through the stream's default precision of six
// significant digits, so a difference beyond that does not show here and needs its own check on
// the record.
std::string MCETDescribe(CQZTaskMC& task) {
  std::ostringstream text;
  MCETDescribeTask(text, task);
  MCETDescribeCedents(text, task.GetCedentSettingsArray());
  const CDBTaskMC* row = task.GetProcedureRecord();
  // The three type ids are written without a separator: "types 113" reads as algorithm 1, distance
  // 1, linkage 3. A missing target class prints as a dash, just like a missing type.
  text << "clusters " << row->GetTargetClusterMin() << "-" << row->GetTargetClusterMax() << " freq "
       << row->GetFreqTotalMin() << "/" << row->GetFreqClusterMin() << " ratio " << row->GetRatioMaxTest() << " "
       << row->GetRatioMax() << " quality " << row->GetFreqQualityMinTest() << " " << row->GetFreqQualityMin()
       << " types " << MCETId(row->GetAlgorithmType()) << MCETId(row->GetDistanceType())
       << MCETId(row->GetLinkageType()) << " iterations " << row->GetIterationCountMax() << " max "
       << row->GetClusterCountMax() << " generated " << row->GetGenerationClusterCountTotal() << " seed "
       << row->GetRandSeedInit() << " class "
       << (task.GetTargetClass() == nullptr ? "-" : task.GetTargetClass()->GetName()) << "\n";
  return text.str();
}

// Overload for the tree task. Attribute cedents are written before class cedents, and the expected
// text depends on that order.
std::string MCETDescribe(CQZTaskET& task) {
  std::ostringstream text;
  MCETDescribeTask(text, task);
  MCETDescribeCedents(text, task.GetAttributeCedents());
  MCETDescribeCedents(text, task.GetClassCedents());
  const CDBTaskET* row = task.GetProcedureRecord();
  // The five switches run together in the order of the getters: "switches 11100" means full depth
  // trees only and both prunings are on, while storing decision trees and storing trunks are off.
  // The two generated counts stand as trees/trunks.
  text << "quality " << row->GetTreeQualityMinTest() << " " << row->GetTreeQualityMin() << " purity "
       << row->GetNodePurityMin() << " freq " << row->GetNodeFreqMin() << " depth " << row->GetTreeDepthMax()
       << " chisq " << row->GetPerformChiSqTest() << " " << row->GetSplitSignificanceAlpha() << " splits "
       << row->GetSplitAttributesMax() << "/" << row->GetSplitLevelMax() << "/" << row->GetSplitMaxDecreasePerLevel()
       << " trees " << row->GetTreeCountMax() << " trunks " << row->GetEtTrunkCountMax() << " switches "
       << row->GetFullDepthTreesOnly() << row->GetPrunePermutationFull() << row->GetPruneSameClassLeaves()
       << row->GetStoreDecisionTrees() << row->GetStoreETTrunk() << " generated "
       << row->GetGenerationTreeCountTotal() << "/" << row->GetGenerationETTrunkCountTotal() << " testing "
       << MCETId(row->GetTestingType()) << " " << row->GetTestingFolds() << " " << row->GetTestingPercSplit() << " "
       << row->GetTestingTruePositiveCount() << "/" << row->GetTestingNotPredictedCount() << "\n";
  return text.str();
}

// Expected text of an untouched clustering task. The attribute cedent starts at ord 1, not 0; it
// becomes 0 only when the settings are renumbered. The seed is the one fixed by AddTask, so
// changing kMCETSeed means changing this text too.
const char* const kMCETNewMC = "subtype 13 bags 1 partial 4 'Condition.Default Partial Cedent'\n"
                               "cedent 14 'Attributes' ord 1 2-4 notice '-'\n"
                               "clusters 2-2 freq 10/1 ratio 0 1 quality 0 0.9 types 113 iterations 5 max 500 "
                               "generated 0 seed 4242 class -\n";
// Expected text of an untouched tree task. Its class cedent already holds one literal, which
// prints as '?' while no attribute is chosen, whereas the attribute cedent starts empty.
const char* const kMCETNewET = "subtype 12 bags 1 partial 4 'Condition.Default Partial Cedent'\n"
                               "cedent 12 'Attributes' ord 0 1-1 notice '-'\n"
                               "cedent 13 'Class' ord 0 1-1 notice '-'\n"
                               "  literal '?' ord 0\n"
                               "quality 0 0.8 purity 0.99 freq 20 depth 5 chisq 0 0.05 splits 1/1/1 trees 500 "
                               "trunks 9999 switches 11100 generated 0/0 testing 1 10 66 0/0\n";

class TaskMCETTest : public test::ProcedureTaskTest {
protected:
  // A new task added, the clustering seed fixed first.
  template <class Task>
  Task* AddTask(bool& added) {
    // The base is named explicitly because this template hides the inherited AddTask. The seed
    // call sits under "if constexpr" so that it is discarded for CQZTaskET and only the clustering
    // task has to offer SetRandSeedInit.
    return test::ProcedureTaskTest::AddTask<Task>(added, [](Task& task) {
      if constexpr (std::is_same_v<Task, CQZTaskMC>)
        task.SetRandSeedInit(kMCETSeed);
    });
  }
  // Matrix 1 'Loans' holds Colour (red, green, blue; nominal), Age (young,
  // old; ordinal) and Sex (f); matrix 2 'Other' holds Colour (green, red)
  // and Age (young).
  void AddAttributes() {
    // Parents go in before children: matrices, then attributes with their quantities, then
    // categories. Fixed ids let the tests name rows directly.
    Execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
            "wSavedCountUsed) VALUES (1, 'Loans', 1, 0, 400, 0, 0), (2, 'Other', 1, 0, 0, 0, 0)");
    // Columns are id, name, matrix id and data character type. Colour and Sex carry 2 (nominal),
    // Age carries 3 (ordinal), which decides between modus and mean in the clustering literals.
    const char* const attributes[][4] = {{"1", "Colour", "1", "2"}, {"2", "Age", "1", "3"}, {"3", "Sex", "1", "2"},
                                         {"4", "Colour", "2", "2"}, {"5", "Age", "2", "3"}};
    for (const auto& a : attributes) {
      Execute(std::string("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
                          "wSavedCountUsed) VALUES (") + a[0] + ", '" + a[1] + "', " + a[2] + ", 1, 1, 0)");
      // The quantity takes the same id and name as its attribute, so Attribute(1) and "QuantityID
      // = 1" speak of the same thing. The used count starts at 0, which the target class test
      // relies on when it expects 1 and then 0 again.
      Execute(std::string("INSERT INTO tmQuantity (QuantityID, Name, AttributeID, ParentGroupID, UserID, "
                          "DataCharacterTypeID, ActionTypeID, ItemShift, wSavedCountUsed, wUpdateVer) VALUES (") +
              a[0] + ", '" + a[1] + "', " + a[0] + ", 1, 1, " + a[3] + ", 1, 0, 0, 0)");
    }
    // Green and red stand in the opposite order on the two matrices: green is id 2 at Ord 2 on
    // 'Loans' but id 7 at Ord 1 on 'Other'. A rebinding that matched by position instead of by
    // name would therefore be caught. Blue and old exist on 'Loans' alone, for the case without a
    // counterpart.
    Execute("INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord, CategorySubTypeID) VALUES "
            "(1, 'red', 1, 1, 1), (2, 'green', 1, 2, 1), (3, 'blue', 1, 3, 1), (4, 'young', 2, 1, 1), "
            "(5, 'old', 2, 2, 1), (6, 'f', 3, 1, 1), (7, 'green', 4, 1, 1), (8, 'red', 4, 2, 1), "
            "(9, 'young', 5, 1, 1)");
  }
  // Looks the attribute up afresh on every call, which is why the tests can compare against
  // Attribute(n) after a reload, while a pointer kept from before must be replaced.
  CQZAttribute* Attribute(int32_t id) { return static_cast<CQZAttribute*>(Root().Attributes().FindByID(id)); }
  CQZDataTable* Matrix(int32_t id) { return static_cast<CQZDataTable*>(Root().DataTables().FindByID(id)); }
  // Reads an expected report from the directory in ZELKOR_TEST_DATA or, when that is unset, from
  // "data" relative to the working directory.
  static std::string Golden(const std::string& name) {
    const char* dataDir = std::getenv("ZELKOR_TEST_DATA");
    return test::ReadFileText(std::string(dataDir ? dataDir : "data") + "/" + name);
  }
  // Builds the literal, passes its ownership on to AddListed and returns a plain pointer. The
  // caller must not delete it, and may use it only as long as the literal stays in its cedent.
  template <class Literal, class... Args>
  static Literal* AddLiteral(Args&&... args) {
    auto literal = std::make_unique<Literal>(std::forward<Args>(args)...);
    return test::AddListed(std::move(literal));
  }
  // Returns the categories the literal works with, in their order. That is the attribute's full
  // list or, once one category is chosen, that category followed by its complement, so the whole
  // split can be compared at once.
  static std::vector<std::string> CategoryNames(const CQZETLiteralSettings& literal) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < literal.GetCategories().GetSize(); ++i)
      names.push_back(literal.GetCategories().GetCategory(i)->GetCategoryName());
    return names;
  }
};

// Both parts give the shared helper the same ingredients: how to add the task, how to describe it,
// the expected text, a change to make and the tables concerned. The change sets values that the
// description prints, so a copy that lost them would differ in its text.
TEST_P(TaskMCETTest, NewTasksHoldTheirDefaultsReloadEqualAndCloneEqual) {
  ASSERT_TRUE(Ready());
  AddAttributes();
  const std::vector<std::string> tables = {"tdMCCedentD", "tdETCedentD", "taTaskMC", "taTaskET"};
  {
    SCOPED_TRACE("MC: the copy keeps the seed, the cluster count and the target class");
    ExpectDefaultsReloadAndClone<CQZTaskMC>(
        [this](bool& added) { return AddTask<CQZTaskMC>(added); }, [](CQZTaskMC& task) { return MCETDescribe(task); },
        kMCETNewMC,
        [this](CQZTaskMC& task) {
          // Written straight to the record because a new task has 0 here; with 7 and the class
          // Colour set, the description ends in "generated 7 seed 4242 class Colour".
          task.GetProcedureRecord()->SetGenerationClusterCountTotal(7);
          task.SetTargetClass(Attribute(1));
        },
        tables);
  }
  {
    SCOPED_TRACE("ET: the copy keeps the generation counts");
    // Two different counts are used so that trees and trunks swapped in the copy would show:
    // "generated 3/4" against "4/3".
    ExpectDefaultsReloadAndClone<CQZTaskET>(
        [this](bool& added) { return AddTask<CQZTaskET>(added); }, [](CQZTaskET& task) { return MCETDescribe(task); },
        kMCETNewET, [](CQZTaskET& task) { task.GetProcedureRecord()->SetGenerationCounts(3, 4); }, tables);
  }
}

// First runs a table of setters on one task, then moves the target class from Colour to Age to
// none and follows the used counts in memory and in the metabase.
TEST_P(TaskMCETTest, MCSettersRecordOnlyChangesAndTheTargetClassMovesItsCounts) {
  ASSERT_TRUE(Ready());
  AddAttributes();
  LoadModel();
  bool added = false;
  CQZTaskMC* task = AddTask<CQZTaskMC>(added);
  ASSERT_TRUE(added);
  // Switched on before the first setter, since the checks below read the change text.
  LoadOptions::Current().ActivityLog = true;
  struct SetterCase {
    std::function<void(CQZTaskMC&)> set;
    const char* change;
  };
  // The cases run in order on the same task and build on each other. Setting the value already
  // held gives an empty text, as with minimum 2 or the fixed seed. The ratio starts at 1: 1.000004
  // is within the tolerance and ignored, while 1.0004 counts as a change although its text is
  // rounded to "1.000".
  const SetterCase cases[] = {
      {[](CQZTaskMC& t) { t.SetTargetClusterMin(2); }, ""},
      {[](CQZTaskMC& t) { t.SetIntraExtraDistanceRatioMax(1.000004); }, ""},
      {[](CQZTaskMC& t) { t.SetIntraExtraDistanceRatioMax(1.0004); }, "IntraExtraDistanceRatioMax=1.000"},
      {[](CQZTaskMC& t) { t.SetTargetClusterMax(6); }, "TargetClusterMax=6"},
      {[](CQZTaskMC& t) { t.SetFreqTotalMin(12); }, "FreqTotalMin=12"},
      {[](CQZTaskMC& t) { t.SetFreqClusterMin(1); }, ""},
      {[](CQZTaskMC& t) { t.SetIterationCountMax(9); }, "IterationCountMax=9"},
      {[](CQZTaskMC& t) { t.SetClusterCountMax(400); }, "ClusterCountMax=400"},
      {[](CQZTaskMC& t) { t.SetRandSeedInit(kMCETSeed); }, ""},
      {[](CQZTaskMC& t) { t.SetRandSeedInit(11); }, "RandSeedInit=11"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    cases[i].set(*task);
    EXPECT_EQ(task->GetChangeText(), cases[i].change) << "case " << i;
    // Saving after each case empties the change text; without it the next case would still see the
    // changes of the one before.
    ASSERT_TRUE(task->Save());
  }
  // The text shows three decimals only, so the full value is checked on the record itself.
  EXPECT_DOUBLE_EQ(task->GetProcedureRecord()->GetRatioMax(), 1.0004);

  CQZAttribute* colour = Attribute(1);
  CQZAttribute* age = Attribute(2);
  // Reads the count from the metabase, not from the model, so it shows a change only once that has
  // been stored.
  const auto usedCount = [this](int32_t id) {
    return Stored("tmQuantity", "wSavedCountUsed", "QuantityID = " + std::to_string(id));
  };
  task->SetTargetClass(colour);
  EXPECT_EQ(task->GetChangeText(), "TargetClass=Colour");
  ASSERT_TRUE(task->Save());
  EXPECT_EQ(task->GetUsedAttributes().GetSize(), 1);
  EXPECT_EQ(task->GetUsedAttributes().IndexOfElement(colour), 0);
  EXPECT_EQ(usedCount(1), 1);
  EXPECT_EQ(Stored("taTaskMC", "ClassQuantityID", "TaskID = " + std::to_string(task->GetTaskRecord()->GetID())), 1);
  // The task has a class attribute but no data matrix, so the attribute is the one object it
  // refers to.
  CQZObjectArray referenced;
  ASSERT_TRUE(task->GetReferencedObjects(referenced));
  ASSERT_EQ(referenced.GetSize(), 1) << "the target class alone, no matrix";
  EXPECT_EQ(referenced.GetAt(0), colour);

  // Replacing the class directly, without clearing it first, must release the old attribute as
  // well as count the new one: Colour drops from 1 to 0 while Age rises from 0 to 1.
  task->SetTargetClass(age);
  ASSERT_TRUE(task->Save());
  EXPECT_EQ(task->GetUsedAttributes().IndexOfElement(colour), -1);
  EXPECT_NE(task->GetUsedAttributes().IndexOfElement(age), -1);
  EXPECT_EQ(usedCount(1), 0);
  EXPECT_EQ(usedCount(2), 1);
  // Null is a valid target class meaning none; the change text then has nothing after the equals
  // sign, and the last used attribute goes.
  task->SetTargetClass(nullptr);
  EXPECT_EQ(task->GetChangeText(), "TargetClass=");
  ASSERT_TRUE(task->Save());
  EXPECT_EQ(task->GetUsedAttributes().GetSize(), 0);
  EXPECT_EQ(task->GetUsedColumns().GetSize(), 0);
  EXPECT_EQ(usedCount(2), 0);
}

// Takes three literals through their texts, weight normalisation, change recording, the view read
// by the clustering, renumbering and the collection of their attributes.
TEST_P(TaskMCETTest, MCLiteralsFollowTheDataCharacterAndNormaliseTheirWeights) {
  ASSERT_TRUE(Ready());
  AddAttributes();
  LoadModel();
  LoadOptions::Current().ActivityLog = true;
  bool added = false;
  CQZTaskMC* task = AddTask<CQZTaskMC>(added);
  ASSERT_TRUE(added);
  CQZMCCedentSettings* cedent = task->GetCedentSettingsArray().GetCedent(0);
  // The settings object puts the cedent type's name in front, whereas the record's own name is
  // just 'Attributes'.
  EXPECT_EQ(cedent->GetName(), FindDBCedentType(14)->GetName() + ".Attributes");
  auto* colour = AddLiteral<CQZMCLiteralSettings>(cedent, Attribute(1), -1);
  auto* age = AddLiteral<CQZMCLiteralSettings>(cedent, Attribute(2), -1);
  // The same attribute a second time is allowed; it weighs as a literal of its own but must count
  // once when the attributes are collected at the end.
  auto* again = AddLiteral<CQZMCLiteralSettings>(cedent, Attribute(1), -1);
  EXPECT_EQ(colour->GetText(), "Colour [Modus] 1.0") << "a nominal attribute clusters by its modus";
  EXPECT_EQ(age->GetText(), "Age [Mean] 1.0") << "an ordinal one by its mean";
  // Literals are numbered from 1 as they are added, so the third gets 3; renumbering later starts
  // from 0.
  EXPECT_EQ(again->GetLiteralRecord()->GetOrd(), 3);
  EXPECT_TRUE(colour->GetLiteralRecord()->GetCategoryFraction());

  const auto& literals = cedent->GetLiterals();
  for (CQZMCLiteralSettings* literal : {colour, age, again})
    literal->GetLiteralRecord()->SetWeight(0);
  // A weight sum of zero is not a failure: the call returns true and, rather than dividing by
  // zero, leaves the normalised weights as they were, here 0.
  EXPECT_TRUE(literals.NormalizeWeights());
  EXPECT_EQ(colour->GetNormalizedWeight(), 0) << "zero weights leave the normalised ones";
  colour->SetWeight(1);
  EXPECT_EQ(colour->GetChangeText(), "Weight=1.000");
  // Differs from the held 1.0 by 0.000004, so the setter keeps the old value exactly and the next
  // check finds 1.0 on the record.
  colour->SetWeight(1.000004);
  EXPECT_EQ(colour->GetChangeText(), "Weight=1.000") << "within the tolerance nothing more";
  EXPECT_EQ(colour->GetLiteralRecord()->GetWeight(), 1.0);
  age->SetWeight(1);
  again->SetWeight(2);
  // The weights 1, 1 and 2 add up to 4, giving shares of 0.25, 0.25 and 0.5.
  EXPECT_TRUE(literals.NormalizeWeights());
  EXPECT_DOUBLE_EQ(colour->GetNormalizedWeight(), 0.25);
  EXPECT_DOUBLE_EQ(age->GetNormalizedWeight(), 0.25);
  EXPECT_DOUBLE_EQ(again->GetNormalizedWeight(), 0.5);
  // Weights whose sum overflows share as their ratios say, bit for bit as
  // the same ratios of small weights: 1e308 on every literal clusters as 1.
  for (CQZMCLiteralSettings* literal : {colour, age, again})
    literal->GetLiteralRecord()->SetWeight(1);
  EXPECT_TRUE(literals.NormalizeWeights());
  // Kept as computed rather than written as 1.0 / 3, because the large weights are compared with
  // it for exact equality. Three times 1e308 exceeds the largest double, so a plain sum would be
  // infinite and every share 0.
  const double third = colour->GetNormalizedWeight();
  for (CQZMCLiteralSettings* literal : {colour, age, again})
    literal->GetLiteralRecord()->SetWeight(1e308);
  EXPECT_TRUE(literals.NormalizeWeights());
  for (CQZMCLiteralSettings* literal : {colour, age, again})
    EXPECT_EQ(literal->GetNormalizedWeight(), third);
  // Back to 1, 1 and 2, since the view below expects Colour's working weight to be 0.25.
  colour->GetLiteralRecord()->SetWeight(1);
  age->GetLiteralRecord()->SetWeight(1);
  again->GetLiteralRecord()->SetWeight(2);
  EXPECT_TRUE(literals.NormalizeWeights());
  // Age still carries the change text of its earlier SetWeight; saving clears it, so that the next
  // checks see the category fraction alone.
  ASSERT_TRUE(age->Save());
  // The flag is already on for a new literal, so setting it to true records nothing.
  age->SetCategoryFraction(true);
  EXPECT_EQ(age->GetChangeText(), "");
  age->SetCategoryFraction(false);
  EXPECT_EQ(age->GetChangeText(), "CategoryFraction=0");

  // What the clustering reads of the literal.
  const MCLiteralView& view = *colour;
  EXPECT_EQ(view.GetAttributeName(), "Colour");
  EXPECT_EQ(view.GetCategoryCount(), 3);
  EXPECT_DOUBLE_EQ(view.GetCategoryValue(2), 1.0);
  EXPECT_EQ(view.GetCenterTypeID(), 2);
  // The clustering works with the normalised weight 0.25, not with the 1 held on the record, so
  // weights have to be normalised before the view is read.
  EXPECT_DOUBLE_EQ(view.GetWorkingWeight(), 0.25);
  EXPECT_TRUE(view.GetCategoryFractionFlag());
  EXPECT_FALSE(view.HasCategoryCards());
  EXPECT_EQ(view.GetCategoryShare(0), 0) << "no card, no share";

  // Renumbers cedents and literals from 0 in their present order: the cedent goes from 1 to 0 and
  // the third literal from 3 to 2. The new numbers are stored at once, as the next check reads
  // them from the metabase without a Save in between.
  ASSERT_TRUE(task->RenumberSettingsOrder());
  EXPECT_EQ(cedent->GetCedentRecord()->GetOrd(), 0);
  EXPECT_EQ(again->GetLiteralRecord()->GetOrd(), 2);
  EXPECT_EQ(Stored("tdMCLiteralD", "Ord", "MCLiteralDID = " + std::to_string(again->GetRecord()->GetID())), 2);

  // Three literals give two attributes, in order of first appearance; the second Colour adds
  // nothing.
  CQZAttributeArray attributes;
  EXPECT_TRUE(literals.CollectAttributes(attributes));
  ASSERT_EQ(attributes.GetSize(), 2) << "each attribute once";
  EXPECT_EQ(attributes.GetAt(0), Attribute(1));
  EXPECT_EQ(attributes.GetAt(1), Attribute(2));
  EXPECT_EQ(task->GetUsedAttributes().GetSize(), 2);
}

// Runs without AddAttributes on purpose: the class literal exists from the start but has no
// attribute, so the class attribute is null.
TEST_P(TaskMCETTest, ETClassLiteralCedentListsAndTestingModes) {
  ASSERT_TRUE(Ready());
  LoadModel();
  bool added = false;
  CQZTaskET* task = AddTask<CQZTaskET>(added);
  ASSERT_TRUE(added);
  CQZETLiteralSettings* classLiteral = task->GetClassLiteralSettings();
  ASSERT_NE(classLiteral, nullptr);
  EXPECT_EQ(classLiteral->GetCedent()->GetCedentRecord()->GetName(), "Class");
  EXPECT_EQ(task->GetClassAttribute(), nullptr);

  // Any cedent type but the class type joins the attribute list.
  for (const int32_t type : {12, 9, 14, 13}) {
    auto cedent = std::make_unique<CQZETCedentSettings>(task, FindDBCedentType(type), 0, "Extra", -1);
    // Ownership passes to the model here and the returned pointer is for looking only. Each pass
    // removes its cedent again, so after the loop the attribute list is back to the one it began
    // with.
    CQZETCedentSettings* extra = AddAndHandOver(std::move(cedent));
    ASSERT_NE(extra, nullptr);
    const bool isClass = type == 13;
    // Membership is checked in both lists, so a cedent that landed in both or in neither would
    // fail as well.
    EXPECT_EQ(task->GetClassCedents().IndexOfElement(extra) != -1, isClass) << type;
    EXPECT_EQ(task->GetAttributeCedents().IndexOfElement(extra) != -1, !isClass) << type;
    ASSERT_TRUE(RemoveAndDestroy(extra));
  }
  EXPECT_EQ(task->GetAttributeCedents().GetSize(), 1);

  std::string text;
  ASSERT_TRUE(task->GetTagValue(text, "NodeFreqMin"));
  EXPECT_EQ(text, "20");
  TagArray* array = nullptr;
  ASSERT_TRUE(task->GetTagArray(array, "etsuccedentd"));
  // Compares addresses as TagArray pointers: the tag must hand out the very list the task holds,
  // not one with equal contents.
  EXPECT_EQ(array, static_cast<TagArray*>(&task->GetClassCedents()));

  struct TestingCase {
    int32_t type, folds, split;
    const char* text;
  };
  // All cases carry the same folds and split, so the text shows which one each type uses: type 1
  // neither, type 2 the folds, type 3 the split with its remainder, 100 - 66 = 34.
  const TestingCase cases[] = {
      {1, 10, 66, "Use training set"},
      {2, 10, 66, "Cross-validation (10 folds)"},
      {3, 10, 66, "Random split (Training data: 66 %, Testing data: 34 %)"},
  };
  for (const TestingCase& c : cases) {
    task->GetProcedureRecord()->SetTesting(FindDBTestingType(c.type), c.folds, c.split);
    EXPECT_EQ(task->GetTestingModeText(), c.text);
  }

  // Destroying the class cedent takes its literal out of the task, so classLiteral must not be
  // used after this; the task is asked again and answers null for both the literal and the
  // attribute.
  CQZETCedentSettings* classCedent = classLiteral->GetCedent();
  ASSERT_TRUE(RemoveAndDestroy(classCedent));
  EXPECT_EQ(task->GetClassLiteralSettings(), nullptr);
  EXPECT_EQ(task->GetClassAttribute(), nullptr);
}

// Follows the category list of the class literal as a category is chosen, reloaded, cleared and
// finally dropped by a change of attribute.
TEST_P(TaskMCETTest, ETLiteralWorksWithOneCategoryAgainstAllOthers) {
  ASSERT_TRUE(Ready());
  AddAttributes();
  LoadModel();
  // Sets the words expected from the IsOneCategory tag below.
  Context().SharedTexts().SetYesNoTexts("Yes", "No");
  bool added = false;
  CQZTaskET* task = AddTask<CQZTaskET>(added);
  ASSERT_TRUE(added);
  CQZAttribute* colour = Attribute(1);
  CQZETLiteralSettings* literal = task->GetClassLiteralSettings();
  literal->SetAttribute(colour);
  EXPECT_EQ(task->GetClassAttribute(), colour);
  EXPECT_EQ(CategoryNames(*literal), (std::vector<std::string>{"red", "green", "blue"}));
  std::string text;
  ASSERT_TRUE(literal->GetTagValue(text, "IsOneCategory"));
  EXPECT_EQ(text, "No");

  CQZCategory* green = colour->Categories().FindByName("green");
  literal->SetCategory(green);
  ASSERT_TRUE(literal->Save());
  // With green chosen, the other colours merge into a single complement category whose name is
  // derived from green, so three categories become two.
  EXPECT_EQ(CategoryNames(*literal), (std::vector<std::string>{"green", CQZCategoryAllOthers::MakeComplementName("green")}));
  ASSERT_NE(literal->GetAllOthersCategory(), nullptr);
  EXPECT_EQ(literal->GetAllOthersCategory()->GetBase(), green);
  EXPECT_EQ(literal->GetText(), "Colour( green)");
  ASSERT_TRUE(literal->GetTagValue(text, "IsOneCategory"));
  EXPECT_EQ(text, "Yes");
  ASSERT_TRUE(literal->GetTagValue(text, "Name"));
  EXPECT_EQ(text, "Colour( green)");

  // The chosen category comes back with the reload.
  const int32_t id = task->GetTaskRecord()->GetID();
  // A new process with a newly loaded model: task, literal and colour are fetched again because
  // the old pointers belong to the former model. Only the id is carried over.
  StartProcess();
  LoadModel();
  task = FindTask<CQZTaskET>(id);
  ASSERT_NE(task, nullptr);
  literal = task->GetClassLiteralSettings();
  colour = Attribute(1);
  EXPECT_EQ(literal->GetText(), "Colour( green)");
  EXPECT_EQ(literal->GetCategories().GetSize(), 2);

  // Clearing the category brings back the attribute's full list and drops the complement; the text
  // then gives the number of categories instead of a name.
  literal->SetCategory(nullptr);
  EXPECT_EQ(CategoryNames(*literal), (std::vector<std::string>{"red", "green", "blue"}));
  EXPECT_EQ(literal->GetAllOthersCategory(), nullptr);
  EXPECT_EQ(literal->GetText(), "Colour( 3 categories)");

  // Another attribute never keeps a category of the former one.
  literal->SetCategory(colour->Categories().FindByName("red"));
  // Red belongs to Colour, so choosing Age must clear it both on the literal and on its record;
  // otherwise the literal would keep splitting by a category its attribute does not have.
  literal->SetAttribute(Attribute(2));
  EXPECT_EQ(literal->GetCategory(), nullptr);
  EXPECT_EQ(literal->GetLiteralRecord()->GetCategory(), nullptr);
  EXPECT_EQ(CategoryNames(*literal), (std::vector<std::string>{"young", "old"}));
}

// Each task first meets an attribute it cannot match and then succeeds. The two differ in how far
// they get before stopping.
TEST_P(TaskMCETTest, RebindingFollowsTheAttributesOfTheSameNameAndStopsAtTheFirstMissing) {
  ASSERT_TRUE(Ready());
  AddAttributes();
  LoadModel();
  CQZDataTable* other = Matrix(2);
  ASSERT_NE(other, nullptr);
  bool added = false;

  CQZTaskMC* mc = AddTask<CQZTaskMC>(added);
  ASSERT_TRUE(added);
  CQZMCCedentSettings* attributes = mc->GetCedentSettingsArray().GetCedent(0);
  auto* colourLiteral = AddLiteral<CQZMCLiteralSettings>(attributes, Attribute(1), -1);
  // Sex has no counterpart on 'Other', so the first attempt must fail.
  mc->SetTargetClass(Attribute(3));
  COutputASCII report(80);
  EXPECT_FALSE(mc->RebindToMatrix(*other, report));
  ASSERT_EQ(report.GetLines().size(), 1u);
  EXPECT_EQ(report.GetLines()[0], "\t\tAttribute 'Sex' not found in matrix 'Other'!");
  // The colour literal could have moved but did not: the clustering task stops at its target class
  // before touching its literals.
  EXPECT_EQ(colourLiteral->GetAttribute(), Attribute(1));
  mc->SetTargetClass(Attribute(2));
  // A new report, so that the message of the failed attempt does not count against the successful
  // one.
  COutputASCII quiet(80);
  ASSERT_TRUE(mc->RebindToMatrix(*other, quiet));
  EXPECT_TRUE(quiet.GetLines().empty());
  EXPECT_EQ(colourLiteral->GetAttribute(), Attribute(4));
  EXPECT_EQ(colourLiteral->GetText(), "Colour [Modus] 1.0");
  EXPECT_EQ(mc->GetTargetClass(), Attribute(5));
  EXPECT_EQ(mc->GetDataMatrix(), other);
  // The stored literal already points to quantity 4 although the test calls no Save, so rebinding
  // writes its changes itself.
  EXPECT_EQ(Stored("tdMCLiteralD", "QuantityID", "MCLiteralDID = " + std::to_string(colourLiteral->GetRecord()->GetID())),
            4);

  CQZTaskET* et = AddTask<CQZTaskET>(added);
  ASSERT_TRUE(added);
  auto* split = AddLiteral<CQZETLiteralSettings>(et->GetAttributeCedents().GetCedent(0), Attribute(2), FindDBAttributeBinarizeType(1), -1);
  // The class literal has no attribute yet: the class cedents fail after
  // the attribute cedents moved.
  COutputASCII etReport(80);
  EXPECT_FALSE(et->RebindToMatrix(*other, etReport));
  ASSERT_EQ(etReport.GetLines().size(), 1u);
  EXPECT_EQ(etReport.GetLines()[0], "\t\tAttribute '' not found in matrix 'Other'!");
  // Unlike the clustering task above, the attribute literal has already moved to 'Other' when the
  // call returns false. A failed rebinding is not undone, and a caller must not assume the task is
  // unchanged.
  EXPECT_EQ(split->GetAttribute(), Attribute(5));

  CQZETLiteralSettings* classLiteral = et->GetClassLiteralSettings();
  classLiteral->SetAttribute(Attribute(1));
  classLiteral->SetCategory(Attribute(1)->Categories().FindByName("green"));
  // Put back on the Age of 'Loans' by hand, since the failed attempt had already moved it and the
  // next call should have both literals to move.
  split->SetAttribute(Attribute(2));
  ASSERT_TRUE(et->RebindToMatrix(*other, etReport));
  EXPECT_EQ(et->GetClassAttribute(), Attribute(4));
  ASSERT_NE(classLiteral->GetCategory(), nullptr) << "the category follows by name";
  // Green is category 2 on 'Loans' and 7 on 'Other', so the literal has really taken the other
  // matrix's category and not just kept one of the same name.
  EXPECT_EQ(classLiteral->GetCategory()->GetCategoryRecord()->GetID(), 7);
  EXPECT_EQ(Stored("tdETLiteralD", "CategoryID", "ETLiteralDID = " + std::to_string(classLiteral->GetRecord()->GetID())),
            7);

  // Back on 'Loans' red follows by name; blue has no counterpart on
  // 'Other' and the category goes.
  classLiteral->SetCategory(Attribute(4)->Categories().FindByName("red"));
  ASSERT_TRUE(et->RebindToMatrix(*Matrix(1), etReport));
  EXPECT_EQ(classLiteral->GetCategory()->GetCategoryName(), "red");
  classLiteral->SetCategory(Attribute(1)->Categories().FindByName("blue"));
  ASSERT_TRUE(et->RebindToMatrix(*other, etReport));
  EXPECT_EQ(classLiteral->GetCategory(), nullptr);
  // Without a category the literal works with the full list of its new attribute, which on 'Other'
  // is green and red.
  EXPECT_EQ(classLiteral->GetCategories().GetSize(), 2);
}

// Covers the reset of the generation counts and the deletion of results, including a deletion that
// breaks off halfway.
TEST_P(TaskMCETTest, ResultsGoInTheirOrderAndTheCountsResetInMemoryOnly) {
  ASSERT_TRUE(Ready());
  LoadModel();
  bool added = false;
  CQZTaskMC* mc = AddTask<CQZTaskMC>(added);
  ASSERT_TRUE(added);
  CQZTaskET* et = AddTask<CQZTaskET>(added);
  ASSERT_TRUE(added);
  const std::string mcID = std::to_string(mc->GetTaskRecord()->GetID());
  const std::string etID = std::to_string(et->GetTaskRecord()->GetID());
  // Counts other than 0 are saved first; otherwise a reset that did nothing, or one that wrote to
  // the metabase, would go unnoticed.
  mc->GetProcedureRecord()->SetGenerationClusterCountTotal(9);
  et->GetProcedureRecord()->SetGenerationCounts(5, 6);
  ASSERT_TRUE(mc->Save());
  ASSERT_TRUE(et->Save());

  ASSERT_TRUE(mc->ResetGenerationState());
  ASSERT_TRUE(et->ResetGenerationState());
  EXPECT_EQ(mc->GetProcedureRecord()->GetGenerationClusterCountTotal(), 0);
  EXPECT_EQ(et->GetProcedureRecord()->GetGenerationTreeCountTotal(), 0);
  EXPECT_EQ(et->GetProcedureRecord()->GetGenerationETTrunkCountTotal(), 0);
  EXPECT_EQ(Stored("taTaskMC", "GenerationClusterCountTotal", "TaskID = " + mcID), 9) << "saved with the next Save";
  EXPECT_EQ(Stored("taTaskET", "GenerationTreeCountTotal", "TaskID = " + etID), 5);

  // The MC result tables go first; when tiHypothesisMC is refused, the two
  // before it are already empty and the common ones still full.
  Execute("INSERT INTO tiMCVectorI (MCVectorIID, TaskID) VALUES (1, " + mcID + ")");
  Execute("INSERT INTO tiMCCluster (MCClusterID, TaskID) VALUES (1, " + mcID + ")");
  Execute("INSERT INTO tiHypothesisMC (HypothesisMCID, TaskID) VALUES (1, " + mcID + ")");
  Execute("INSERT INTO tiHypothesis (HypothesisID, TaskID, Ord, DBObjectValid) VALUES (1, " + mcID + ", 1, 1)");
  // Filled from inside the fault handler, so it shows the tables at the moment the statement is
  // refused, whatever happens to them once DeleteResults has failed. The check for an empty vector
  // keeps the first sample if the handler runs again.
  std::vector<int> seen;
  Metabase().SetStatementFault("DELETE FROM tiHypothesisMC WHERE", [&] {
    if (seen.empty())
      seen = {Count("tiMCVectorI", "TaskID = " + mcID), Count("tiMCCluster", "TaskID = " + mcID),
              Count("tiHypothesis", "TaskID = " + mcID)};
  });
  EXPECT_FALSE(mc->DeleteResults());
  // Must come before the second attempt, which would otherwise be refused too.
  Metabase().ClearStatementFault();
  // The vector and cluster tables are already empty while the common hypothesis table still has
  // its row, which proves the order of deletion.
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 1}));
  ASSERT_TRUE(mc->DeleteResults());
  for (const char* table : {"tiMCVectorI", "tiMCCluster", "tiHypothesisMC", "tiHypothesis"})
    EXPECT_EQ(Count(table, "TaskID = " + mcID), 0) << table;

  Execute("INSERT INTO tiETTree (ETTreeID, TaskID) VALUES (1, " + etID + ")");
  Execute("INSERT INTO tiHypothesisET (HypothesisETID, TaskID) VALUES (1, " + etID + ")");
  ASSERT_TRUE(et->DeleteResults());
  for (const char* table : {"tiETTree", "tiHypothesisET"})
    EXPECT_EQ(Count(table, "TaskID = " + etID), 0) << table;
}

// Compares the written parameters with stored texts, first without and then with a condition
// literal. The order matters, because a condition literal stays on the task once added.
TEST_P(TaskMCETTest, DescriptionReportsWithAndWithoutACondition) {
  ASSERT_TRUE(Ready());
  AddAttributes();
  LoadModel();
  Context().SharedTexts().SetYesNoTexts("Yes", "No");
  bool added = false;
  CQZTaskMC* mc = AddTask<CQZTaskMC>(added);
  ASSERT_TRUE(added);
  CQZMCCedentSettings* attributes = mc->GetCedentSettingsArray().GetCedent(0);
  (void)AddLiteral<CQZMCLiteralSettings>(attributes, Attribute(1), -1);
  (void)AddLiteral<CQZMCLiteralSettings>(attributes, Attribute(2), -1);
  // A value other than the default 1, so the report has to take it from this task.
  mc->SetIntraExtraDistanceRatioMax(0.75);
  CQZTaskET* et = AddTask<CQZTaskET>(added);
  ASSERT_TRUE(added);
  (void)AddLiteral<CQZETLiteralSettings>(et->GetAttributeCedents().GetCedent(0), Attribute(2),
                                         FindDBAttributeBinarizeType(1), -1);
  CQZETLiteralSettings* classLiteral = et->GetClassLiteralSettings();
  classLiteral->SetAttribute(Attribute(1));
  classLiteral->SetCategory(Attribute(1)->Categories().FindByName("green"));
  et->GetProcedureRecord()->SetSplitSignificanceAlpha(0.001);

  struct ReportCase {
    CQZTask* task;
    const char* golden;
  };
  for (const ReportCase& c : {ReportCase{mc, "report-mc.txt"}, ReportCase{et, "report-et.txt"}}) {
    // Each task gets a report of its own, since the whole collected text is compared.
    COutputASCII report(120);
    c.task->WriteTaskParameters(report);
    EXPECT_EQ(report.GetText(), Golden(c.golden)) << c.golden;
  }
  // A condition literal adds its survey.
  for (CQZTask* task : {static_cast<CQZTask*>(mc), static_cast<CQZTask*>(et)}) {
    // The unchecked cast relies on the first entry being the default partial cedent of the
    // condition, which a new task already has. Sex is used because neither task refers to it yet.
    auto* condition = static_cast<CQZFTCedentSettings*>(task->GetAllCedentSettings().GetAt(0));
    (void)AddLiteral<CQZFTLiteralSettings>(condition, Attribute(3), -1);
  }
  for (const ReportCase& c :
       {ReportCase{mc, "report-mc-condition.txt"}, ReportCase{et, "report-et-condition.txt"}}) {
    COutputASCII report(120);
    c.task->WriteTaskParameters(report);
    EXPECT_EQ(report.GetText(), Golden(c.golden)) << c.golden;
  }
}

// Tests written with TEST_P need an instantiation that supplies their parameters; this line
// provides it for every test of the fixture.
ZELKOR_ON_BOTH_DRIVERS(TaskMCETTest);

} // namespace
} // namespace zelkor
