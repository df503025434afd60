// Hypotheses over a real metabase: a worker's hypothesis made from
// generated cedents, stored and loaded back with its partial cedents,
// literals, coefficients and groups; its removal; the deletion of a task's
// results; the factory over the procedure types.
#include "hypotheses/CQZHypothesis.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../model/ObjectModelFixture.h"
#include "LoansMatrix.h"
#include "core/files/CExtStdioFile.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBMetabase.h"
#include "db/StatementFault.h"
#include "hypotheses/CQZFTCedentBagManual.h"
#include "hypotheses/CQZHypothesisGroup.h"
#include "model/CQZMetabase.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/cards/CardPools.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/description/CDBAttribute.h"
#include "schema/results/CDBFTCedent.h"
#include "schema/results/CDBFTLiteral.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBFTQuantifierSettings.h"
#include "schema/tasks/CDBTask.h"
#include "support/ErrorLogWatch.h"
#include "support/FaultLoop.h"
#include "support/ListedObjects.h"
#include "support/TempDir.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTask4ft.h"

namespace zelkor {
namespace {

// These name the cedents of a hypothesis. The task's settings are addressed by CedentType codes
// instead, so the two kinds of value are not interchangeable.
constexpr HypothesisPosition kAntecedent = HypothesisPosition::Antecedent;
constexpr HypothesisPosition kSuccedent = HypothesisPosition::Succedent;
constexpr HypothesisPosition kCondition = HypothesisPosition::Condition;

// Every literal of a cedent as "text|json".
std::string DescribeCedent(const CQZFTCedent& cedent) {
  // The tests compare this text before and after a round trip, so a lost literal, a changed order,
  // a negation or a category shows as a plain text difference.
  std::string text;
  for (int32_t i = 0; i < cedent.Literals().GetSize(); ++i)
    text += cedent.Literals().GetLiteral(i)->GetText() + "|" + cedent.Literals().GetLiteral(i)->GetJson() + "\n";
  return text;
}

// Fixture for hypotheses of one task. LoadModel fills the model, AddTask makes the task and
// remembers its three literal settings, and MakeWorkerHypothesis builds on those settings. After
// StartProcess the remembered pointers belong to the former model, so FindLiteralSettings has to
// run before another hypothesis is made.
class HypothesisTest : public test::LoansModelTest {
protected:
  void LoadModel() {
    LoadOptions::Current().MainData = LoadOptions::Current().FTResult = LoadOptions::Current().TaskDescription =
        LoadOptions::Current().SourceData = LoadOptions::Current().Interpretation = true;
    ASSERT_TRUE(Root().LoadData());
  }
  // The attribute is given by ID, the category by its place counted from 0: Category(1, 0) is
  // "young" of Age1, Category(3, 1) is "high" of Age5 and Category(2, 1) is "f" of Sex.
  CQZCategory* Category(int32_t attribute, int32_t index) { return Attribute(attribute)->Categories().GetCategory(index); }
  // Gives null when no task has the ID or the object is of another class. Tests keep the ID across
  // StartProcess and look the task up again here.
  CQZTaskTop* FindTask(int32_t id) {
    for (CDBWrap* task : Root().Tasks())
      if (task->GetRecord()->GetID() == id)
        return dynamic_cast<CQZTaskTop*>(task);
    return nullptr;
  }

  // A 4ft task with a literal on Age1 and one on Age5 in the antecedent's
  // partial cedent and one on Sex in the succedent's.
  CQZTaskTop* AddTask() {
    auto task = std::make_unique<CQZTask4ft>("Churn", Root().TaskGroups().GetDefaultGroup(),
                                             static_cast<CQZDataTable*>(Root().DataTables().FindByID(1)));
    EXPECT_TRUE(task->Add());
    // From here on the task is reached through the returned pointer. Null means there is no task
    // to hang settings on, and the caller receives that null.
    CQZTaskTop* added = HandOverIfRegistered(std::move(task));
    if (added == nullptr)
      return nullptr;
    // The attribute IDs do not follow the order of the members: 1 is Age1, 3 is Age5 and 2 is Sex.
    m_ageSetting = AddLiteralSetting(*added, CodeID(CedentType::Antecedent), 1);
    m_age5Setting = AddLiteralSetting(*added, CodeID(CedentType::Antecedent), 3);
    m_sexSetting = AddLiteralSetting(*added, CodeID(CedentType::Succedent), 2);
    return added;
  }
  // The literal settings of a task loaded again, as AddTask set them.
  void FindLiteralSettings(CQZTaskTop& task) {
    // The pairs of cedent type and attribute ID have to match those in AddTask; a setting that is
    // not found leaves its member null.
    m_ageSetting = FindLiteralSetting(task, CodeID(CedentType::Antecedent), 1);
    m_age5Setting = FindLiteralSetting(task, CodeID(CedentType::Antecedent), 3);
    m_sexSetting = FindLiteralSetting(task, CodeID(CedentType::Succedent), 2);
  }
  CQZFTLiteralSettings* FindLiteralSetting(CQZTaskTop& task, int32_t cedentType, int32_t attribute) {
    // Searches the first partial cedent's settings of the type, the one AddLiteralSetting fills.
    // Attributes are compared by address, so the task and the attribute have to come from the same
    // loaded model.
    const auto* cedent = static_cast<CQZFTCedentSettings*>(task.GetCedentSettingsArray(cedentType).GetAt(0));
    for (int32_t i = 0; i < cedent->GetLiterals().GetSize(); ++i)
      if (cedent->GetLiterals().GetLiteral(i)->GetAttribute() == Attribute(attribute))
        return cedent->GetLiterals().GetLiteral(i);
    return nullptr;
  }
  CQZFTLiteralSettings* AddLiteralSetting(CQZTaskTop& task, int32_t cedentType, int32_t attribute) {
    // Expects the new task to have at least one partial cedent setting of this type already.
    auto* cedent = static_cast<CQZFTCedentSettings*>(task.GetCedentSettingsArray(cedentType).GetAt(0));
    auto literal = std::make_unique<CQZFTLiteralSettings>(cedent, Attribute(attribute), -1);
    return test::AddListed(std::move(literal));
  }

  // A generated cedent as the engine hands it: literals in memory only.
  struct Generated {
    CQZFTCedent cedent;
    void Add(CQZFTLiteralSettings* settings, std::vector<CQZCategory*> categories, bool negated = false) {
      // The literal is built with the address of the cedent, so a Generated has to stay in place
      // until its content has been copied.
      auto literal = std::make_unique<CQZFTLiteral>(&cedent, settings, 0);
      literal->GetLiteralRecord()->SetNegation(negated);
      for (CQZCategory* category : categories)
        literal->InsertCategory(category);
      EXPECT_GE(cedent.Literals().Add(literal), 0);
    }
  };

