// Hypotheses over a real metabase: a worker's hypothesis made from
// generated cedents, stored and loaded back with its partial cedents,
// literals, coefficients and groups; its removal; the deletion of a task's
// results; the factory over the procedure types.
#include "hypotheses/CQZHypothesis.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../model/ObjectModelFixture.h"
#include "core/LoadOptions.h"
#include "db/CDBMetabase.h"
#include "db/StatementFault.h"
#include "hypotheses/CQZHypothesisGroup.h"
#include "model/CQZAttribute.h"
#include "model/CQZMetabase.h"
#include "model/CQZTaskGroup.h"
#include "schema/description/CDBAttribute.h"
#include "schema/results/CDBFTLiteral.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/tasks/CDBFTQuantifierSettings.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBTask.h"
#include "support/ErrorLogWatch.h"
#include "support/FaultLoop.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTask4ft.h"

namespace zelkor {
namespace {

constexpr HypothesisPosition kAntecedent = HypothesisPosition::Antecedent;
constexpr HypothesisPosition kSuccedent = HypothesisPosition::Succedent;
constexpr HypothesisPosition kCondition = HypothesisPosition::Condition;

// Every literal of a cedent as "text|json".
std::string DescribeCedent(const CQZFTCedent& cedent) {
  std::string text;
  for (int32_t i = 0; i < cedent.Literals().GetSize(); ++i)
    text += cedent.Literals().GetLiteral(i)->GetText() + "|" + cedent.Literals().GetLiteral(i)->GetJson() + "\n";
  return text;
}

class HypothesisTest : public test::ObjectModelTest {
protected:
  void SetUp() override {
    ObjectModelTest::SetUp();
    if (!Ready())
      return;
    Execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
            "wSavedCountUsed) VALUES (1, 'Loans', 1, 0, 0, 0, 0)");
    for (const char* id : {"1", "2", "3"}) {
      const std::string name = std::string(id) == "1" ? "Age1" : std::string(id) == "2" ? "Sex" : "Age5";
      Execute(std::string("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
                          "wSavedCountUsed) VALUES (") + id + ", '" + name + "', 1, 1, 1, 0)");
      Execute(std::string("INSERT INTO tmQuantity (QuantityID, Name, ShortName, ShowName, AttributeID, ParentGroupID, "
                          "UserID, DataCharacterTypeID, ActionTypeID, ItemShift, wSavedCountUsed, wUpdateVer) "
                          "VALUES (") + id + ", '" + name + "', '" + name + "', 1, " + id + ", 1, 1, 2, 1, 0, 0, 0)");
    }
    // ID, name, attribute, Ord; all enumerations.
    const char* const categories[] = {"1, 'young', 1, 1", "2, 'mid', 1, 2", "3, 'old', 1, 3", "4, 'm', 2, 1",
                                      "5, 'f', 2, 2",     "6, 'low', 3, 1", "7, 'high', 3, 2"};
    for (const char* values : categories)
      Execute(std::string("INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord, CategorySubTypeID) VALUES (") +
              values + ", 1)");
  }

  void LoadModel() {
    LoadOptions::Current().MainData = LoadOptions::Current().FTResult = LoadOptions::Current().TaskDescription =
        LoadOptions::Current().SourceData = LoadOptions::Current().Interpretation = true;
    ASSERT_TRUE(Root().LoadData());
  }
  CQZAttribute* Attribute(int32_t id) { return static_cast<CQZAttribute*>(Root().Attributes().FindByID(id)); }
  CQZCategory* Category(int32_t attribute, int32_t index) { return Attribute(attribute)->Categories().GetCategory(index); }
  CQZTaskTop* FindTask(int32_t id) {
    for (CDBWrap* task : Root().Tasks())
      if (task->GetRecord()->GetID() == id)
        return dynamic_cast<CQZTaskTop*>(task);
    return nullptr;
  }

