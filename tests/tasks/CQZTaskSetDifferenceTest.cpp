// The SD4ft, Ac4ft, SDKL and SDCF tasks over a real metabase: the default
// definition of a new task, its reload and its copy, renumbering, removal,
// the result tables emptied in their order, the quantifier settings' values,
// range texts and template tags, and the description reports.
#include "model/ObjectOwnership.h"
#include "tasks/CQZTaskAF.h"
#include "tasks/CQZTaskDC.h"
#include "tasks/CQZTaskDF.h"
#include "tasks/CQZTaskDK.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ProcedureTaskFixture.h"
#include "db/CDBMetabase.h"
#include "db/StatementFault.h"
#include "model/TagArray.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataTable.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "support/TempDir.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZFTCedentBagSettings.h"
#include "tasks/CQZFTLiteralSettings.h"

namespace zelkor {
namespace {

// A null reference prints as "-", so an unset code-list row neither crashes the description nor
// looks like a real ID in the compared text.
std::string SetDiffId(const CDBObjectList* row) { return row == nullptr ? "-" : std::to_string(row->GetID()); }

// Lines are appended in list order and not sorted, so here, unlike for bags and partial cedents, a
// changed order changes the text and fails the comparison.
template <class List>
void SetDiffDescribeAttributeCedents(std::ostringstream& text, const List& cedents) {
  for (int32_t i = 0; i < cedents.GetSize(); ++i) {
    auto* row = cedents.GetCedent(i)->GetCedentRecord();
    text << "attributes " << row->GetCedentTypeID() << " '" << row->GetName() << "' ord " << row->GetOrd() << "\n";
  }
}

// Everything the definition of a task holds, one line per object.
template <class Task>
std::string SetDiffDescribe(Task& task) {
  // The whole definition becomes one string so that a new, reloaded or copied task is checked with
  // a single comparison. One function serves the four task classes: the requires probes below ask
  // at compile time which getters a class has and leave out the fields it lacks.
  std::ostringstream text;
  text << "subtype " << task.GetTaskRecord()->GetTaskSubType()->GetID() << "\n";
  const auto* procedure = task.GetProcedureRecord();
  // The type of procedure depends on Task, so a branch whose getter is missing is discarded
  // without being compiled. SD4ft thus prints "construction 1 missings 1", Ac4ft "action 1
  // missings 1" and SDKL "construction 1 aggregate 1". A getter that is renamed drops its field
  // from the text without a compile error; the expected text then no longer matches.
  if constexpr (requires { procedure->GetSdConstructionType(); })
    text << "construction " << SetDiffId(procedure->GetSdConstructionType()) << " ";
  if constexpr (requires { procedure->GetStrictAction(); })
    text << "action " << procedure->GetStrictAction() << " ";
  if constexpr (requires { procedure->GetMissingsType(); })
    text << "missings " << SetDiffId(procedure->GetMissingsType()) << " ";
  if constexpr (requires { procedure->GetAggregateType(); })
    text << "aggregate " << SetDiffId(procedure->GetAggregateType()) << " ";
  // These two fields are read for each class and end the line that the optional fields began. Each
  // optional field leaves a trailing space, which is why no separator comes first here.
  text << "joined " << procedure->GetJoinedSet() << " disjunction " << procedure->GetStrictDisjunction() << "\n";
  // Bags and partial cedents by cedent type: their list order is not part
  // of the definition.
  std::vector<std::string> cedents;
  for (const CDBWrap* wrap : task.GetCedentBags()) {
    const auto* bag = static_cast<const CQZFTCedentBagSettings*>(wrap)->GetBagRecord();
    cedents.push_back("bag " + std::to_string(bag->GetCedentType()->GetID()) + " min " +
                      std::to_string(bag->GetMinLen()) + "\n");
  }
  for (const CDBWrap* wrap : task.GetAllCedentSettings()) {
    const auto* cedent = static_cast<const CQZFTCedentSettings*>(wrap)->GetCedentRecord();
    cedents.push_back("cedent " + std::to_string(cedent->GetCedentTypeID()) + " '" + cedent->GetName() + "' min " +
                      std::to_string(cedent->GetMinLen()) + "\n");
  }
  // The sort is by characters, which puts the bags before the cedents and orders them by type
  // while the type IDs have one digit. A type 10 would come before type 2, and the expected texts
  // would have to follow that order.
  std::sort(cedents.begin(), cedents.end());
  for (const std::string& line : cedents)
    text << line;
  // SDKL takes this branch. Rows are written before columns, so its expected text has cedent type
  // 10 ahead of type 11.
  if constexpr (requires { task.GetRowCedents(); }) {
    SetDiffDescribeAttributeCedents(text, task.GetRowCedents());
    SetDiffDescribeAttributeCedents(text, task.GetColumnCedents());
  }
  if constexpr (requires { task.GetCedents(); })
    SetDiffDescribeAttributeCedents(text, task.GetCedents());
  // Quantifiers keep their snapshot order. In the SD4ft and Ac4ft defaults both have ord 0, so it
  // is this order alone that puts source 1 ahead of source 2 in the expected text.
  for (const auto* settings : task.GetQuantifiers().Snapshot()) {
    const auto* row = settings->GetQuantifierRecord();
    text << "quantifier " << SetDiffId(row->GetQuantifierType()) << " source " << SetDiffId(row->GetSourceType())
         << " compare " << SetDiffId(row->GetCompareType()) << " value type " << SetDiffId(row->GetValueType())
         << " value " << row->GetValuePar() << " ord " << row->GetOrd();
    // The SDKL and SDCF settings have a range and print it with the threshold. Those of SD4ft and
    // Ac4ft do not, and their lines end after ord.
    if constexpr (requires { settings->GetRangeText(); })
      text << " range " << settings->GetRangeText() << " threshold " << row->GetThreshold();
    // Step fields appear in the SDCF text only, as the tail of its quantifier line.
    if constexpr (requires { row->GetStepCountType(); })
      text << " steps " << SetDiffId(row->GetStepCountType()) << " size " << SetDiffId(row->GetStepSizeType()) << " "
           << row->GetStepSize() << " consecutive " << row->GetStepsConsecutive();
    text << "\n";
  }
  return text.str();
}

// This has to match SetDiffDescribe character for character, including its sorting. Types 3 and 5
// need at least one literal (min 1) in both the bag and its partial cedent, the others may stay
// empty. Both quantifiers start at ord 0; they get distinct positions only by renumbering.
const char* const kNewSetDiffDF = "subtype 9\n"
                                  "construction 1 missings 1 joined 0 disjunction 1\n"
                                  "bag 2 min 0\nbag 3 min 1\nbag 4 min 0\nbag 5 min 1\nbag 6 min 0\n"
                                  "cedent 2 'Default Partial Cedent' min 0\n"
                                  "cedent 3 'Default Partial Cedent' min 1\n"
                                  "cedent 4 'Default Partial Cedent' min 0\n"
                                  "cedent 5 'Default Partial Cedent' min 1\n"
                                  "cedent 6 'Default Partial Cedent' min 0\n"
                                  "quantifier 20 source 1 compare 5 value type 4 value 20 ord 0\n"
                                  "quantifier 20 source 2 compare 5 value type 4 value 20 ord 0\n";

// Types 10 and 11 appear as attribute cedents and have no bag line. The single default quantifier
// covers the whole table, which the range text gives as "all".
const char* const kNewSetDiffDK = "subtype 8\n"
                                  "construction 1 aggregate 1 joined 0 disjunction 1\n"
                                  "bag 4 min 0\nbag 5 min 1\nbag 6 min 0\n"
                                  "cedent 4 'Default Partial Cedent' min 0\n"
                                  "cedent 5 'Default Partial Cedent' min 1\n"
                                  "cedent 6 'Default Partial Cedent' min 0\n"
                                  "attributes 10 'Row attributes' ord 1\n"
                                  "attributes 11 'Column attributes' ord 1\n"
                                  "quantifier 1 source 3 compare 5 value type 4 value 5 ord 0 range all "
                                  "threshold 1\n";
// The quantifier line starts like that of SDKL and goes on with the step settings, which the
// describing function finds only on this procedure's rows.
const char* const kNewSetDiffDC = "subtype 10\n"
                                  "construction 1 aggregate 1 joined 0 disjunction 1\n"
                                  "bag 4 min 0\n"
                                  "cedent 4 'Default Partial Cedent' min 0\n"
                                  "cedent 5 'Default Partial Cedent' min 1\n"
                                  "cedent 6 'Default Partial Cedent' min 0\n"
                                  "attributes 9 'Attributes' ord 1\n"
                                  "quantifier 1 source 3 compare 5 value type 4 value 5 ord 0 range all "
                                  "threshold 1 steps 1 size 1 1 consecutive 1\n";

// Fixture for the tests below. Its helpers are templates where the task classes share no common
// base for what is needed, such as the attribute cedents. Pointers into the model are looked up
// again by ID after a Reload, so the helpers and tests carry IDs across it, not objects.
class TaskSetDifferenceTest : public test::ProcedureTaskTest {
protected:
  // Creations (or copies of a new task) refused at the 1st, 2nd... insert
  // until one finishes; after each every loaded task of the class holds
  // `expected`.
  template <class Task>
  void ExpectCreationAtomic(const std::string& expected, bool clone) {
    Reload();
    // The source of the copies is created while no fault is set, so it is complete and is itself
    // part of the count taken next.
    const int32_t sourceID = clone ? AddTask<Task>()->GetTaskRecord()->GetID() : -1;
    Reload();
    // Counting also compares each loaded task with the expected text, so the baseline proves that
    // tasks from earlier passes are still whole.
    const int32_t before = CountTasks<Task>(expected);
    bool done = false;
    // A creation that needs 12 inserts is refused for nth 1 to 12 and finishes at 13, where the
    // fault is never reached. The limit of 40 only keeps the loop from running on if no creation
    // ever finishes.
    for (int nth = 1; !done && nth < 40; ++nth) {
      SCOPED_TRACE(nth);
      Metabase().SetStatementFault(StatementKind::Insert, nth);
      if (clone) {
        done = FindTask<Task>(sourceID)->Clone() != nullptr; // a copy is the root's
      } else {
        (void)AddTask<Task>(done);
      }
      // In the round that finishes, the fault was never triggered and is still set. It has to go
      // before anything else is written, or it would hit an insert that has nothing to do with
      // this check.
      Metabase().ClearStatementFault();
      // The model is read afresh so that the count shows what the database really holds after the
      // refusal, not what was left in memory.
      Reload();
      // A refused round must add no loadable task, and the finishing round exactly one. Since done
      // ends the loop, before needs no adjusting between rounds.
      EXPECT_EQ(CountTasks<Task>(expected), before + (done ? 1 : 0));
    }
    // Without this check a creation that fails for some other reason would pass unnoticed: each
    // round would add nothing and the counts would still agree.
    EXPECT_TRUE(done) << "the creation ends once no insert is refused";
  }
  // The loaded tasks of the class, each expected to hold `expected`.
  template <class Task>
  int32_t CountTasks(const std::string& expected) {
    // The metabase can hold tasks of several procedures at once, so the cast picks those of the
    // wanted class and the rest are passed over.
    int32_t loaded = 0;
    for (CDBWrap* wrap : Root().Tasks())
      if (auto* task = dynamic_cast<Task*>(wrap)) {
        ++loaded;
        EXPECT_EQ(SetDiffDescribe(*task), expected);
      }
    return loaded;
  }
  // A matrix with the attributes Age (1, two categories) and Sex (2).
  void AddAttributes() {
    // These rows go straight into the tables, past the model. A LoadModel or Reload must follow
    // before Attribute can find them.
    Execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
            "wSavedCountUsed) VALUES (1, 'Loans', 1, 0, 400, 0, 0)");
    InsertAttribute(1, "Age", 1);
    InsertAttribute(2, "Sex", 1);
    // Age gets categories 1 and 2 and Sex only category 3. The unequal counts let the
    // "TotalCategories" check tell which attributes were added up: 2 for Age alone, 3 for both.
    Execute("INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord, CategorySubTypeID) VALUES "
            "(1, 'young', 1, 1, 1), (2, 'old', 1, 2, 1), (3, 'f', 2, 1, 1)");
  }
  CQZAttribute* Attribute(int32_t id) { return static_cast<CQZAttribute*>(Root().Attributes().FindByID(id)); }
  // A literal on the attribute in the task's first partial cedent of the type.
  void AddPartialLiteral(CQZTask& task, int32_t cedentTypeID, int32_t attributeID) {
    // Index 0 exists because a new task comes with one default partial cedent for each of its
    // types. The type must be one the procedure has, for example 4 or 5 for SD4ft and 7 for Ac4ft.
    auto* cedent = static_cast<CQZFTCedentSettings*>(task.GetCedentSettingsArray(cedentTypeID).GetAt(0));
    auto literal = std::make_unique<CQZFTLiteralSettings>(cedent, Attribute(attributeID), -1);
    // Ownership of the literal leaves this function with the move. A failed ASSERT ends only this
    // helper, and the calling test goes on.
    ASSERT_NE(AddAndHandOver(std::move(literal)), nullptr);
  }
  template <class Cedent, class Literal>
  void AddAttributeLiteral(Cedent* cedent, int32_t attributeID) {
    // SDKL and SDCF have different cedent and literal classes. Literal cannot be deduced from the
    // arguments, so callers name both types.
    auto literal = std::make_unique<Literal>(cedent, Attribute(attributeID), -1);
    ASSERT_NE(AddAndHandOver(std::move(literal)), nullptr);
  }
  // The report of the task's parameters with its golden file.
  void ExpectReport(CQZTask& task, const std::string& file) {
    // Without the environment variable the golden files are looked up in "data" below the working
    // directory, so the test then depends on where it is started.
    const char* dataDir = std::getenv("ZELKOR_TEST_DATA");
    COutputASCII report(120);
    task.WriteTaskParameters(report);
    // The complete text is compared, so spacing and line ends count as much as the words.
    EXPECT_EQ(report.GetText(), test::ReadFileText(std::string(dataDir ? dataDir : "data") + "/" + file)) << file;
  }
  // An SDKL or SDCF task names an aggregate attribute in its own row, but
  // mines only its cedents' attributes: the aggregate one is not among the
  // used attributes and columns (so neither in the job's bit strings nor in
  // the templates' arrays and "TotalCategories"). On a rebinding it follows
  // its name into the new matrix, counted there; a matrix without it is
  // refused before anything moves. Age (two categories) in a cedent, Sex
  // (one) aggregating; 'Other' holds both, 'Third' Age only.
  template <class Task, class Cedent, class Literal>
  void ExpectAggregateAttributeNotUsed(const std::string& procedureTable) {
    // The row cedent of SDKL, the histogram cedent of SDCF.
    const auto cedentOf = [](Task& task) {
      // The two returns have different pointer types. That is allowed only because if constexpr
      // discards one of them, leaving a single type to deduce.
      if constexpr (requires { task.GetRowCedents(); })
        return task.GetRowCedents().GetCedent(0);
      else
        return task.GetCedents().GetCedent(0);
    };
    Task* added = AddTask<Task>();
    ASSERT_NE(added, nullptr);
    AddAttributeLiteral<Cedent, Literal>(cedentOf(*added), 1);
    const int32_t id = added->GetTaskRecord()->GetID();
    const std::string taskID = std::to_string(id);
    // The aggregate attribute is written directly into the procedure row, bypassing the model, so
    // nothing else keeps the bookkeeping in step. The next statement therefore raises the use
    // count of attribute 2 by hand, and the reload brings both changes into the model.
    Execute("UPDATE " + procedureTable + " SET AggregateQuantityID = 2, AggregateTypeID = 2 WHERE TaskID = " + taskID);
    Execute("UPDATE tmQuantity SET wSavedCountUsed = wSavedCountUsed + 1 WHERE QuantityID = 2");
    Reload();
    Task* task = FindTask<Task>(id);
    ASSERT_NE(task, nullptr);
    Cedent* cedent = cedentOf(*task);
    // Looks the attribute up on each use, so that no pointer is held from one check to the next.
    const auto attribute = [this](int32_t attributeID) { return Attribute(attributeID); };
    // This must hold first: if the aggregate attribute had not been loaded, the checks that it is
    // not among the used ones would pass without proving anything.
    ASSERT_EQ(task->GetAggregateAttribute(), attribute(2));

    EXPECT_EQ(task->GetUsedAttributes().IndexOfElement(attribute(2)), -1);
    EXPECT_EQ(task->GetUsedAttributes().GetSize(), 1);
    EXPECT_EQ(task->GetUsedColumns().GetSize(), 1);
    std::string text;
    ASSERT_TRUE(task->GetTagValue(text, "TotalCategories"));
    // Age contributes its two categories. If the aggregating Sex were counted as well, the text
    // would be "3".
    EXPECT_EQ(text, "2");
    for (const char* name : {"Quantity", "Attribute"}) {
      TagArray* array = nullptr;
      ASSERT_TRUE(task->GetTagArray(array, name)) << name;
      EXPECT_EQ(array->GetTagSize(), 1) << name;
    }

    // Reads the count from the database rather than from the model, so the checks cover what the
    // rebinding has stored.
    const auto counted = [this](int32_t quantityID) {
      return Stored("tmQuantity", "wSavedCountUsed", "QuantityID = " + std::to_string(quantityID));
    };
    // Matrices 2 and 3 and their attributes 3 to 5 are inserted by the calling test, not here.
    // This helper relies on those exact IDs.
    auto* other = static_cast<CQZDataTable*>(Root().DataTables().FindByID(2));
    auto* third = static_cast<CQZDataTable*>(Root().DataTables().FindByID(3));
    ASSERT_TRUE(other != nullptr && third != nullptr);
    COutputASCII report(80);
    CQZTask* anyTask = task;
    // Attributes are matched by name: Age goes from 1 to 3 and Sex from 2 to 4. Nothing may be
    // reported on success.
    ASSERT_TRUE(anyTask->RebindToMatrix(*other, report));
    EXPECT_TRUE(report.GetLines().empty());
    EXPECT_EQ(task->GetAggregateAttribute(), attribute(4));
    EXPECT_EQ(Stored(procedureTable, "AggregateQuantityID", "TaskID = " + taskID), 4);
    // The count set by hand above has to move with the reference: attribute 2 drops from 1 to 0
    // and attribute 4 rises from 0 to 1.
    EXPECT_EQ(counted(2), 0);
    EXPECT_EQ(counted(4), 1);
    EXPECT_EQ(cedent->GetLiterals().GetLiteral(0)->GetAttribute(), attribute(3));
    EXPECT_EQ(task->GetUsedAttributes().IndexOfElement(attribute(4)), -1);
    EXPECT_EQ(task->GetUsedAttributes().GetSize(), 1);

    // 'Third' has Age, so the literal alone could have been moved, to attribute 5. Only the
    // aggregate attribute is missing, which shows that it is checked too, and before the literal
    // is touched.
    EXPECT_FALSE(anyTask->RebindToMatrix(*third, report));
    ASSERT_EQ(report.GetLines().size(), 1u);
    EXPECT_EQ(report.GetLines()[0], "\t\tAttribute 'Sex' not found in matrix 'Third'!");
    // After the refusal the task must stand as the first rebinding left it, in memory and in its
    // stored row: matrix 2, aggregate attribute 4 and the literal on attribute 3.
    EXPECT_EQ(task->GetDataMatrix(), other);
    EXPECT_EQ(Stored("taTask", "MatrixID", "TaskID = " + taskID), 2);
    EXPECT_EQ(task->GetAggregateAttribute(), attribute(4));
    EXPECT_EQ(cedent->GetLiterals().GetLiteral(0)->GetAttribute(), attribute(3));
  }
};

TEST_P(TaskSetDifferenceTest, NewTasksHoldTheirDefaultsReloadEqualAndCloneEqual) {
  ASSERT_TRUE(Ready());
  {
    // Each procedure has its own block so that its trace label ends with it and does not show up
    // in the failures of the next.
    SCOPED_TRACE("SD4ft");
    ExpectDefaultsReloadAndClone<CQZTaskDF>(kNewSetDiffDF, SetDiffDescribe<CQZTaskDF>);
  }
  {
    SCOPED_TRACE("Ac4ft");
    // Ac4ft differs from SD4ft in its types 7 and 8 in place of 5 and 6, in the action field in
    // place of a construction type, and in having no cedent with a minimum above 0.
    ExpectDefaultsReloadAndClone<CQZTaskAF>("subtype 11\n"
                                            "action 1 missings 1 joined 0 disjunction 1\n"
                                            "bag 2 min 0\nbag 3 min 0\nbag 4 min 0\nbag 7 min 0\nbag 8 min 0\n"
                                            "cedent 2 'Default Partial Cedent' min 0\n"
                                            "cedent 3 'Default Partial Cedent' min 0\n"
                                            "cedent 4 'Default Partial Cedent' min 0\n"
                                            "cedent 7 'Default Partial Cedent' min 0\n"
                                            "cedent 8 'Default Partial Cedent' min 0\n"
                                            "quantifier 20 source 1 compare 5 value type 4 value 20 ord 0\n"
                                            "quantifier 20 source 2 compare 5 value type 4 value 20 ord 0\n", SetDiffDescribe<CQZTaskAF>);
  }
  {
    SCOPED_TRACE("SDKL");
    ExpectDefaultsReloadAndClone<CQZTaskDK>(kNewSetDiffDK, SetDiffDescribe<CQZTaskDK>);
  }
  {
    SCOPED_TRACE("SDCF");
    ExpectDefaultsReloadAndClone<CQZTaskDC>(kNewSetDiffDC, SetDiffDescribe<CQZTaskDC>);
  }
}

TEST_P(TaskSetDifferenceTest, ACreationRefusedAtAnyInsertLeavesNoValidHalfTask) {
  ASSERT_TRUE(Ready());
  // The passes share one metabase. Adding leaves one finished task of each class, so the clone
  // pass starts with that task and its new source, a baseline of 2, and ends with 3.
  for (const bool clone : {false, true}) {
    SCOPED_TRACE(clone ? "clone" : "add");
    ExpectCreationAtomic<CQZTaskDK>(kNewSetDiffDK, clone);
    ExpectCreationAtomic<CQZTaskDC>(kNewSetDiffDC, clone);
  }
}

TEST_P(TaskSetDifferenceTest, RenumberingGivesTheDefaultQuantifiersTheirPositions) {
  ASSERT_TRUE(Ready());
  LoadModel();
  CQZTaskDF* task = AddTask<CQZTaskDF>();
  ASSERT_NE(task, nullptr);
  const int32_t id = task->GetTaskRecord()->GetID();
  // The two default quantifiers are tied at ord 0, so the renumbering must give them 0 and 1
  // without swapping them. The reload that follows makes the check read the stored positions.
  ASSERT_TRUE(task->RenumberSettingsOrder());
  Reload();
  task = FindTask<CQZTaskDF>(id);
  ASSERT_NE(task, nullptr);
  std::vector<int32_t> ords;
  std::vector<int32_t> sources;
  for (const CQZDFQuantifierSettings* settings : task->GetQuantifiers().Snapshot()) {
    ords.push_back(settings->GetQuantifierRecord()->GetOrd());
    sources.push_back(settings->GetQuantifierRecord()->GetSourceType()->GetID());
  }
  EXPECT_EQ(ords, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(sources, (std::vector<int32_t>{1, 2})) << "the first set's quantifier stays first";
}

// The grouped result deletes of each procedure, in the order they run: the
// Nth statement refused names the Nth table.
TEST_P(TaskSetDifferenceTest, DeleteResultsEmptiesTheProcedureTablesInTheirOrder) {
  ASSERT_TRUE(Ready());
  LoadModel();
  struct Procedure {
    CQZTaskTop* task;
    std::vector<std::string> tables;
  };
  const std::vector<std::string> common = {"tiCoefficient", "tiLiteralI", "tiHypothesis", "tiHypothesisExt"};
  // Puts a procedure's own tables ahead of the common ones, since its deletes run first. SDKL thus
  // expects tiDKFrequencyI, tiHypothesisDK, tiCoefficient, tiLiteralI, tiHypothesis and
  // tiHypothesisExt. The parameter is a copy, so common stays unchanged for the next call.
  auto with = [&common](std::vector<std::string> own) {
    own.insert(own.end(), common.begin(), common.end());
    return own;
  };
  const Procedure procedures[] = {
      {AddTask<CQZTaskDF>(), with({"tiHypothesisDF"})},
      {AddTask<CQZTaskAF>(), with({"tiHypothesisAF"})},
      {AddTask<CQZTaskDK>(), with({"tiDKFrequencyI", "tiHypothesisDK"})},
      {AddTask<CQZTaskDC>(), with({"tiDCFrequencyI", "tiHypothesisDC"})},
  };
  for (const Procedure& procedure : procedures) {
    ASSERT_NE(procedure.task, nullptr);
    const std::string taskID = std::to_string(procedure.task->GetTaskRecord()->GetID());
    SCOPED_TRACE(procedure.tables.front());
    // Four procedures write to the same common tables, so the keys are spaced by task: task 1 uses
    // 101 onwards and task 2 uses 201 onwards. With at most six rows per task the ranges cannot
    // meet.
    int32_t key = 100 * procedure.task->GetTaskRecord()->GetID();
    // The key column is derived from the table name by dropping its first two letters and adding
    // ID, so tiHypothesis has HypothesisID. A table that breaks this pattern cannot be filled by
    // this loop.
    for (const std::string& table : procedure.tables)
      Execute("INSERT INTO " + table + " (" + table.substr(2) + "ID, TaskID) VALUES (" + std::to_string(++key) +
              ", " + taskID + ")");
    // The status is changed by hand so that the reset to kTaskNotGenerated, checked below, has
    // something to undo.
    Execute("UPDATE taTask SET TaskGenerationStatus = 3 WHERE TaskID = " + taskID);
    ASSERT_TRUE(procedure.task->DeleteResults());
    for (const std::string& table : procedure.tables)
      EXPECT_EQ(Count(table, "TaskID = " + taskID), 0) << table;
    EXPECT_EQ(Stored("taTask", "TaskGenerationStatus", "TaskID = " + taskID), kTaskNotGenerated);

    std::vector<std::string> order;
    // The tables are empty by now, but the deletes are still issued, so each can be refused in
    // turn. Refusing the Nth one makes DeleteResults fail and reveals which table came Nth.
    for (int nth = 1; nth <= static_cast<int>(procedure.tables.size()); ++nth) {
      Metabase().SetStatementFault("DELETE FROM ti", nth);
      EXPECT_FALSE(procedure.task->DeleteResults());
      // The statement is copied into a string before the fault, which holds it, is cleared.
      const std::string refused = Metabase().GetStatementFault()->RefusedStatement();
      Metabase().ClearStatementFault();
      // Skips the five characters of "FROM " and takes the name up to the next space. If no space
      // follows, the length becomes huge and substr returns the rest of the statement.
      const size_t from = refused.find("FROM ") + 5;
      order.push_back(refused.substr(from, refused.find(' ', from) - from));
    }
    EXPECT_EQ(order, procedure.tables);
  }
}

TEST_P(TaskSetDifferenceTest, FourFoldPairSettingsComputeTagAndSurveyTheirRow) {
  ASSERT_TRUE(Ready());
  LoadModel();
  CQZTaskDF* sd = AddTask<CQZTaskDF>();
  CQZTaskAF* ac = AddTask<CQZTaskAF>();
  ASSERT_NE(sd, nullptr);
  ASSERT_NE(ac, nullptr);
  CDBObjectList* compare = FindCodeRow(kTsCompareType.typeCode, static_cast<int32_t>(CompareType::GreaterOrEqual));
  auto dfSetting = [&](int32_t type, int32_t source) {
    return CQZDFQuantifierSettings(sd, FindDBDFQuantifierType(type), FindDBSDQuantifierSourceType(source), compare,
                                   FindDBDFQuantifierValueType(4), -1);
  };
  // Ac4ft has its own type, source and value type rows, so the same numbers are looked up in other
  // code lists than in dfSetting.
  auto afSetting = [&](int32_t type, int32_t source) {
    return CQZAFQuantifierSettings(ac, FindDBRow<CDBAFQuantifierType>(type, &Metabase()),
                                   FindDBRow<CDBACQuantifierSourceType>(source, &Metabase()), compare,
                                   FindDBAFQuantifierValueType(4), -1);
  };
  // a+b of the second table is 0: its PIM is undefined.
  const CFTCetnost first(6, 2, 1, 3);
  // Both tables sum to 12 (6 + 2 + 1 + 3 and 0 + 0 + 5 + 7). Their smallest cells are 1 and 0,
  // their largest 6 and 7, and PIM of the first is 6 / (6 + 2) = 0.75. The expected values below
  // come from these figures.
  const CFTCetnost second(0, 0, 5, 7);
  const CDFCetnost sdPair(first, second);
  const CAFCetnost acPair(first, second);
  struct Case {
    int32_t type, source;
    double sd, ac; // NaN: undefined
  };
  const double undefined = std::nan("");
  // Zero and undefined are kept apart on purpose. An a-frequency with a source outside 1 to 4 and
  // a type without a measure both give 0, while a PIM with an empty denominator gives NaN.
  const Case cases[] = {
      {1, 5, 0, undefined},              // SUM DiffVal: 12 - 12 for SD4ft, undefined for Ac4ft
      {1, 1, 12, 12},                    // SUM FirstSet
      {2, 6, 1, undefined},              // MIN DiffValAbs: |1 - 0|
      {3, 7, 6.0 / 7.0, undefined},      // MAX RatioVal: 6 / 7
      {4, 1, 0.75, 0.75},                // PIM FirstSet
      {4, 7, undefined, undefined},      // PIM RatioVal: m2 undefined, so is the quotient
      {20, 3, 6, 6},                     // a-frequency FreqDeltaAbs
      {20, 5, 0, 0},                     // a-frequency outside 1 to 4
      {7, 1, 0, 0},                      // a type without a measure
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " source " + std::to_string(c.source));
    const double sdValue = dfSetting(c.type, c.source).ComputeValue(sdPair);
    const double acValue = afSetting(c.type, c.source).ComputeValue(acPair);
    // NaN is equal to nothing, itself included, so an undefined result needs its own test and
    // cannot go through EXPECT_DOUBLE_EQ.
    if (std::isnan(c.sd))
      EXPECT_TRUE(std::isnan(sdValue)) << sdValue;
    else
      EXPECT_DOUBLE_EQ(sdValue, c.sd);
    if (std::isnan(c.ac))
      EXPECT_TRUE(std::isnan(acValue)) << acValue;
    else
      EXPECT_DOUBLE_EQ(acValue, c.ac);
  }
  // RatioValMax of PIM: 0.5 / 0.25 gives 2, and 0.25 / 0.5 too.
  const CDFCetnost halves(CFTCetnost(1, 1, 0, 0), CFTCetnost(1, 3, 0, 0));
  // PIM is 1 / (1 + 1) = 0.5 for the first table and 1 / (1 + 3) = 0.25 for the second. The larger
  // is divided by the smaller, so swapping the tables in the next check leaves the result at 2.
  EXPECT_DOUBLE_EQ(dfSetting(4, 8).ComputeValue(halves), 2.0);
  EXPECT_DOUBLE_EQ(dfSetting(4, 8).ComputeValue(CDFCetnost(halves.Second(), halves.First())), 2.0);
  // With a PIM of 0 / (0 + 1) = 0 on one side, larger over smaller would divide 0.25 by zero. The
  // expected result for that case is 0, not infinity.
  EXPECT_DOUBLE_EQ(dfSetting(4, 8).ComputeValue(CDFCetnost(CFTCetnost(0, 1, 0, 0), halves.Second())), 0.0);

  // The defaults' threshold, whatever the case of the tag.
  for (const char* name : {"Threshold", "threshold", "THRESHOLD"}) {
    std::string text;
    ASSERT_TRUE(sd->GetQuantifiers().GetSetting(0)->GetTagValue(text, name));
    EXPECT_EQ(text, "20.000000") << name;
    ASSERT_TRUE(ac->GetQuantifiers().GetSetting(1)->GetTagValue(text, name));
    EXPECT_EQ(text, "20.000000") << name;
  }
  std::string text;
  ASSERT_TRUE(sd->GetTagValue(text, "SDConstructionTypeID.Name")) << "the procedure row answers first";
  EXPECT_EQ(text, FindDBSDConstructionType(1)->GetName());
}

TEST_P(TaskSetDifferenceTest, TableAndHistogramSettingsComputeOverTheirRangesAndNameThem) {
  ASSERT_TRUE(Ready());
  LoadModel();
  CQZTaskDK* dk = AddTask<CQZTaskDK>();
  CQZTaskDC* dc = AddTask<CQZTaskDC>();
  ASSERT_NE(dk, nullptr);
  ASSERT_NE(dc, nullptr);
  CDBObjectList* compare = FindCodeRow(kTsCompareType.typeCode, static_cast<int32_t>(CompareType::GreaterOrEqual));

  CDKCetnost tables;
  // The size is set first because the cells are then filled by row and column index.
  tables.SetSize(2, 2);
  const double firstCells[2][2] = {{1, 2}, {3, 4}};
  const double secondCells[2][2] = {{4, 0}, {1, 1}}; // absolute differences 3 2 / 2 3
  for (int32_t r = 0; r < 2; ++r)
    for (int32_t c = 0; c < 2; ++c) {
      tables.First().SetCellValue(r, c, firstCells[r][c]);
      tables.Second().SetCellValue(r, c, secondCells[r][c]);
    }
  // The range holds from row, from column, to row and to column, counted from 0 with both ends
  // included. A negative bound is a percentage, so 0, 0, -100, -100 covers the whole table
  // whatever its size.
  struct TableCase {
    int32_t type, source, valueType;
    int32_t range[4];
    double expected;
  };
  const double infinite = std::numeric_limits<double>::infinity();
  // The absolute differences add up to 3 + 2 + 2 + 3 = 10, and 10 relative to itself is 100. Value
  // type 2 divides the first set's sum of 10 by a row count of 0, hence infinity. The range from 5
  // to 6 lies outside the 2 by 2 table, where MIN answers -1 but MAX answers 0.
  const TableCase tableCases[] = {
      {1, 3, 4, {0, 0, -100, -100}, 10},  // SUM of the absolute differences
      {1, 3, 1, {0, 0, -100, -100}, 100}, // relative to that sum
      {4, 1, 4, {1, 0, 1, 1}, 3},         // MIN of the first set's second row
      {6, 2, 4, {0, 1, 1, 1}, 0.5},       // AVG of the second set's second column
      {4, 1, 4, {5, 5, 6, 6}, -1},        // MIN of no cell
      {5, 1, 4, {5, 5, 6, 6}, 0},         // MAX of no cell
      {1, 1, 2, {0, 0, -100, -100}, infinite}, // relative to the rows of no matrix: 0 stays
      {2, 1, 4, {0, 0, -100, -100}, 0},   // USR has no value
  };
  for (const TableCase& c : tableCases) {
    SCOPED_TRACE("SDKL type " + std::to_string(c.type) + " source " + std::to_string(c.source));
    CQZDKQuantifierSettings settings(dk, FindDBDKQuantifierType(c.type), FindDBSDQuantifierSourceType(c.source),
                                     compare, FindDBDKQuantifierValueType(c.valueType), -1);
    settings.GetQuantifierRecord()->SetRange(c.range[0], c.range[1], c.range[2], c.range[3]);
    EXPECT_DOUBLE_EQ(settings.ComputeValue(tables), c.expected);
  }
  CQZDKQuantifierSettings* sum = dk->GetQuantifiers().GetSetting(0);
  struct TableRange {
    int32_t fromRow, fromCol, toRow, toCol;
    const char* text;
  };
  // Plain positions are shown counted from 1, so 0, 1, 2, 3 reads "1:2..3:4". Once the upper
  // bounds are percentages the numbers are shown without their sign and a lower bound of 0 stays
  // 0. The full range is shortened to "all".
  for (const TableRange& c : {TableRange{0, 0, -100, -100, "all"}, TableRange{0, 1, 2, 3, "1:2..3:4"},
                              TableRange{0, 0, -50, -100, "0:0..50:100 %"}}) {
    sum->GetQuantifierRecord()->SetRange(c.fromRow, c.fromCol, c.toRow, c.toCol);
    EXPECT_EQ(sum->GetRangeText(), c.text);
  }

  CDCCetnost histograms;
  histograms.SetSize(4);
  const double firstBins[] = {1, 6, 3, 0};
  const double secondBins[] = {2, 2, 2, 2}; // absolute differences 1 4 1 2
  for (int32_t i = 0; i < 4; ++i) {
    histograms.First().SetValueAt(i, firstBins[i]);
    histograms.Second().SetValueAt(i, secondBins[i]);
  }
  CDCCetnost empty;
  empty.SetSize(4);
  // Here from and to are category positions counted from 0, both included, while the case comments
  // count categories from 1: 1 to 2 means categories 2..3.
  struct HistogramCase {
    int32_t type, source, valueType, from, to;
    const CDCCetnost* pair;
    double expected;
  };
  // The differences 1, 4, 1 and 2 add up to 8; relative to the largest, 8 / 4 * 100 gives 200. The
  // average over positions 1 to 3 is (4 + 1 + 2) / 3. For the empty pair the divisor 1 makes the
  // result 0 where 0 / 0 would be undefined.
  const HistogramCase histogramCases[] = {
      {1, 3, 4, 0, -100, &histograms, 8},  // SUM of the absolute differences
      {1, 3, 3, 0, -100, &histograms, 200}, // relative to the largest difference
      {2, 1, 4, 1, 2, &histograms, 3},     // MIN of categories 2..3 of the first set
      {4, 3, 4, 1, 3, &histograms, 7.0 / 3}, // AVG of categories 2..4
      {1, 1, 1, 0, -100, &empty, 0},       // an all-zero histogram divides by 1
      {5, 1, 4, 0, -100, &histograms, 0},  // SOME has no value
  };
  for (const HistogramCase& c : histogramCases) {
    SCOPED_TRACE("SDCF type " + std::to_string(c.type) + " source " + std::to_string(c.source));
    CQZDCQuantifierSettings settings(dc, FindDBDCQuantifierType(c.type), FindDBSDQuantifierSourceType(c.source),
                                     compare, FindDBRow<CDBDCQuantifierValueType>(c.valueType, &Metabase()), -1);
    settings.GetQuantifierRecord()->SetRange(c.from, c.to);
    EXPECT_DOUBLE_EQ(settings.ComputeValue(*c.pair, nullptr), c.expected);
  }
  // The variation ratio is not scaled by the value type.
  CQZDCQuantifierSettings absolute(dc, FindDBDCQuantifierType(8), FindDBSDQuantifierSourceType(1), compare,
                                   FindDBRow<CDBDCQuantifierValueType>(4, &Metabase()), -1);
  // Same type and source as above but value type 1, which turns other measures into percentages.
  // The two results are compared with each other, so the check does not depend on the ratio's
  // actual value.
  CQZDCQuantifierSettings relative(dc, FindDBDCQuantifierType(8), FindDBSDQuantifierSourceType(1), compare,
                                   FindDBRow<CDBDCQuantifierValueType>(1, &Metabase()), -1);
  EXPECT_DOUBLE_EQ(relative.ComputeValue(histograms, nullptr), absolute.ComputeValue(histograms, nullptr));

  CQZDCQuantifierSettings* dcSum = dc->GetQuantifiers().GetSetting(0);
  struct ColumnRange {
    int32_t from, to;
    const char* text;
  };
  // The same rules as for tables, in one dimension: 2 to 6 is shown counted from 1 as "3..7", and
  // -20 to -60 as percentages without the sign.
  for (const ColumnRange& c : {ColumnRange{0, -100, "all"}, ColumnRange{2, 6, "3..7"},
                               ColumnRange{-20, -60, "20..60 %"}}) {
    dcSum->GetQuantifierRecord()->SetRange(c.from, c.to);
    EXPECT_EQ(dcSum->GetRangeText(), c.text);
  }
}

// The closing lines of each report by the procedure row: the subset line
// only for construction type 2 (JoinedSet for Ac4ft), the disjunction line
// for SD4ft and Ac4ft only.
TEST_P(TaskSetDifferenceTest, ReportsMatchTheirGoldenTextsAndChooseTheirSetLines) {
  ASSERT_TRUE(Ready());
  // Runs before LoadModel because the attributes are inserted by SQL and the literals added below
  // need them in the loaded model.
  AddAttributes();
  LoadModel();
  CQZTaskDF* sd = AddTask<CQZTaskDF>();
  CQZTaskAF* ac = AddTask<CQZTaskAF>();
  CQZTaskDK* kl = AddTask<CQZTaskDK>();
  CQZTaskDC* cf = AddTask<CQZTaskDC>();
  ASSERT_TRUE(sd != nullptr && ac != nullptr && kl != nullptr && cf != nullptr);
  AddPartialLiteral(*sd, 4, 2); // a condition
  AddPartialLiteral(*sd, 5, 1);
  AddPartialLiteral(*ac, 7, 1);
  AddAttributeLiteral<CQZKLCedentSettings, CQZKLLiteralSettings>(kl->GetRowCedents().GetCedent(0), 1);
  AddAttributeLiteral<CQZKLCedentSettings, CQZKLLiteralSettings>(kl->GetColumnCedents().GetCedent(0), 2);
  AddAttributeLiteral<CQZCFCedentSettings, CQZCFLiteralSettings>(cf->GetCedents().GetCedent(0), 1);
  const int32_t df = sd->GetTaskRecord()->GetID();
  const int32_t af = ac->GetTaskRecord()->GetID();
  const int32_t dk = kl->GetTaskRecord()->GetID();
  const int32_t dc = cf->GetTaskRecord()->GetID();
  // These updates move the rows away from their defaults, so the golden texts cover other choices
  // than a new task would: the subset line for SD4ft and, through JoinedSet, for Ac4ft, and
  // construction type 3 for SDKL.
  Execute("UPDATE taTaskDF SET SDConstructionTypeID = 2, StrictDisjunction = 0 WHERE TaskID = " + std::to_string(df));
  Execute("UPDATE taTaskAF SET JoinedSet = 1 WHERE TaskID = " + std::to_string(af));
  Execute("UPDATE taTaskDK SET SDConstructionTypeID = 3 WHERE TaskID = " + std::to_string(dk));
  Reload();
  ExpectReport(*FindTask<CQZTaskDF>(df), "report-sd4ft.txt");
  ExpectReport(*FindTask<CQZTaskAF>(af), "report-ac4ft.txt");
  ExpectReport(*FindTask<CQZTaskDK>(dk), "report-sdkl.txt");
  ExpectReport(*FindTask<CQZTaskDC>(dc), "report-sdcf.txt");

  const std::string subset =
      "\tThe second set is treated as a subset specification to the first set (i.e. Set1 versus Set1 & Set2)";
  const std::string versus = "\tThe comparison of the first set versus the second set";
  const std::string apart = "\tSets must differ in all rows (i.e. not overlapping sets)";
  const std::string overlapping = "\tSets must differ in at least one row (i.e. partially overlapping sets are allowed)";
  struct LineCase {
    const char* update;
    std::vector<std::string> lines;
  };
  // The return type is deduced by value, so the lines are copied out before the local report is
  // destroyed. The generic parameter lets one lambda serve the different task classes.
  auto lines = [](const auto* task) {
    COutputASCII report(200);
    task->WriteProcedureParameters(report);
    return report.GetLines();
  };
  const std::string dfID = std::to_string(df);
  const std::string afID = std::to_string(af);
  // The cases build on each other: the third does not set StrictDisjunction and expects the
  // overlapping line because the second left it at 0. JoinedSet is set against the construction
  // type in the first and third cases to show that it does not choose the line for SD4ft.
  const LineCase cases[] = {
      {"UPDATE taTaskDF SET SDConstructionTypeID = 1, JoinedSet = 1, StrictDisjunction = 1 WHERE TaskID = ",
       {"Task parameters", versus, apart, ""}},
      {"UPDATE taTaskDF SET SDConstructionTypeID = 3, StrictDisjunction = 0 WHERE TaskID = ",
       {"Task parameters", versus, overlapping, ""}},
      {"UPDATE taTaskDF SET SDConstructionTypeID = 2, JoinedSet = 0 WHERE TaskID = ",
       {"Task parameters", subset, overlapping, ""}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.update);
    Execute(c.update + dfID);
    Reload();
    CQZTaskDF* task = FindTask<CQZTaskDF>(df);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(lines(task), c.lines);
  }
  // Ac4ft returns to JoinedSet 0 and so gets the versus line. SDKL now has construction type 2 and
  // gets the subset line, but no disjunction line, so its list is one entry shorter.
  Execute("UPDATE taTaskAF SET JoinedSet = 0, StrictDisjunction = 1 WHERE TaskID = " + afID);
  Execute("UPDATE taTaskDK SET SDConstructionTypeID = 2 WHERE TaskID = " + std::to_string(dk));
  Reload();
  CQZTaskAF* acTask = FindTask<CQZTaskAF>(af);
  CQZTaskDK* dkTask = FindTask<CQZTaskDK>(dk);
  ASSERT_NE(acTask, nullptr);
  ASSERT_NE(dkTask, nullptr);
  EXPECT_EQ(lines(acTask), (std::vector<std::string>{"Task parameters", versus, apart, ""}));
  EXPECT_EQ(lines(dkTask), (std::vector<std::string>{"Task parameters", subset, ""}));
}

TEST_P(TaskSetDifferenceTest, TheAggregateAttributeIsNotUsedAndFollowsARebinding) {
  ASSERT_TRUE(Ready());
  AddAttributes();
  Execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
          "wSavedCountUsed) VALUES (2, 'Other', 1, 0, 0, 0, 0), (3, 'Third', 1, 0, 0, 0, 0)");
  // Attributes with the same names but new IDs: matrix 2 gets both Age and Sex, matrix 3 only Age.
  // The missing Sex is what makes the second rebinding fail.
  InsertAttribute(3, "Age", 2);
  InsertAttribute(4, "Sex", 2);
  InsertAttribute(5, "Age", 3);
  {
    SCOPED_TRACE("SDKL");
    Reload();
    ExpectAggregateAttributeNotUsed<CQZTaskDK, CQZKLCedentSettings, CQZKLLiteralSettings>("taTaskDK");
  }
  // The SDKL pass leaves attribute 4 with a use count of 1. Without this reset the SDCF pass would
  // raise it to 2, where exactly 1 is expected. The reload below brings the zeros into the model.
  Execute("UPDATE tmQuantity SET wSavedCountUsed = 0");
  {
    SCOPED_TRACE("SDCF");
    Reload();
    ExpectAggregateAttributeNotUsed<CQZTaskDC, CQZCFCedentSettings, CQZCFLiteralSettings>("taTaskDC");
  }
}

// TEST_P only defines the tests; they need an instantiation to run, and this line supplies it for
// the whole fixture.
ZELKOR_ON_BOTH_DRIVERS(TaskSetDifferenceTest);

} // namespace
} // namespace zelkor