  // The worker's steps: generation constructor, Add, the cedents copied,
  // the row valid. False at the first that fails; the hypothesis is
  // listed by its task once added.
  bool MakeWorkerHypothesis(CQZTaskTop& task, CQZHypothesis*& made) {
    // The hypothesis has three literals with four categories in all: Age1(young, mid), not
    // Age5(high) and Sex(f). That is why the tests count 3 rows in tiLiteralI and 4 in
    // tiCoefficient.
    Generated antecedent;
    antecedent.Add(m_ageSetting, {Category(1, 0), Category(1, 1)});
    antecedent.Add(m_age5Setting, {Category(3, 1)}, true);
    Generated succedent;
    succedent.Add(m_sexSetting, {Category(2, 1)});
    // The second argument is the number after those already listed: 1 for the task's first
    // hypothesis, 2 for the next.
    auto hypothesis = std::make_unique<CQZHypothesis>(&task, task.GetHypotheses().GetSize() + 1);
    hypothesis->GetHypothesisRecord()->SetWeight(0.25);
    // The answer is kept while the object is handed over, because made has to be set even when Add
    // fails. A caller can then remove a hypothesis that was registered but not completed.
    const bool added = hypothesis->Add();
    made = HandOverIfRegistered(std::move(hypothesis));
    if (!added || made == nullptr)
      return false;
    // The steps stop at the first failure, and the valid flag comes last. A hypothesis whose
    // cedents were not all copied is thus never marked valid here, and a load makes no object of
    // an invalid row. The condition is left empty.
    return made->GetCedent(kAntecedent).CopyFromGenerated({&antecedent.cedent}) &&
           made->GetCedent(kSuccedent).CopyFromGenerated({&succedent.cedent}) &&
           made->GetHypothesisRecord()->SetValid(true);
  }