  // A 4ft task with a literal on Age1 and one on Age5 in the antecedent's
  // partial cedent and one on Sex in the succedent's.
  CQZTaskTop* AddTask() {
    auto task = std::make_unique<CQZTask4ft>("Churn", Root().TaskGroups().GetDefaultGroup(), nullptr);
    EXPECT_TRUE(task->Add());
    if (!task->IsRegistered())
      return nullptr;
    CQZTaskTop* added = task.release();
    m_ageSetting = AddLiteralSetting(*added, CodeID(CedentType::Antecedent), 1);
    m_age5Setting = AddLiteralSetting(*added, CodeID(CedentType::Antecedent), 3);
    m_sexSetting = AddLiteralSetting(*added, CodeID(CedentType::Succedent), 2);
    return added;
  }
  CQZFTLiteralSettings* AddLiteralSetting(CQZTaskTop& task, int32_t cedentType, int32_t attribute) {
    auto* cedent = static_cast<CQZFTCedentSettings*>(task.GetCedentSettingsArray(cedentType).GetAt(0));
    auto literal = std::make_unique<CQZFTLiteralSettings>(cedent, Attribute(attribute), -1);
    EXPECT_TRUE(literal->Add());
    return literal.release(); // registered: the partial cedent owns it
  }

  // A generated cedent as the engine hands it: literals in memory only.
  struct Generated {
    CQZFTCedent cedent;
    void Add(CQZFTLiteralSettings* settings, std::vector<CQZCategory*> categories, bool negated = false) {
      auto literal = std::make_unique<CQZFTLiteral>(&cedent, settings, 0);
      literal->GetLiteralRecord()->SetNegation(negated);
      for (CQZCategory* category : categories)
        literal->InsertCategory(category);
      cedent.AddLiteral(literal.release());
    }
  };

  // The worker's steps: generation constructor, Add, the cedents copied,
  // the row valid. False at the first that fails; the hypothesis is
  // listed by its task once added.
  bool MakeWorkerHypothesis(CQZTaskTop& task, CQZHypothesis*& made) {
    Generated antecedent;
    antecedent.Add(m_ageSetting, {Category(1, 0), Category(1, 1)});
    antecedent.Add(m_age5Setting, {Category(3, 1)}, true);
    Generated succedent;
    succedent.Add(m_sexSetting, {Category(2, 1)});
    auto hypothesis = std::make_unique<CQZHypothesis>(&task, task.GetHypotheses().GetSize() + 1);
    hypothesis->GetHypothesisRecord()->SetWeight(0.25);
    const bool added = hypothesis->Add();
    made = hypothesis->IsRegistered() ? hypothesis.release() : nullptr;
    if (!added || made == nullptr)
      return false;
    return made->GetCedent(kAntecedent).CopyFromGenerated({&antecedent.cedent}) &&
           made->GetCedent(kSuccedent).CopyFromGenerated({&succedent.cedent}) &&
           made->GetHypothesisRecord()->SetValid(true);
  }

