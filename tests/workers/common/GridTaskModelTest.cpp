// The workers' wrapper model over a loaded metabase: which tasks and
// settings get wrappers and where they land, and the task wrapper's
// generation slots around the core task.
#include "model/ObjectOwnership.h"
#include "workers/common/GridTaskModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../model/ObjectModelFixture.h"
#include "core/process/LoadOptions.h"
#include "model/CQZMetabase.h"
#include "model/cards/CardPools.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTask4ft.h"
#include "tasks/CQZTaskDad.h"

namespace zelkor {
namespace {

// The worker's own procedure class in these tests.
class TaskModelProcedure : public CMCTask {
public:
  using CMCTask::CMCTask;
};

std::unique_ptr<CMCTask> MakeTaskModelProcedure(CQZTask* core) { return std::make_unique<TaskModelProcedure>(core); }

class GridTaskModelTest : public test::ObjectModelTest {
protected:
  static constexpr int32_t k4ftSubType = 1;

  // A matrix "Loans" (never initialised) with an attribute "Age" whose
  // data cannot be reached, and the model loaded.
  bool LoadModel() {
    Execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
            "wSavedCountUsed) VALUES (1, 'Loans', 1, 0, 0, 0, 0)");
    Execute("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
            "wSavedCountUsed) VALUES (1, 'Age', 1, 1, 1, 0)");
    Execute("INSERT INTO tmQuantity (QuantityID, Name, AttributeID, ParentGroupID, UserID, DataCharacterTypeID, "
            "ActionTypeID, ItemShift, wSavedCountUsed, wUpdateVer) VALUES (1, 'Age', 1, 1, 1, 2, 1, 0, 0, 0)");
    LoadOptions& options = LoadOptions::Current();
    options.SourceData = options.MainData = options.TaskDescription = true;
    return Root().LoadData();
  }
  CQZDataTable* Loans() { return static_cast<CQZDataTable*>(Root().DataTables().FindByID(1)); }
  // A 4ft task over the matrix; null when it cannot be added.
  CQZTask* AddTask(const std::string& name) {
    auto task = std::make_unique<CQZTask4ft>(name, Root().TaskGroups().GetDefaultGroup(), Loans());
    return AddAndHandOver(std::move(task));
  }
  static CQZFTCedentSettings* FirstCedent(CQZTask& task, CedentType type) {
    return static_cast<CQZFTCedentSettings*>(task.GetCedentSettingsArray(static_cast<int32_t>(type)).GetAt(0));
  }
  static CQZFTLiteralSettings* AddLiteral(CQZFTCedentSettings* cedent) {
    auto literal = std::make_unique<CQZFTLiteralSettings>(cedent, nullptr, -1);
    return AddAndHandOver(std::move(literal)); // registered: the partial cedent owns it
  }
};

TEST_P(GridTaskModelTest, TasksAndSettingsGetTheirWrappersInTheirLists) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(LoadModel());
  auto dad = std::make_unique<CQZTaskDad>("A DAd task", Root().TaskGroups().GetDefaultGroup(), Loans());
  ASSERT_NE(AddAndHandOver(std::move(dad)), nullptr);
  CQZTask* task = AddTask("Churn");
  ASSERT_NE(task, nullptr);
  // Two literals in the antecedent, one of them in an equivalence class;
  // a partial cedent of an action type.
  CQZFTCedentSettings* antecedent = FirstCedent(*task, CedentType::Antecedent);
  auto made = std::make_unique<CQZFTEquivalenceClass>(antecedent, "Ages");
  CQZFTEquivalenceClass* ages = AddAndHandOver(std::move(made));
  ASSERT_NE(ages, nullptr);
  CQZFTLiteralSettings* member = AddLiteral(antecedent);
  ASSERT_NE(member, nullptr);
  member->SetEquivalenceClass(ages);
  ASSERT_TRUE(member->Save());
  ASSERT_NE(AddLiteral(antecedent), nullptr);
  auto action = std::make_unique<CQZFTCedentSettings>(task, FindDBCedentType(7), 0, "action", 1);
  ASSERT_NE(AddAndHandOver(std::move(action)), nullptr);