  // Set by AddTask or FindLiteralSettings, and borrowed from the task's settings.
  CQZFTLiteralSettings* m_ageSetting = nullptr;
  CQZFTLiteralSettings* m_age5Setting = nullptr;
  CQZFTLiteralSettings* m_sexSetting = nullptr;
};

TEST_P(HypothesisTest, AWorkersHypothesisLoadsBackWithItsCedentsAndGroups) {
  ASSERT_TRUE(Ready());
  LoadModel();
  CQZTaskTop* task = AddTask();
  ASSERT_NE(task, nullptr);
  // The ID and the two texts below outlive StartProcess, while the objects they came from do not.
  const int32_t taskID = task->GetTaskRecord()->GetID();
  CQZHypothesis* made = nullptr;
  ASSERT_TRUE(MakeWorkerHypothesis(*task, made));
  const std::string antecedent = DescribeCedent(made->GetCedent(kAntecedent));
  const std::string succedent = DescribeCedent(made->GetCedent(kSuccedent));
  // The bytes C2 AC are the UTF-8 form of the negation sign. The string is split after them
  // because a hex escape takes every hex digit that follows, and the A of Age5 is one.
  EXPECT_EQ(antecedent, "Age1(young, mid)|{\"Attribute\":\"Age1\",\"Negation\":0,\"Categories\":["
                        "{\"Category\":\"young\"},{\"Category\":\"mid\"}]}\n"
                        "\xC2\xAC" "Age5(high)|{\"Attribute\":\"Age5\",\"Negation\":1,\"Categories\":["
                        "{\"Category\":\"high\"}]}\n");
  // Two literals in the antecedent and one in the succedent; the two categories of Age1 do not
  // count separately.
  EXPECT_EQ(made->GetLength(), 3);
  const int32_t hypothesisID = made->GetHypothesisRecord()->GetID();
  // A second, invalid row, and groups: one holds both, one only the
  // invalid row.
  Execute("INSERT INTO tiHypothesis (HypothesisID, TaskID, Ord, DBObjectValid) VALUES (900, " +
          std::to_string(taskID) + ", 2, 0)");
  // Two of the names differ in case alone, which makes the IDs decide their order further down.
  for (const char* group : {"(1, 'Best', ", "(2, 'best', ", "(3, 'Rest', "})
    Execute(std::string("INSERT INTO tiHypothesisGroup (HypothesisGroupID, Name, TaskID) VALUES ") + group +
            std::to_string(taskID) + ")");
  // Group 1 gets the valid hypothesis and row 900, group 3 gets row 900 alone, and group 2 the
  // valid one alone. Row 900 makes no object, so the loaded groups have 1, 1 and 0 members.
  const std::string memberships[] = {"(1, " + std::to_string(hypothesisID) + ", 1, ", "(2, 900, 1, ",
                                     "(3, 900, 3, ", "(4, " + std::to_string(hypothesisID) + ", 2, "};
  for (const std::string& membership : memberships)
    Execute("INSERT INTO tiHypothesisInGroup (HypothesisInGroupID, HypothesisID, HypothesisGroupID, TaskID) VALUES " +
            membership + std::to_string(taskID) + ")");

  StartProcess();
  // Has to exist before the load, so that the lines the load writes count as new.
  test::ErrorLogWatch reloadLog;
  LoadModel();
  EXPECT_EQ(reloadLog.NewText(), "") << "the invalid row is skipped silently";
  task = FindTask(taskID);
  ASSERT_NE(task, nullptr);
  // An ASSERT, because the next line takes the element at 0.
  ASSERT_EQ(task->GetHypotheses().GetSize(), 1) << "the invalid row makes no object";
  CQZHypothesis* loaded = task->GetHypotheses().GetHypothesis(0);
  EXPECT_EQ(DescribeCedent(loaded->GetCedent(kAntecedent)), antecedent);
  EXPECT_EQ(DescribeCedent(loaded->GetCedent(kSuccedent)), succedent);
  EXPECT_DOUBLE_EQ(loaded->GetWeight(), 0.25);
  // One partial cedent per position with literals, each listing its own.
  EXPECT_EQ(loaded->GetAllCedentParts().GetSize(), 2);
  ASSERT_EQ(loaded->GetCedentParts(kAntecedent).GetSize(), 1);
  EXPECT_EQ(loaded->GetCedentParts(kAntecedent).GetPart(0)->Literals().GetSize(), 2);
  EXPECT_EQ(loaded->GetCedentParts(kAntecedent).GetText(), "Age1(young, mid) & \xC2\xAC" "Age5(high)");
  std::string text;
  // A position without literals still answers its tag, with the text "(empty)" instead of a
  // failure.
  ASSERT_TRUE(loaded->GetTagValue(text, "ftcondition"));
  EXPECT_EQ(text, "(empty)");
  ASSERT_TRUE(loaded->GetTagValue(text, "FTSuccedent"));
  EXPECT_EQ(text, "Sex(f)");
  TagArray* array = nullptr;
  ASSERT_TRUE(loaded->GetTagArray(array, "ftantecedentliterali"));
  EXPECT_EQ(array->GetTagSize(), 2);
  ASSERT_TRUE(loaded->GetTagArray(array, "FTCedentBagI"));
  // The antecedent and the succedent give one partial cedent each; the empty condition gives none.
  EXPECT_EQ(array->GetTagSize(), 2);
  EXPECT_FALSE(loaded->GetTagArray(array, "FTOther"));
  // Groups by name, equal names by ID; members only of loaded hypotheses.
  const CSortQZHypothesisGroupNameArray& groups = task->GetHypothesisGroups();
  ASSERT_EQ(groups.GetSize(), 3);
  // Best and best are equal when case is ignored, so IDs 1 and 2 decide, and Rest follows. An
  // order that minds case would give 1, 3, 2.
  const int32_t expectedIDs[] = {1, 2, 3};
  const int32_t expectedMembers[] = {1, 1, 0};
  for (int32_t i = 0; i < 3; ++i) {
    const auto* group = static_cast<const CQZHypothesisGroup*>(groups.GetAt(i));
    EXPECT_EQ(group->GetRecord()->GetID(), expectedIDs[i]);
    EXPECT_EQ(group->GetMembers().GetSize(), expectedMembers[i]);
  }
  EXPECT_TRUE(loaded->IsEqual(*loaded));
  // Both extension tests are strict: a hypothesis equals itself but does not extend itself.
  EXPECT_FALSE(loaded->IsExtensionByLiterals(*loaded));
  EXPECT_FALSE(loaded->IsExtensionByCategories(*loaded));

  // A manual copy of the antecedent: its partial cedent with the operator,
  // and the literals by attribute name with their negations and categories.
  CQZFTCedentBagManual bag;
  // The bag is filled from the loaded hypothesis's partial cedents, so this checks Load with a
  // list that is not empty.
  ASSERT_TRUE(bag.Load(task->GetDataMatrix(), loaded->GetCedentParts(kAntecedent)));
  EXPECT_EQ(bag.GetMatrix(), task->GetDataMatrix());
  ASSERT_EQ(bag.GetParts().size(), 1U);
  const CQZFTCedentPartManual& manual = *bag.GetParts().front();
  // 1 is the code of the conjunction.
  EXPECT_EQ(manual.GetBoolOpTypeID(), 1);
  std::string copied;
  for (const auto& literal : manual.GetLiterals()) {
    copied += (literal->GetNegation() ? "-" : "") + literal->GetAttribute()->GetName() + ":";
    for (int32_t i = 0; i < literal->GetCategories().GetSize(); ++i)
      copied += " " + literal->GetCategories().GetCategory(i)->GetCategoryName();
    copied += ";";
  }
  EXPECT_EQ(copied, "Age1: young mid;-Age5: high;");

  // Removal: no literal or coefficient row stays, no group keeps it.
  ASSERT_TRUE(RemoveAndDestroy(loaded));
  // The whole tables can be counted, since row 900 was inserted without literals or coefficients.
  for (const char* table : {"tiLiteralI", "tiCoefficient"})
    EXPECT_EQ(Count(table), 0) << table;
  // Limited to the removed ID, because row 900 is not part of this hypothesis.
  EXPECT_EQ(Count("tiHypothesis", "HypothesisID = " + std::to_string(hypothesisID)), 0);
  for (const CDBWrap* group : groups)
    EXPECT_TRUE(static_cast<const CQZHypothesisGroup*>(group)->GetMembers().IsEmpty());
}

// The task's derived lists, as export templates loop over them: the data
// columns the hypotheses use (by name, each once), their literals and
// partial cedents; released, they are empty again.
TEST_P(HypothesisTest, PreparedAttributesListWhatTheHypothesesUse) {
  ASSERT_TRUE(Ready());
  LoadModel();
  CQZTaskTop* task = AddTask();
  ASSERT_NE(task, nullptr);
  // Two hypotheses with the same content, so the lists that merge can be told from those that do
  // not.
  for (int32_t i = 0; i < 2; ++i) {
    CQZHypothesis* made = nullptr;
    ASSERT_TRUE(MakeWorkerHypothesis(*task, made));
  }
  // Loaded, as an exporting program finds them (with their partial cedents).
  const int32_t taskID = task->GetTaskRecord()->GetID();
  StartProcess();
  LoadModel();
  task = FindTask(taskID);
  ASSERT_NE(task, nullptr);
  ASSERT_EQ(task->GetHypotheses().GetSize(), 2);
  for (int32_t i = 0; i < task->GetUsedAttributes().GetSize(); ++i)
    task->GetUsedAttributes().GetAttribute(i)->SetCardsReady(true);
  // Asks for the tag anew on every call, so the sizes follow each prepare and release. A list that
  // does not exist gives -1, which differs from an empty one.
  const auto listSize = [&](const char* name) {
    TagArray* array = nullptr;
    EXPECT_TRUE(task->GetTagArray(array, name)) << name;
    return array == nullptr ? -1 : array->GetTagSize();
  };
  ASSERT_TRUE(task->PrepareAttributes());
  // Both hypotheses use the same three attributes, so 3 columns are listed. Literals and partial
  // cedents are not merged: 2 times 3 makes 6, and 2 times 2 makes 4.
  EXPECT_EQ(listSize("HypothesisAttribute"), 3);
  EXPECT_EQ(listSize("HypothesisFTLiteralI"), 6);
  EXPECT_EQ(listSize("HypothesisFTCedentI"), 4);
  TagArray* columns = nullptr;
  ASSERT_TRUE(task->GetTagArray(columns, "HypothesisAttribute"));
  // By name, Age1 comes before Age5 and Sex.
  EXPECT_EQ(columns->GetTagElement(0), Attribute(1)->GetDataColumn());
  // Prepared again, nothing is listed twice.
  ASSERT_TRUE(task->PrepareAttributes());
  EXPECT_EQ(listSize("HypothesisFTLiteralI"), 6);
  EXPECT_TRUE(task->ReleaseAttributes());
  // After the release the tags still answer; a missing list would give -1 here instead of 0.
  for (const char* name : {"HypothesisAttribute", "HypothesisFTLiteralI", "HypothesisFTCedentI"})
    EXPECT_EQ(listSize(name), 0) << name;
}

// Runs the deletion twice over the same stored hypothesis: once with the grouped delete refused,
// once undisturbed while the statements are counted.
TEST_P(HypothesisTest, DeletingTheResultsEmptiesEveryGroupAndStopsWhenTheGroupedDeleteFails) {
  ASSERT_TRUE(Ready());
  LoadModel();
  CQZTaskTop* task = AddTask();
  ASSERT_NE(task, nullptr);
  const int32_t taskID = task->GetTaskRecord()->GetID();
  CQZHypothesis* made = nullptr;
  ASSERT_TRUE(MakeWorkerHypothesis(*task, made));
  // The one hypothesis joins all three groups, so the deletion has three groups to empty.
  for (int32_t group = 1; group <= 3; ++group) {
    Execute("INSERT INTO tiHypothesisGroup (HypothesisGroupID, Name, TaskID) VALUES (" + std::to_string(group) +
            ", 'G" + std::to_string(group) + "', " + std::to_string(taskID) + ")");
    Execute("INSERT INTO tiHypothesisInGroup (HypothesisInGroupID, HypothesisID, HypothesisGroupID, TaskID) VALUES (" +
            std::to_string(group) + ", " + std::to_string(made->GetHypothesisRecord()->GetID()) + ", " +
            std::to_string(group) + ", " + std::to_string(taskID) + ")");
  }
  // The refused run has to come first: it leaves the rows in place, and the plain run then needs
  // them.
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "grouped delete refused" : "plain");
    // Each run starts from a newly loaded model, so nothing the refused run did to the objects in
    // memory carries over.
    StartProcess();
    LoadModel();
    task = FindTask(taskID);
    ASSERT_NE(task, nullptr);
    ASSERT_EQ(task->GetHypotheses().GetSize(), 1);
    // Refused, or counted: a plan that never fires sees every statement on
    // the membership table.
    if (refused)
      Metabase().SetStatementFault("DELETE FROM tiHypothesisInGroup WHERE");
    else
      Metabase().SetStatementFault("DELETE FROM tiHypothesisInGroup", std::numeric_limits<int>::max());
    // The refusal has to reach the caller as false.
    EXPECT_EQ(task->DeleteResults(), !refused);
    const StatementFault* fault = Metabase().GetStatementFault();
    if (refused) {
      ASSERT_NE(fault, nullptr);
      // Shows that the false answer came from the planned refusal and not from some other failure.
      EXPECT_TRUE(fault->HasFired());
      EXPECT_EQ(Count("tiHypothesis", "TaskID = " + std::to_string(taskID)), 1) << "nothing else deleted";
      // Has to be cleared before the next round, which sets a plan of its own.
      Metabase().ClearStatementFault();
      continue;
    }
    ASSERT_NE(fault, nullptr);
    // The counted text stops before WHERE, so a delete of a single membership row would raise the
    // number above the 3 groups.
    EXPECT_EQ(fault->Seen(), 3) << "one grouped delete per group, no single delete of a membership row";
    EXPECT_FALSE(fault->HasFired());
    Metabase().ClearStatementFault();
    for (const char* table : {"tiHypothesis", "tiLiteralI", "tiCoefficient", "tiHypothesisInGroup"})
      EXPECT_EQ(Count(table, "TaskID = " + std::to_string(taskID)), 0) << table;
    EXPECT_EQ(Count("tiHypothesisGroup"), 3) << "the group rows stay";
  }
}