  CQZFTLiteralSettings* m_ageSetting = nullptr;
  CQZFTLiteralSettings* m_age5Setting = nullptr;
  CQZFTLiteralSettings* m_sexSetting = nullptr;
};

TEST_P(HypothesisTest, AWorkersHypothesisLoadsBackWithItsCedentsAndGroups) {
  ASSERT_TRUE(Ready());
  LoadModel();
  CQZTaskTop* task = AddTask();
  ASSERT_NE(task, nullptr);
  const int32_t taskID = task->GetTaskRecord()->GetID();
  CQZHypothesis* made = nullptr;
  ASSERT_TRUE(MakeWorkerHypothesis(*task, made));
  const std::string antecedent = DescribeCedent(made->GetCedent(kAntecedent));
  const std::string succedent = DescribeCedent(made->GetCedent(kSuccedent));
  EXPECT_EQ(antecedent, "Age1(young, mid)|{\"Attribute\":\"Age1\",\"Negation\":0,\"Categories\":["
                        "{\"Category\":\"young\"},{\"Category\":\"mid\"}]}\n"
                        "\xC2\xAC" "Age5(high)|{\"Attribute\":\"Age5\",\"Negation\":1,\"Categories\":["
                        "{\"Category\":\"high\"}]}\n");
  EXPECT_EQ(made->GetLength(), 3);
  const int32_t hypothesisID = made->GetHypothesisRecord()->GetID();
  // A second, invalid row, and groups: one holds both, one only the
  // invalid row.
  Execute("INSERT INTO tiHypothesis (HypothesisID, TaskID, Ord, DBObjectValid) VALUES (900, " +
          std::to_string(taskID) + ", 2, 0)");
  for (const char* group : {"(1, 'Best', ", "(2, 'best', ", "(3, 'Rest', "})
    Execute(std::string("INSERT INTO tiHypothesisGroup (HypothesisGroupID, Name, TaskID) VALUES ") + group +
            std::to_string(taskID) + ")");
  const std::string memberships[] = {"(1, " + std::to_string(hypothesisID) + ", 1, ", "(2, 900, 1, ",
                                     "(3, 900, 3, ", "(4, " + std::to_string(hypothesisID) + ", 2, "};
  for (const std::string& membership : memberships)
    Execute("INSERT INTO tiHypothesisInGroup (HypothesisInGroupID, HypothesisID, HypothesisGroupID, TaskID) VALUES " +
            membership + std::to_string(taskID) + ")");

  StartProcess();
  LoadModel();
  task = FindTask(taskID);
  ASSERT_NE(task, nullptr);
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
  ASSERT_TRUE(loaded->GetTagValue(text, "ftcondition"));
  EXPECT_EQ(text, "(empty)");
  ASSERT_TRUE(loaded->GetTagValue(text, "FTSuccedent"));
  EXPECT_EQ(text, "Sex(f)");
  TagArray* array = nullptr;
  ASSERT_TRUE(loaded->GetTagArray(array, "ftantecedentliterali"));
  EXPECT_EQ(array->GetTagSize(), 2);
  ASSERT_TRUE(loaded->GetTagArray(array, "FTCedentBagI"));
  EXPECT_EQ(array->GetTagSize(), 2);
  EXPECT_FALSE(loaded->GetTagArray(array, "FTOther"));
  // Groups by name, equal names by ID; members only of loaded hypotheses.
  const CSortQZHypothesisGroupNameArray& groups = task->GetHypothesisGroups();
  ASSERT_EQ(groups.GetSize(), 3);
  const int32_t expectedIDs[] = {1, 2, 3};
  const int32_t expectedMembers[] = {1, 1, 0};
  for (int32_t i = 0; i < 3; ++i) {
    const auto* group = static_cast<const CQZHypothesisGroup*>(groups.GetAt(i));
    EXPECT_EQ(group->GetRecord()->GetID(), expectedIDs[i]);
    EXPECT_EQ(group->GetMembers().GetSize(), expectedMembers[i]);
  }
  EXPECT_TRUE(loaded->IsEqual(*loaded));
  EXPECT_FALSE(loaded->IsExtensionByLiterals(*loaded));
  EXPECT_FALSE(loaded->IsExtensionByCategories(*loaded));

  // Removal: no literal or coefficient row stays, no group keeps it.
  ASSERT_TRUE(loaded->Remove());
  std::unique_ptr<CQZHypothesis> removed(loaded);
  for (const char* table : {"tiLiteralI", "tiCoefficient"})
    EXPECT_EQ(Count(table), 0) << table;
  EXPECT_EQ(Count("tiHypothesis", "HypothesisID = " + std::to_string(hypothesisID)), 0);
  for (const CDBWrap* group : groups)
    EXPECT_TRUE(static_cast<const CQZHypothesisGroup*>(group)->GetMembers().IsEmpty());
}

TEST_P(HypothesisTest, DeletingTheResultsEmptiesEveryGroupAndStopsWhenTheGroupedDeleteFails) {
  ASSERT_TRUE(Ready());
  LoadModel();
  CQZTaskTop* task = AddTask();
  ASSERT_NE(task, nullptr);
  const int32_t taskID = task->GetTaskRecord()->GetID();
  CQZHypothesis* made = nullptr;
  ASSERT_TRUE(MakeWorkerHypothesis(*task, made));
  for (int32_t group = 1; group <= 3; ++group) {
    Execute("INSERT INTO tiHypothesisGroup (HypothesisGroupID, Name, TaskID) VALUES (" + std::to_string(group) +
            ", 'G" + std::to_string(group) + "', " + std::to_string(taskID) + ")");
    Execute("INSERT INTO tiHypothesisInGroup (HypothesisInGroupID, HypothesisID, HypothesisGroupID, TaskID) VALUES (" +
            std::to_string(group) + ", " + std::to_string(made->GetHypothesisRecord()->GetID()) + ", " +
            std::to_string(group) + ", " + std::to_string(taskID) + ")");
  }
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "grouped delete refused" : "plain");
    StartProcess();
    LoadModel();
    task = FindTask(taskID);
    ASSERT_NE(task, nullptr);
    ASSERT_EQ(task->GetHypotheses().GetSize(), 1);
    if (refused)
      Metabase().SetStatementFault("DELETE FROM tiHypothesisInGroup WHERE");
    EXPECT_EQ(task->DeleteResults(), !refused);
    const StatementFault* fault = Metabase().GetStatementFault();
    if (refused) {
      ASSERT_NE(fault, nullptr);
      EXPECT_TRUE(fault->HasFired());
      EXPECT_EQ(Count("tiHypothesis", "TaskID = " + std::to_string(taskID)), 1) << "nothing else deleted";
      Metabase().ClearStatementFault();
      continue;
    }
    for (const char* table : {"tiHypothesis", "tiLiteralI", "tiCoefficient", "tiHypothesisInGroup"})
      EXPECT_EQ(Count(table, "TaskID = " + std::to_string(taskID)), 0) << table;
    EXPECT_EQ(Count("tiHypothesisGroup"), 3) << "the group rows stay";
  }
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
  steps.arrange = [&] { made = nullptr; };
  steps.operation = [&] {
    if (MakeWorkerHypothesis(*task, made))
      return true;
    if (made != nullptr) {
      EXPECT_TRUE(made->Remove());
      std::unique_ptr<CQZHypothesis> removed(made);
    }
    return false;
  };
  steps.check = [&](bool answered, bool) {
    if (answered) {
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(Count("tiLiteralI"), 3);
      EXPECT_EQ(Count("tiCoefficient"), 4);
      ASSERT_TRUE(made->Remove());
      std::unique_ptr<CQZHypothesis> removed(made);
    }
    for (const char* table : {"tiHypothesis", "tiLiteralI", "tiCoefficient"})
      EXPECT_EQ(Count(table), 0) << table;
  };
  EXPECT_GT(test::RunFaultLoop([this]() -> CDBObjectDatabase& { return Metabase(); }, StatementKind::Insert, steps), 6);
}