  CMCDatabase database(k4ftSubType, &MakeTaskModelProcedure);
  ASSERT_TRUE(database.LoadData(false));
  // The DAd task gets no wrapper; the worker's own task its procedure's.
  ASSERT_EQ(database.GetAllTasks().size(), 1u);
  CMCTask* wrapper = database.GetJobTask();
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->GetCore(), task);
  EXPECT_NE(dynamic_cast<TaskModelProcedure*>(wrapper), nullptr);
  ASSERT_EQ(database.GetTaskGroups().size(), 1u);
  EXPECT_EQ(database.GetTaskGroups()[0]->Tasks(), std::vector<CMCTask*>{wrapper});

  // Each list holds the wrappers of its core list; the condition's go to
  // the default list, the action type's nowhere.
  const struct {
    CedentType type;
    size_t cedents;
  } lists[] = {{CedentType::Antecedent, 1},
               {CedentType::Succedent, 1},
               {CedentType::Condition, 1},
               {CedentType::FirstSet, 0},
               {CedentType::SecondSet, 0}};
  for (const auto& list : lists) {
    SCOPED_TRACE(static_cast<int32_t>(list.type));
    const CMCTask::CedentList& wrapped = wrapper->GetCedentSettingsArray(static_cast<int32_t>(list.type));
    ASSERT_EQ(wrapped.size(), list.cedents);
    for (size_t i = 0; i < wrapped.size(); ++i)
      EXPECT_EQ(wrapped[i]->GetCore(),
                task->GetCedentSettingsArray(static_cast<int32_t>(list.type)).GetAt(static_cast<int32_t>(i)));
  }
  EXPECT_EQ(&wrapper->GetCedentSettingsArray(7), &wrapper->GetCedentSettingsArray(4));
  EXPECT_EQ(wrapper->GetCedentSettingsArray(4).size(), 1u) << "the action type's partial cedent is not wrapped";
  EXPECT_EQ(wrapper->GetCedentBags().size(), static_cast<size_t>(task->GetCedentBags().GetSize()));

  // The literal in the class points at the class's wrapper, the other at
  // none.
  const CMCFTCedentSettings& wrappedAntecedent = *wrapper->GetCedentSettingsArray(2)[0];
  EXPECT_EQ(CountLiteralSettings(wrapper->GetCedentSettingsArray(2)), 2);
  ASSERT_EQ(wrappedAntecedent.GetEquivalenceClasses().size(), 1u);
  const CMCFTEquivalenceClass* classWrapper = wrappedAntecedent.GetEquivalenceClasses()[0].get();
  EXPECT_EQ(classWrapper->GetCore(), ages);
  for (const auto& literal : wrappedAntecedent.GetLiterals())
    EXPECT_EQ(literal->GetEquivalenceClass(), literal->GetCore() == member ? classWrapper : nullptr);

  // A bag the task lacks is made through the core task.
  ASSERT_EQ(task->FindCedentBag(7), nullptr);
  CMCFTCedentBagSettings* bag = wrapper->GetCedentBagSettings(7);
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->GetCore(), task->FindCedentBag(7));
  EXPECT_EQ(wrapper->GetCedentBagSettings(7), bag);
}