// Database access on again when the test ends, however it ends.
struct AccessRestorer {
  // Has to be declared, because the deleted copy constructor below keeps the compiler from
  // supplying a default one.
  AccessRestorer() = default;
  // Writes true whatever the value was before; a destructor also runs when a failed ASSERT leaves
  // the test early.
  ~AccessRestorer() { ModuleEnvironment::Current().DatabaseAccessEnabled = true; }
  // Without copies there is one destructor call, so access cannot come back on before the test's
  // own object ends.
  AccessRestorer(const AccessRestorer&) = delete;
  AccessRestorer& operator=(const AccessRestorer&) = delete;
};

// The writing loop and the reading loop both follow this order, so each table reads the section it
// wrote. Hypotheses stand before their literals, and literals before their coefficients.
constexpr const char* kHypothesisDumpTables[] = {"tiHypothesis", "tiLiteralI", "tiCoefficient"};

// A worker makes its hypothesis offline over the task description's dump
// and writes the result tables of its task; read back offline, they give the
// same hypothesis, cedents, literals and coefficients.
TEST_P(HypothesisTest, AWorkersHypothesisGoesThroughTheDumpWithoutADatabase) {
  ASSERT_TRUE(Ready());
  LoadModel();
  CQZTaskTop* task = AddTask();
  ASSERT_NE(task, nullptr);
  const int32_t taskID = task->GetTaskRecord()->GetID();
  test::TempDir dir;
  const std::string description = dir.File("task.txt");
  const std::string results = dir.File("results.txt");
  {
    CExtStdioFile file;
    ASSERT_TRUE(file.Open(description, CExtStdioFile::Mode::CreateWrite));
    // Written while the database is still in use; both offline loads below start from this file.
    ASSERT_TRUE(Metabase().ExportTaskDescription(file, *task->GetTaskRecord()));
    ASSERT_TRUE(file.Close());
  }
  // A process without database access, as a worker and a program reading a
  // worker's result file run.
  const auto loadOffline = [&]() -> CQZTaskTop* {
    // The order matters: a new process first, then access off and the database done with, then the
    // dump named as the data source. LoadData comes last and so reads the file. The task is null
    // if the dump does not have it.
    StartProcess();
    ModuleEnvironment::Current().DatabaseAccessEnabled = false;
    Metabase().DBDone();
    Metabase().SetDSN(description);
    test::ErrorLogWatch log;
    LoadOptions::Current().MainData = LoadOptions::Current().FTResult = LoadOptions::Current().TaskDescription =
        LoadOptions::Current().SourceData = LoadOptions::Current().Interpretation = true;
    EXPECT_TRUE(Root().LoadData()) << log.NewText();
    return FindTask(taskID);
  };

  // Stands before the first offline load, so access is restored wherever the test stops after
  // that.
  AccessRestorer restorer;
  // Plain copies of what the first offline process made. Its objects are gone once the second one
  // starts.
  struct Stored {
    int32_t id = 0, ord = 0, length = 0;
    std::string antecedent, succedent;
    size_t literals = 0, coefficients = 0;
  } written;
  {
    task = loadOffline();
    ASSERT_NE(task, nullptr);
    // AddTask ran in an earlier process, so the settings have to be found again in the model read
    // from the dump.
    FindLiteralSettings(*task);
    CQZHypothesis* made = nullptr;
    ASSERT_TRUE(MakeWorkerHypothesis(*task, made));
    // The row counts come from the metabase's tables in memory, since there is no database to ask.
    written = {made->GetHypothesisRecord()->GetID(), made->GetHypothesisRecord()->GetOrd(), made->GetLength(),
               DescribeCedent(made->GetCedent(kAntecedent)), DescribeCedent(made->GetCedent(kSuccedent)),
               static_cast<size_t>(Metabase().FindTableByName("tiLiteralI")->GetSize()),
               static_cast<size_t>(Metabase().FindTableByName("tiCoefficient")->GetSize())};
    // Three literals, and below four categories: young, mid, high and f.
    EXPECT_EQ(written.literals, 3u);
    EXPECT_EQ(written.coefficients, 4u);
    CExtStdioFile file;
    ASSERT_TRUE(file.Open(results, CExtStdioFile::Mode::CreateWrite));
    for (const char* table : kHypothesisDumpTables)
      ASSERT_TRUE(Metabase().FindTableByName(table)->ExportText(file, task->GetTaskRecord())) << table;
    ASSERT_TRUE(file.Close());
  }

  task = loadOffline();
  ASSERT_NE(task, nullptr);
  // The task description brings no hypotheses, so whatever is found later must come from the
  // results file.
  ASSERT_TRUE(task->GetHypotheses().IsEmpty());
  {
    CExtStdioFile file;
    ASSERT_TRUE(file.Open(results, CExtStdioFile::Mode::Read));
    for (const char* table : kHypothesisDumpTables) {
      // A new watch for each table, so a failure message shows the lines of that import alone.
      test::ErrorLogWatch log;
      ASSERT_TRUE(Metabase().FindTableByName(table)->ImportText(file)) << table << log.NewText();
    }
  }
  // The import fills the tables with rows; this call makes the hypothesis objects from them.
  ASSERT_TRUE(task->LoadHypotheses());
  ASSERT_EQ(task->GetHypotheses().GetSize(), 1);
  const CQZHypothesis* loaded = task->GetHypotheses().GetHypothesis(0);
  EXPECT_EQ(loaded->GetHypothesisRecord()->GetID(), written.id);
  EXPECT_EQ(loaded->GetHypothesisRecord()->GetOrd(), written.ord);
  // The valid flag, set as the worker's last step, has to survive the dump too.
  EXPECT_TRUE(loaded->GetHypothesisRecord()->IsValid());
  EXPECT_DOUBLE_EQ(loaded->GetWeight(), 0.25);
  EXPECT_EQ(loaded->GetLength(), written.length);
  EXPECT_EQ(DescribeCedent(loaded->GetCedent(kAntecedent)), written.antecedent);
  EXPECT_EQ(DescribeCedent(loaded->GetCedent(kSuccedent)), written.succedent);
  // The worker never fills the condition, and the round trip must not invent literals for it.
  EXPECT_TRUE(loaded->GetCedent(kCondition).Literals().IsEmpty());
  EXPECT_EQ(static_cast<size_t>(Metabase().FindTableByName("tiLiteralI")->GetSize()), written.literals);
  EXPECT_EQ(static_cast<size_t>(Metabase().FindTableByName("tiCoefficient")->GetSize()), written.coefficients);
  EXPECT_EQ(loaded->GetAllCedentParts().GetSize(), 2);
}