// The factory: a class per procedure type, a type without one reported
// per row, a procedure without its detail row skipped silently.
TEST_P(HypothesisTest, TheFactoryReportsEveryRowOfAProcedureWithoutHypotheses) {
  ASSERT_TRUE(Ready());
  LoadModel();
  CQZTaskTop* task = AddTask();
  ASSERT_NE(task, nullptr);
  CDBHypothesis row(77, task->GetTaskRecord(), 1);
  struct Case {
    int32_t subType;
    bool made;
    bool reported;
  };
  const Case cases[] = {{1, true, false}, {3, true, false}, {2, false, true}, {4, false, true},
                        {5, false, true}, {6, false, false}, {13, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subType);
    task->GetTaskRecord()->SetTaskSubType(FindDBTaskSubType(c.subType));
    test::ErrorLogWatch log;
    std::unique_ptr<CQZHypothesis> made = CQZHypothesis::CreateForTask(&row, *task);
    EXPECT_EQ(made != nullptr, c.made);
    EXPECT_EQ(log.NewText().find("Unknown hypothesis type! (77)") != std::string::npos, c.reported) << log.NewText();
  }
  task->GetTaskRecord()->SetTaskSubType(FindDBTaskSubType(1));
}

ZELKOR_ON_BOTH_DRIVERS(HypothesisTest);

} // namespace
} // namespace zelkor