TEST_P(GridTaskModelTest, TheGenerationSlotsWrapTheCoreTask) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(LoadModel());
  CQZTask* task = AddTask("Churn");
  ASSERT_NE(task, nullptr);
  CMCTask wrapper(task);
  ASSERT_TRUE(wrapper.LoadSettings());

  // The matrix is not ready: refused, with the reason in the validator and
  // the generation message; a silent validator lets the check pass.
  CQZValidator validator;
  EXPECT_FALSE(wrapper.CheckGenerovani(validator));
  ASSERT_FALSE(validator.Items().empty());
  EXPECT_EQ(validator.Items().back().text, "Data table 'Loans' not ready");
  EXPECT_EQ(task->GetTaskRecord()->GetGenerationMsg(), "Data table 'Loans' not ready");
  CQZValidator silent;
  silent.SetSilent(true);
  EXPECT_TRUE(wrapper.CheckGenerovani(silent));

  // Card recycling lasts from InitGenerovani to DoneGenerovani.
  const CardPools& pools = *Context().Cards();
  ASSERT_FALSE(pools.IsRecycling());
  ASSERT_TRUE(wrapper.InitGenerovani(wrapper.GetGenerationPlatformType()));
  EXPECT_TRUE(pools.IsRecycling());
  EXPECT_FALSE(wrapper.Generovani()) << "only a procedure class generates";
  wrapper.DoneGenerovani();
  EXPECT_FALSE(pools.IsRecycling());
  EXPECT_FALSE(wrapper.IsEnabled());
  EXPECT_FALSE(wrapper.GetCedentSettingsArray(4)[0]->IsEnabled());
  task->ReleaseGenerationLock();

  // A start that fails on an attribute's cards ends the recycling it began:
  // the job loop does not call DoneGenerovani then.
  auto* age = static_cast<CQZAttribute*>(Root().Attributes().FindByID(1));
  ASSERT_NE(age, nullptr);
  auto literal = std::make_unique<CQZFTLiteralSettings>(FirstCedent(*task, CedentType::Condition), age, -1);
  ASSERT_NE(AddAndHandOver(std::move(literal)), nullptr);
  CMCTask withAge(task);
  ASSERT_TRUE(withAge.LoadSettings());
  EXPECT_FALSE(withAge.InitGenerovani(withAge.GetGenerationPlatformType()));
  EXPECT_FALSE(pools.IsRecycling());
  task->ReleaseGenerationLock();
}

// The wrapper's own slots reach its core task: rename (byte for byte),
// save, delete check, and a new task added and removed through a wrapper.
TEST_P(GridTaskModelTest, TheTaskWrappersOwnSlotsReachTheCoreTask) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(LoadModel());
  CQZTask* task = AddTask("Churn");
  ASSERT_NE(task, nullptr);
  CMCTask wrapper(task);
  ASSERT_TRUE(wrapper.LoadSettings());
  EXPECT_TRUE(wrapper.IsRegistered());
  EXPECT_TRUE(wrapper.CanDelete());

  EXPECT_FALSE(wrapper.Rename("Churn")) << "its own name: nothing to do";
  EXPECT_TRUE(wrapper.Rename("churn")) << "letter case counts";
  EXPECT_TRUE(wrapper.Rename("Loss"));
  EXPECT_EQ(task->GetName(), "Loss");
  EXPECT_EQ(Root().Tasks().FindByName("Loss"), task);
  ASSERT_TRUE(wrapper.Save());
  EXPECT_EQ(Count("taTask", "Name = 'Loss'"), 1);

  auto core = std::make_unique<CQZTask4ft>("Added", Root().TaskGroups().GetDefaultGroup(), Loans());
  CMCTask added(core.get());
  ASSERT_TRUE(added.Add());
  ASSERT_NE(HandOverIfListedIn(std::move(core), Root().Tasks()), nullptr);
  EXPECT_EQ(Count("taTask", "Name = 'Added'"), 1);
  ASSERT_TRUE(added.Remove());
  EXPECT_EQ(Count("taTask", "Name = 'Added' AND DBObjectValid = " + Metabase().GetTrueLiteral()), 0)
      << "the row goes with the task's grouped deletes";
  EXPECT_EQ(Root().Tasks().FindByName("Added"), nullptr);
}

ZELKOR_ON_BOTH_DRIVERS(GridTaskModelTest);

} // namespace
} // namespace zelkor