// A worker's hypothesis refused at any insert: after the caller's Remove
// nothing of it is left.
TEST_P(HypothesisTest, AFailedWorkerHypothesisLeavesNothingAfterRemove) {
  ASSERT_TRUE(Ready());
  LoadModel();
  CQZTaskTop* task = AddTask();
  ASSERT_NE(task, nullptr);
  CQZHypothesis* made = nullptr;
  test::FaultLoopSteps steps;
  // Each round starts with a null pointer, so the operation cannot remove the hypothesis of an
  // earlier round a second time.
  steps.arrange = [&] { made = nullptr; };
  steps.operation = [&] {
    if (MakeWorkerHypothesis(*task, made))
      return true;
    // A null pointer means the failure came before the hypothesis was registered, and then there
    // is nothing to remove.
    if (made != nullptr) {
      EXPECT_TRUE(RemoveAndDestroy(made));
    }
    return false;
  };
  // The second argument is not needed. A round that succeeded is checked and then removed, so the
  // zero counts at the end hold for both outcomes.
  steps.check = [&](bool answered, bool) {
    if (answered) {
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(Count("tiLiteralI"), 3);
      EXPECT_EQ(Count("tiCoefficient"), 4);
      ASSERT_TRUE(RemoveAndDestroy(made));
    }
    for (const char* table : {"tiHypothesis", "tiLiteralI", "tiCoefficient"})
      EXPECT_EQ(Count(table), 0) << table;
  };
  // The metabase is fetched through a function on each use instead of being held. The bound guards
  // against a loop that ends after few inserts: a complete hypothesis has one row of its own,
  // three of literals and four of coefficients.
  EXPECT_GT(test::RunFaultLoop([this]() -> CDBObjectDatabase& { return Metabase(); }, StatementKind::Insert, steps), 6);
}

// The factory: a class per procedure type, a type without one reported
// per row, a procedure without its detail row skipped silently.
TEST_P(HypothesisTest, TheFactoryReportsEveryRowOfAProcedureWithoutHypotheses) {
  ASSERT_TRUE(Ready());
  LoadModel();
  CQZTaskTop* task = AddTask();
  ASSERT_NE(task, nullptr);
  // The ID 77 is what the expected log line carries.
  CDBHypothesis row(77, task->GetTaskRecord(), 1);
  struct Case {
    int32_t subType;
    bool made;
    bool reported;
  };
  // Types 1 and 3 give an object. Types 2, 4 and 5 give none and write the line, while 6 and 13
  // give none and write nothing.
  const Case cases[] = {{1, true, false}, {3, true, false}, {2, false, true}, {4, false, true},
                        {5, false, true}, {6, false, false}, {13, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subType);
    task->GetTaskRecord()->SetTaskSubType(FindDBTaskSubType(c.subType));
    test::ErrorLogWatch log;
    std::unique_ptr<CQZHypothesis> made = CQZHypothesis::CreateForTask(&row, *task);
    EXPECT_EQ(made != nullptr, c.made);
    // Compares both ways: the line has to be there when c.reported is true and absent when it is
    // false.
    EXPECT_EQ(log.NewText().find("Unknown hypothesis type! (77)") != std::string::npos, c.reported) << log.NewText();
  }
  task->GetTaskRecord()->SetTaskSubType(FindDBTaskSubType(1));

  // The task's list orders by task ID first, whatever the Ord.
  CDBTask first;
  first.SetID(1);
  CDBTask second;
  second.SetID(2);
  // The Ord values run against the task IDs: 9 in task 1 and 1 in task 2. An order by Ord alone
  // would put ofSecond first.
  CDBHypothesis late(5, &first, 9);
  CDBHypothesis early(6, &second, 1);
  CQZHypothesis ofFirst(&late, nullptr);
  CQZHypothesis ofSecond(&early, nullptr);
  // The list borrows its elements, as it must with hypotheses that are local variables. The later
  // one is inserted first, so the order cannot come from insertion.
  Borrowing<CSortQZHypothesisOrderArray> order;
  ASSERT_TRUE(order.InsertElement(&ofSecond));
  ASSERT_TRUE(order.InsertElement(&ofFirst));
  EXPECT_EQ(order.GetAt(0), &ofFirst);
  // Neither hypothesis was given a weight.
  EXPECT_DOUBLE_EQ(order.SumWeights(), 0.0);
}

// A coefficient whose category is not one of its literal's attribute: the
// load fails with a line naming the rows, and no literal keeps a null
// category.
TEST_P(HypothesisTest, ALiteralThatCannotLinkItsCategoryFailsTheLoadNamingIt) {
  ASSERT_TRUE(Ready());
  LoadModel();
  CQZTaskTop* task = AddTask();
  ASSERT_NE(task, nullptr);
  CQZHypothesis* made = nullptr;
  ASSERT_TRUE(MakeWorkerHypothesis(*task, made));
  // The succedent's one literal is Sex(f), which has a single coefficient.
  const int32_t literalID = made->GetCedent(kSuccedent).Literals().GetLiteral(0)->GetLiteralRecord()->GetID();
  // Points that coefficient at a category outside Sex. The row itself stays readable; what fails
  // is the link between the literal and its category.
  Execute("UPDATE tiCoefficient SET CategoryID = 1 WHERE LiteralIID = " + std::to_string(literalID));
  StartProcess();
  test::ErrorLogWatch log;
  // The options are set here instead of through LoadModel, because LoadModel asserts that the load
  // succeeds and this one has to fail.
  LoadOptions::Current().MainData = LoadOptions::Current().FTResult = LoadOptions::Current().TaskDescription =
      LoadOptions::Current().SourceData = LoadOptions::Current().Interpretation = true;
  EXPECT_FALSE(Root().LoadData());
  // The line has to name the literal by the ID read before the restart.
  EXPECT_NE(log.NewText().find("of the literal (ID= " + std::to_string(literalID) + ") names no category"),
            std::string::npos)
      << log.NewText();
}

ZELKOR_ON_BOTH_DRIVERS(HypothesisTest);

// Partial cedents and literals made in memory over the task's settings:
// no row of them is stored.
class CedentListTest : public HypothesisTest {
protected:
  struct LiteralShape {
    int setting; // 0 Age1, 1 Age5, 2 Sex
    // Places in the attribute's category list, counted from 0. The list may be empty.
    std::vector<int> categories;
    bool negated = false;
  };
  struct PartShape {
    int cedentType; // 2 or 3: whose partial cedent it stands for
    std::vector<LiteralShape> literals;
  };

  void SetUp() override {
    HypothesisTest::SetUp();
    // Without a ready metabase nothing is prepared; each test then stops at its own ASSERT on
    // Ready.
    if (!Ready())
      return;
    // Has to run before LoadModel, so that the model is loaded with the new count. The cards of
    // the random test have the same 64 rows.
    Execute("UPDATE tmMatrix SET RecordCount = 64");
    LoadModel();
    m_task = AddTask();
    // A failed ASSERT in SetUp keeps the test body from running, so the tests use m_task without a
    // check.
    ASSERT_NE(m_task, nullptr);
  }
  CQZFTLiteralSettings* Setting(int index) {
    // The order has to match the numbers in LiteralShape; an index outside 0 to 2 is not caught.
    CQZFTLiteralSettings* settings[] = {m_ageSetting, m_age5Setting, m_sexSetting};
    return settings[index];
  }
  CQZFTCedentSettings* CedentSettings(int cedentType) {
    // 2 selects the antecedent and 3 the succedent. Parts of the same type share this one settings
    // object, so a change of its operator reaches all of them.
    return static_cast<CQZFTCedentSettings*>(m_task->GetCedentSettingsArray(cedentType).GetAt(0));
  }
  // A new list of the given parts; the rows and literals live as long as
  // the fixture.
  CSortQZFTCedentPartOrderArray& Build(const std::vector<PartShape>& parts) {
    // Each list sits in its own allocation, so a reference returned earlier stays valid when
    // m_lists grows. The comparison test needs two lists at once.
    m_lists.push_back(std::make_unique<Owning<CSortQZFTCedentPartOrderArray>>());
    Owning<CSortQZFTCedentPartOrderArray>& list = *m_lists.back();
    for (const PartShape& shape : parts) {
      CQZFTCedentSettings* settings = CedentSettings(shape.cedentType);
      // The ID is the number of rows made so far plus one and runs on across lists, so no two rows
      // of a fixture share an ID.
      m_rows.push_back(std::make_unique<CDBFTCedent>(static_cast<int32_t>(m_rows.size() + 1), nullptr,
                                                      settings->GetCedentRecord(), nullptr));
      auto part = std::make_unique<CQZFTCedentPart>(m_rows.back().get(), nullptr, settings);
      for (const LiteralShape& literalShape : shape.literals) {
        CQZFTLiteralSettings* literalSettings = Setting(literalShape.setting);
        auto literal = std::make_unique<CQZFTLiteral>(&m_owner, literalSettings, 0);
        // Numbered across all lists of the fixture for the same reason; the part's literal list
        // depends on distinct IDs.
        literal->GetLiteralRecord()->SetID(static_cast<int32_t>(m_owner.Literals().GetSize() + 1));
        literal->GetLiteralRecord()->SetNegation(literalShape.negated);
        for (const int index : literalShape.categories)
          literal->InsertCategory(literalSettings->GetAttribute()->Categories().GetCategory(index));
        (void)part->Literals().InsertElement(literal.get()); // distinct IDs: always listed
        // m_owner takes over the literal while the part merely lists it. This comes last because
        // the lines above still reach the literal through the local pointer.
        EXPECT_GE(m_owner.Literals().Add(literal), 0);
      }
      EXPECT_GE(list.Add(part), 0);
    }
    return list;
  }
  static std::string Highlights(const CSortQZFTCedentPartOrderArray& list) {
    // The styles 1 and 2 are marks to recognise attribute and category texts by. Plain text has
    // style 0 and is written without a mark, so Age1(young) becomes [Age1/1][(][young/2][)].
    CSExtListBoxHiliteArray parts;
    parts.m_attributeStyle = 1;
    parts.m_categoryStyle = 2;
    list.GetHighlightParts(parts, 7);
    std::string text;
    for (const EXTLISTBOXHILITESTRUCT& part : parts) {
      // Each piece has to carry the column number passed in.
      EXPECT_EQ(part.column, 7);
      text += "[" + part.text + (part.style == 0 ? "" : "/" + std::to_string(part.style)) + "]";
    }
    return text;
  }

  CQZTaskTop* m_task = nullptr;
  CQZFTCedent m_owner;
  std::vector<std::unique_ptr<CDBFTCedent>> m_rows;
  // Members are destroyed in reverse order, so the lists with their parts go first, before the
  // rows and literals those parts point to. A new member that the parts refer to belongs above
  // this one.
  std::vector<std::unique_ptr<Owning<CSortQZFTCedentPartOrderArray>>> m_lists;
};

TEST_P(CedentListTest, ListsWriteTheirTextsJsonAndHighlightParts) {
  ASSERT_TRUE(Ready());
  struct Case {
    const char* name;
    std::vector<PartShape> parts;
    bool disjunction;    // of the antecedent's partial cedent
    bool linkedSequence; // its sequence and linked flags
    bool ageShowsName;
    bool hideCoefficient; // of Age1's literal setting
    const char* text;
    const char* json; // null: not checked
    const char* highlights;
  };
  // The shapes are a setting and its category places: Age1 with young, Age5 with high, Sex with f.
  const LiteralShape young{0, {0}};
  const LiteralShape high{1, {1}};
  const LiteralShape female{2, {1}};
  // A list without parts reads "(empty)", but a part without literals gives an empty text. A
  // disjunction gets brackets when another part follows and none when it stands alone. Hiding the
  // coefficient drops the brackets and categories, and with the name hidden too just the negation
  // sign is left.
  const Case cases[] = {
      {"no partial cedent", {}, false, false, true, false, "(empty)", "[]", "[(empty)]"},
      {"no literals", {{2, {}}}, false, false, true, false, "", "[{\"BoolOpType\":\"Conjunction\",\"Literals\":[]}]",
       ""},
      {"bracketed disjunction", {{2, {young, high}}, {3, {female}}}, true, false, true, false,
       "[Age1(young) | Age5(high)] & Sex(f)", nullptr,
       "[[][Age1/1][(][young/2][)][ | ][Age5/1][(][high/2][)][]][ & ][Sex/1][(][f/2][)]"},
      {"disjunction alone", {{2, {young, high}}}, true, false, true, false, "Age1(young) | Age5(high)", nullptr,
       "[Age1/1][(][young/2][)][ | ][Age5/1][(][high/2][)]"},
      {"negated without name", {{2, {{0, {0}, true}}}}, false, false, false, false, "\xC2\xAC(young)",
       "[{\"BoolOpType\":\"Conjunction\",\"Literals\":[{\"Attribute\":\"Age1\",\"Negation\":1,\"Categories\":["
       "{\"Category\":\"young\"}]}]}]",
       "[\xC2\xAC][(][young/2][)]"},
      {"negated, coefficient hidden", {{2, {{0, {0}, true}}}}, false, false, false, true, "\xC2\xAC", nullptr,
       "[\xC2\xAC]"},
      {"linked sequence", {{2, {young, high}}}, false, true, true, false, "Age1(young) & Age5(high)", nullptr,
       "[Age1/1][ & ][...][ & ][5/1][(][high/2][)]"},
  };
  CDBFTCedentSettings* antecedent = CedentSettings(2)->GetCedentRecord();
  CDBAttribute* age = Attribute(1)->GetAttributeRecord();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings are shared by all cases, so every one of them is written each time, false
    // included; otherwise a case would inherit the flags of the one before.
    antecedent->SetBoolOpType(FindDBBoolOpType(c.disjunction ? 2 : 1));
    // The flags change the highlight pieces but not the text: GetText still gives "Age1(young) &
    // Age5(high)", while the pieces show "..." between the two and shorten the second name to 5.
    antecedent->SetFlags(c.linkedSequence, c.linkedSequence);
    age->SetShowName(c.ageShowsName);
    m_ageSetting->GetLiteralRecord()->SetHideCoefficient(c.hideCoefficient);
    const CSortQZFTCedentPartOrderArray& list = Build(c.parts);
    EXPECT_EQ(list.GetText(), c.text);
    if (c.json != nullptr) {
      EXPECT_EQ(list.GetJson(), c.json);
    }
    EXPECT_EQ(Highlights(list), c.highlights);
  }
}

TEST_P(CedentListTest, ListsCompareForEqualityAndExtension) {
  ASSERT_TRUE(Ready());
  const LiteralShape young{0, {0}};
  const LiteralShape youngOrMid{0, {0, 1}};
  const LiteralShape high{1, {1}};
  const LiteralShape female{2, {1}};
  struct Case {
    const char* name;
    std::vector<PartShape> mine;
    std::vector<PartShape> other;
    bool disjunction; // of the antecedent's partial cedents
    bool equal, byLiterals, byCategories;
  };
  // A longer conjunction extends a shorter one by literals; the same extra literal in a
  // disjunction does not. By categories the narrower side is the extension: Age1(young) extends
  // Age1(young, mid), not the reverse. The equal case lists its parts and literals in a different
  // order on each side.
  const Case cases[] = {
      {"equal", {{2, {young, high}}, {3, {female}}}, {{3, {female}}, {2, {high, young}}}, false, true, false, false},
      {"one literal more", {{2, {young, high}}}, {{2, {young}}}, false, false, true, false},
      {"one literal less", {{2, {young}}}, {{2, {young, high}}}, false, false, false, false},
      {"disjunction with one literal more", {{2, {young, high}}}, {{2, {young}}}, true, false, false, false},
      {"fewer categories", {{2, {young}}}, {{2, {youngOrMid}}}, false, false, false, true},
      {"more categories", {{2, {youngOrMid}}}, {{2, {young}}}, false, false, false, false},
      {"disjunction covered", {{2, {young}}}, {{2, {youngOrMid, high}}}, true, false, false, true},
      {"empty lists", {}, {}, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both lists take their operator from these settings, so it is the same on the two sides.
    CedentSettings(2)->GetCedentRecord()->SetBoolOpType(FindDBBoolOpType(c.disjunction ? 2 : 1));
    const CSortQZFTCedentPartOrderArray& mine = Build(c.mine);
    const CSortQZFTCedentPartOrderArray& other = Build(c.other);
    EXPECT_EQ(mine.IsEqual(other), c.equal);
    EXPECT_EQ(mine.IsExtensionByLiterals(other), c.byLiterals);
    EXPECT_EQ(mine.IsExtensionByCategories(other), c.byCategories);
  }
}

// Random category cards: every card and row test agrees with a row-by-row
// reference over the categories' own cards.
TEST_P(CedentListTest, CardsAndRowTestsMatchTheCategoriesRowByRow) {
  ASSERT_TRUE(Ready());
  // Equals the RecordCount set in SetUp.
  constexpr int32_t kRows = 64;
  // The seed is fixed and the standard defines this generator's sequence, so every run sees the
  // same cards and shapes.
  std::mt19937 random(4242);
  CardPools& pools = *Context().Cards();
  for (int32_t attribute = 1; attribute <= 3; ++attribute) {
    for (CDBWrap* element : Attribute(attribute)->Categories()) {
      auto card = CKartaVlastnosti::Create(pools, CKartaVlastnosti::kKindBit, kRows, false);
      for (int32_t row = 0; row < kRows; ++row)
        if (random() % 3 == 0)
          (void)card->Set(row);
      static_cast<CQZCategory*>(element)->SetKarta(pools, std::move(card));
    }
    Attribute(attribute)->SetCardsReady(true);
  }
  auto literalHolds = [](const CQZFTLiteral& literal, int32_t row) {
    bool held = false;
    for (const CDBWrap* category : literal.GetCategories())
      held = held || static_cast<const CQZCategory*>(category)->IsRowSet(row);
    // Without categories a literal holds no row, or every row when negated. Manual cedents differ
    // here: there such a literal holds every row either way.
    return held != literal.GetNegation();
  };
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::vector<PartShape> parts;
    for (const int cedentType : {2, 3}) {
      PartShape part{cedentType, {}};
      for (const int setting : {0, 1, 2}) {
        // Each setting is left out about half the time, so a part may end up without literals;
        // that case is handled below.
        if (random() % 2 == 0)
          continue;
        LiteralShape literal{setting, {}, random() % 2 == 0};
        // Age1 offers three categories and the other two attributes two each, so the indexes stay
        // within their lists.
        const int count = setting == 0 ? 3 : 2;
        for (int index = 0; index < count; ++index)
          if (random() % 2 == 0)
            literal.categories.push_back(index);
        part.literals.push_back(literal);
      }
      parts.push_back(part);
    }
    const bool disjunction = random() % 2 == 0;
    // Changes the operator of the antecedent's part alone; the succedent's part keeps what its
    // settings have. The expected value therefore asks each part for its own operator.
    CedentSettings(2)->GetCedentRecord()->SetBoolOpType(FindDBBoolOpType(disjunction ? 2 : 1));
    const CSortQZFTCedentPartOrderArray& list = Build(parts);
    std::unique_ptr<CKartaVlastnosti> listCard;
    ASSERT_TRUE(list.GetKarta(listCard));
    ASSERT_NE(listCard, nullptr);
    for (int32_t i = 0; i < list.GetSize(); ++i) {
      const CQZFTCedentPart& part = *list.GetPart(i);
      std::unique_ptr<CKartaVlastnosti> partCard = part.GetKarta();
      ASSERT_NE(partCard, nullptr);
      for (int32_t row = 0; row < kRows; ++row) {
        // The neutral start again: true for AND, false for OR.
        bool expected = !part.IsDisjunction();
        for (int32_t j = 0; j < part.Literals().GetSize(); ++j) {
          const CQZFTLiteral& literal = *part.Literals().GetLiteral(j);
          const bool held = literalHolds(literal, row);
          std::unique_ptr<CKartaVlastnosti> literalCard = literal.GetKarta();
          ASSERT_NE(literalCard, nullptr);
          EXPECT_EQ(literalCard->IsSet(row), held);
          EXPECT_EQ(literal.ContainsRow(row), held);
          // Cards made for a caller go back to the pools they came from, here once per literal and
          // row.
          CKartaVlastnosti::Release(pools, std::move(literalCard));
          expected = part.IsDisjunction() ? (expected || held) : (expected && held);
        }
        // A partial cedent without literals holds no row (its card is empty).
        EXPECT_EQ(partCard->IsSet(row), expected && !part.Literals().IsEmpty());
        EXPECT_EQ(part.ContainsRow(row), expected && !part.Literals().IsEmpty());
      }
      CKartaVlastnosti::Release(pools, std::move(partCard));
    }
    for (int32_t row = 0; row < kRows; ++row)
      EXPECT_EQ(listCard->IsSet(row), list.ContainsRow(row));
    CKartaVlastnosti::Release(pools, std::move(listCard));
  }
  // An empty list holds every row but makes no card.
  EXPECT_TRUE(Build({}).ContainsRow(0));
  std::unique_ptr<CKartaVlastnosti> none;
  // A true answer does not promise a card: for an empty list the pointer stays null, and a caller
  // has to check it before use.
  EXPECT_TRUE(Build({}).GetKarta(none));
  EXPECT_EQ(none, nullptr);
}

// The tests of HypothesisTest are not run again for this derived fixture; a suite consists of the
// tests that name it.
ZELKOR_ON_BOTH_DRIVERS(CedentListTest);



} // namespace
} // namespace zelkor
