// The workers' wrapper model over a loaded metabase: which tasks and
// settings get wrappers and where they land, and the task wrapper's
// generation slots around the core task.
#include "model/ObjectOwnership.h"
#include "workers/common/GridTaskModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../model/ObjectModelFixture.h"
#include "core/process/LoadOptions.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/cards/CardPools.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTEquivalenceClass.h"
#include "schema/tasks/CDBTask.h"
#include "support/ErrorLogWatch.h"
#include "tasks/CQZTask4ft.h"
#include "tasks/CQZTaskDad.h"
#include "tasks/CQZTaskKL.h"

namespace zelkor {
namespace {

// The worker's own procedure class in these tests.
class TaskModelProcedure : public CMCProcedureTask {
public:
  using CMCProcedureTask::CMCProcedureTask;
};

std::unique_ptr<CMCTask> MakeTaskModelProcedure(CQZTask* core, CMCDatabase* database) {
  return std::make_unique<TaskModelProcedure>(core, database);
}

// A procedure class whose copies never load: its Clone copies the core
// task and fails while wrapping the copy's settings.
class UnloadableCopies : public CMCProcedureTask {
public:
  using CMCProcedureTask::CMCProcedureTask;
  CMCTask* Clone() override { return CloneAs<Copy, CQZTask4ft>(); }

private:
  class Copy : public CMCProcedureTask {
  public:
    using CMCProcedureTask::CMCProcedureTask;

  protected:
    bool WrapSettings() override { return false; }
  };
};

std::unique_ptr<CMCTask> MakeUnloadableCopies(CQZTask* core, CMCDatabase* database) {
  return std::make_unique<UnloadableCopies>(core, database);
}

// The wrapper over `core` in `wrappers`; null for none.
template <class List, class Core>
auto WrapperOf(const List& wrappers, const Core* core) -> decltype(wrappers.GetAt(0)) {
  for (auto* wrapper : wrappers)
    if (wrapper->GetCore() == core)
      return wrapper;
  return nullptr;
}

// The wrapper's Remove refused, with `text` alone logged.
void ExpectRemovalRefused(GridObject* wrapper, const std::string& text) {
  test::ErrorLogWatch errors;
  EXPECT_FALSE(RemoveAndDestroy(wrapper));
  EXPECT_EQ(errors.NewText(), text + "\n");
}

// Every wrapper the database reaches, and every wrapper each one points
// at, asked for its core object: a wrapper left pointing at a destroyed
// one is read after its release (ASan stops there). The names of the
// task wrappers per list, for the caller to compare.
struct ListedTasks {
  std::vector<std::string> all;
  std::vector<std::string> procedure;
  std::vector<std::string> inGroups;
};
ListedTasks WalkEveryWrapper(const CMCDatabase& database) {
  ListedTasks listed;
  const auto namesOf = [](const auto& tasks, std::vector<std::string>& names) {
    for (const CMCTask* task : tasks)
      names.push_back(task->GetCore()->GetName());
  };
  namesOf(database.GetAllTasks(), listed.all);
  namesOf(database.GetProcedureTasks(), listed.procedure);
  for (const CMCTaskGroup* group : database.GetTaskGroups()) {
    EXPECT_NE(group->GetCore(), nullptr);
    namesOf(group->Tasks(), listed.inGroups);
  }
  for (CMCTask* task : database.GetAllTasks()) {
    for (const CMCFTCedentBagSettings* bag : task->GetCedentBags())
      EXPECT_EQ(bag->GetParent(), task);
    for (const int32_t type : {2, 3, 4, 5, 6})
      for (const CMCFTCedentSettings* cedent : task->GetCedentSettingsArray(type)) {
        for (const CMCFTEquivalenceClass* equivalenceClass : cedent->GetEquivalenceClasses())
          EXPECT_NE(equivalenceClass->GetCore(), nullptr);
        for (const CMCFTLiteralSettings* literal : cedent->GetLiterals()) {
          const CMCFTEquivalenceClass* equivalenceClass = literal->GetEquivalenceClass();
          EXPECT_TRUE(equivalenceClass == nullptr || equivalenceClass->GetCore() != nullptr);
        }
      }
  }
  return listed;
}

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
  // A 4ft task over the matrix, in the default group unless another is
  // given; null when it cannot be added.
  CQZTask* AddTask(const std::string& name, CQZTaskGroup* group = nullptr) {
    auto task =
        std::make_unique<CQZTask4ft>(name, group == nullptr ? Root().TaskGroups().GetDefaultGroup() : group, Loans());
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
  ASSERT_EQ(database.GetAllTasks().GetSize(), 1);
  CMCTask* wrapper = database.GetJobTask();
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->GetCore(), task);
  EXPECT_NE(dynamic_cast<TaskModelProcedure*>(wrapper), nullptr);
  ASSERT_EQ(database.GetTaskGroups().GetSize(), 1);
  ASSERT_EQ(database.GetTaskGroups().GetAt(0)->Tasks().GetSize(), 1);
  EXPECT_EQ(database.GetTaskGroups().GetAt(0)->Tasks().GetAt(0), wrapper);

  // Each list holds the wrappers of its core list; the condition's go to
  // the default list, the action type's nowhere.
  const struct {
    CedentType type;
    int32_t cedents;
  } lists[] = {{CedentType::Antecedent, 1},
               {CedentType::Succedent, 1},
               {CedentType::Condition, 1},
               {CedentType::FirstSet, 0},
               {CedentType::SecondSet, 0}};
  for (const auto& list : lists) {
    SCOPED_TRACE(static_cast<int32_t>(list.type));
    const CMCTask::CedentList& wrapped = wrapper->GetCedentSettingsArray(static_cast<int32_t>(list.type));
    ASSERT_EQ(wrapped.GetSize(), list.cedents);
    for (int32_t i = 0; i < wrapped.GetSize(); ++i)
      EXPECT_EQ(wrapped.GetAt(i)->GetCore(), task->GetCedentSettingsArray(static_cast<int32_t>(list.type)).GetAt(i));
  }
  EXPECT_EQ(&wrapper->GetCedentSettingsArray(7), &wrapper->GetCedentSettingsArray(4));
  EXPECT_EQ(wrapper->GetCedentSettingsArray(4).GetSize(), 1) << "the action type's partial cedent is not wrapped";
  EXPECT_EQ(wrapper->GetCedentBags().GetSize(), task->GetCedentBags().GetSize());

  // The literal in the class points at the class's wrapper, the other at
  // none.
  const CMCFTCedentSettings& wrappedAntecedent = *wrapper->GetCedentSettingsArray(2).GetAt(0);
  EXPECT_EQ(CountLiteralSettings(wrapper->GetCedentSettingsArray(2)), 2);
  ASSERT_EQ(wrappedAntecedent.GetEquivalenceClasses().GetSize(), 1);
  const CMCFTEquivalenceClass* classWrapper = wrappedAntecedent.GetEquivalenceClasses().GetAt(0);
  EXPECT_EQ(classWrapper->GetCore(), ages);
  for (const CMCFTLiteralSettings* literal : wrappedAntecedent.GetLiterals())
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
  EXPECT_FALSE(wrapper.GetCedentSettingsArray(4).GetAt(0)->IsEnabled());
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
  EXPECT_FALSE(wrapper.IsRegistered()) << "a wrapper of no database";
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

// Each wrapper the database loads is registered in its list and only
// there: a task of the worker's procedure in the all-tasks, procedure and
// group lists (registered: in the procedure list), any other task in the
// all-tasks list only; the group, bag, partial cedent, class and literal
// wrappers in their parents' lists. Unregistered, each leaves its list;
// registered again, it returns to its place. A rename moves a task in the
// name-sorted lists.
TEST_P(GridTaskModelTest, WrappersRegisterInTheirListsAsTheyLoad) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(LoadModel());
  CQZTask* alpha = AddTask("Alpha");
  ASSERT_NE(alpha, nullptr);
  ASSERT_NE(AddTask("beta"), nullptr);
  ASSERT_NE(AddAndHandOver(std::make_unique<CQZTaskKL>("Other", Root().TaskGroups().GetDefaultGroup(), Loans())),
            nullptr);
  CQZFTCedentSettings* antecedent = FirstCedent(*alpha, CedentType::Antecedent);
  auto ages = std::make_unique<CQZFTEquivalenceClass>(antecedent, "Ages");
  ASSERT_NE(AddAndHandOver(std::move(ages)), nullptr);
  ASSERT_NE(AddLiteral(antecedent), nullptr);

  CMCDatabase database(k4ftSubType, &MakeTaskModelProcedure);
  ASSERT_TRUE(database.LoadData(false));
  ASSERT_EQ(database.GetAllTasks().GetSize(), 3);
  const CMCTaskGroup* group = database.GetTaskGroups().GetAt(0);
  const struct {
    const char* name;
    bool procedure;
  } tasks[] = {{"Alpha", true}, {"beta", true}, {"Other", false}};
  for (const auto& expected : tasks) {
    SCOPED_TRACE(expected.name);
    CMCTask* task = nullptr;
    for (CMCTask* listed : database.GetAllTasks())
      if (listed->GetCore()->GetName() == expected.name)
        task = listed;
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(database.GetProcedureTasks().IndexOfElement(task) != -1, expected.procedure);
    EXPECT_EQ(group->Tasks().IndexOfElement(task) != -1, expected.procedure);
    EXPECT_EQ(task->IsRegistered(), expected.procedure);
  }
  ASSERT_EQ(database.GetProcedureTasks().GetSize(), 2);
  CMCTask* job = database.GetJobTask();
  ASSERT_EQ(job->GetCore(), alpha);

  CMCTaskGroup* wrappedGroup = database.GetTaskGroups().GetAt(0);
  CMCFTCedentBagSettings* bag = job->GetCedentBags().GetAt(0);
  CMCFTCedentSettings* wrappedAntecedent = job->GetCedentSettingsArray(2).GetAt(0);
  CMCFTEquivalenceClass* wrappedClass = wrappedAntecedent->GetEquivalenceClasses().GetAt(0);
  CMCFTLiteralSettings* wrappedLiteral = wrappedAntecedent->GetLiterals().GetAt(0);
  const auto placeIn = [](const auto& list, const auto* wrapper) -> std::function<int32_t()> {
    return [&list, wrapper] { return list.IndexOfElement(wrapper); };
  };
  const struct {
    const char* kind;
    GridObject* wrapper;
    std::function<int32_t()> place;
  } wrappers[] = {
      {"task group", wrappedGroup, placeIn(database.GetTaskGroups(), wrappedGroup)},
      {"bag", bag, placeIn(job->GetCedentBags(), bag)},
      {"partial cedent", wrappedAntecedent, placeIn(job->GetCedentSettingsArray(2), wrappedAntecedent)},
      {"class", wrappedClass, placeIn(wrappedAntecedent->GetEquivalenceClasses(), wrappedClass)},
      {"literal", wrappedLiteral, placeIn(wrappedAntecedent->GetLiterals(), wrappedLiteral)},
  };
  for (const auto& row : wrappers) {
    SCOPED_TRACE(row.kind);
    const int32_t place = row.place();
    EXPECT_NE(place, -1);
    EXPECT_TRUE(row.wrapper->IsRegistered());
    row.wrapper->UnregisterFromParent();
    EXPECT_EQ(row.place(), -1);
    EXPECT_FALSE(row.wrapper->IsRegistered());
    row.wrapper->RegisterInParent();
    EXPECT_EQ(row.place(), place);
    EXPECT_TRUE(row.wrapper->IsRegistered());
  }

  // A literal removed through its wrapper leaves the core partial cedent
  // and the wrapper's list.
  ASSERT_TRUE(RemoveAndDestroy(wrappedLiteral));
  EXPECT_TRUE(wrappedAntecedent->GetLiterals().IsEmpty());
  EXPECT_EQ(antecedent->GetLiterals().GetSize(), 0);

  // A partial cedent of an action type wrapped later lands in the default
  // list.
  auto action = std::make_unique<CQZFTCedentSettings>(alpha, FindDBCedentType(7), 0, "action", 1);
  CQZFTCedentSettings* actionCore = AddAndHandOver(std::move(action));
  ASSERT_NE(actionCore, nullptr);
  const int32_t defaults = job->GetCedentSettingsArray(4).GetSize();
  ASSERT_TRUE(LoadAndHandOver(std::make_unique<CMCFTCedentSettings>(job, actionCore)));
  EXPECT_EQ(job->GetCedentSettingsArray(4).GetSize(), defaults + 1);

  // Renamed, the job's task sorts after "beta", which becomes the job.
  EXPECT_FALSE(job->Rename("Alpha"));
  ASSERT_TRUE(job->Rename("zeta"));
  EXPECT_EQ(database.GetJobTask()->GetCore()->GetName(), "beta");
  EXPECT_EQ(database.GetProcedureTasks().GetAt(1), job);
  EXPECT_EQ(group->Tasks().GetAt(1), job);
  EXPECT_EQ(database.GetAllTasks().GetAt(2), job) << "Other, beta, zeta";
}

// A task removed through its wrapper takes the wrapper out of every list
// of the database: no list, and not the job, is left with a wrapper over
// the destroyed task.
TEST_P(GridTaskModelTest, ARemovedTaskLeavesEveryListOfTheDatabase) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(LoadModel());
  ASSERT_NE(AddTask("Alpha"), nullptr);
  ASSERT_NE(AddTask("Beta"), nullptr);
  CMCDatabase database(k4ftSubType, &MakeTaskModelProcedure);
  ASSERT_TRUE(database.LoadData(false));
  CMCTask* removed = database.GetJobTask();
  ASSERT_NE(removed, nullptr);
  ASSERT_EQ(removed->GetCore()->GetName(), "Alpha");

  ASSERT_TRUE(RemoveAndDestroy(removed));
  const auto expectOnlyBeta = [removed](const auto& list, const char* name) {
    SCOPED_TRACE(name);
    int32_t count = 0;
    for (const auto& item : list) {
      EXPECT_NE(&*item, removed);
      EXPECT_EQ(item->GetCore()->GetName(), "Beta");
      ++count;
    }
    EXPECT_EQ(count, 1);
  };
  expectOnlyBeta(database.GetAllTasks(), "all tasks");
  expectOnlyBeta(database.GetProcedureTasks(), "procedure tasks");
  for (const auto& group : database.GetTaskGroups())
    expectOnlyBeta(group->Tasks(), "the group's tasks");
  ASSERT_NE(database.GetJobTask(), nullptr);
  EXPECT_EQ(database.GetJobTask()->GetCore()->GetName(), "Beta");
}

// A class that core literals are still in is not removed through its
// wrapper (the core refuses to delete it too, and they would keep pointing
// at it); one they have left is removed, and no literal wrapper keeps
// pointing at it, not even one loaded while its core literal was in it.
TEST_P(GridTaskModelTest, ARemovedClassLeavesNoLiteralWrapperPointingAtIt) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(LoadModel());
  CQZTask* task = AddTask("Alpha");
  ASSERT_NE(task, nullptr);
  CQZFTCedentSettings* antecedent = FirstCedent(*task, CedentType::Antecedent);
  CQZFTEquivalenceClass* kept = AddAndHandOver(std::make_unique<CQZFTEquivalenceClass>(antecedent, "Kept"));
  CQZFTEquivalenceClass* left = AddAndHandOver(std::make_unique<CQZFTEquivalenceClass>(antecedent, "Left"));
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(left, nullptr);
  CQZFTLiteralSettings* inKept = AddLiteral(antecedent);
  CQZFTLiteralSettings* inLeft = AddLiteral(antecedent);
  ASSERT_NE(inKept, nullptr);
  ASSERT_NE(inLeft, nullptr);
  inKept->SetEquivalenceClass(kept);
  inLeft->SetEquivalenceClass(left);
  const std::string keptName = kept->GetName();

  CMCDatabase database(k4ftSubType, &MakeTaskModelProcedure);
  ASSERT_TRUE(database.LoadData(false));
  ASSERT_NE(database.GetJobTask(), nullptr);
  const CMCFTCedentSettings& cedent = *database.GetJobTask()->GetCedentSettingsArray(2).GetAt(0);
  CMCFTEquivalenceClass* keptWrapper = WrapperOf(cedent.GetEquivalenceClasses(), kept);
  CMCFTEquivalenceClass* leftWrapper = WrapperOf(cedent.GetEquivalenceClasses(), left);
  ASSERT_NE(keptWrapper, nullptr);
  ASSERT_NE(leftWrapper, nullptr);

  ExpectRemovalRefused(keptWrapper, "'" + keptName + "' is not removed: it still holds literals");
  inLeft->SetEquivalenceClass(nullptr);
  ASSERT_TRUE(RemoveAndDestroy(leftWrapper));

  (void)WalkEveryWrapper(database);
  EXPECT_EQ(WrapperOf(cedent.GetEquivalenceClasses(), kept), keptWrapper);
  EXPECT_EQ(WrapperOf(cedent.GetEquivalenceClasses(), left), nullptr);
  EXPECT_EQ(WrapperOf(cedent.GetLiterals(), inKept)->GetEquivalenceClass(), keptWrapper);
  EXPECT_EQ(WrapperOf(cedent.GetLiterals(), inLeft)->GetEquivalenceClass(), nullptr);
}

// A group that tasks are still in is not removed through its wrapper (the
// core refuses to delete it too, and its tasks would keep it as their
// group); an empty one is. The task renamed afterwards moves in its
// group's list.
TEST_P(GridTaskModelTest, AGroupIsRemovedOnlyWithoutTasks) {
  ASSERT_TRUE(Ready());
  Execute("INSERT INTO taTaskGroup (TaskGroupID, Name) VALUES (2, 'Mine')");
  Execute("INSERT INTO taTaskGroup (TaskGroupID, Name) VALUES (3, 'Spare')");
  ASSERT_TRUE(LoadModel());
  auto* mine = static_cast<CQZTaskGroup*>(Root().TaskGroups().FindByID(2));
  auto* spare = static_cast<CQZTaskGroup*>(Root().TaskGroups().FindByID(3));
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(spare, nullptr);
  ASSERT_NE(AddTask("Alpha", mine), nullptr);

  CMCDatabase database(k4ftSubType, &MakeTaskModelProcedure);
  ASSERT_TRUE(database.LoadData(false));
  CMCTask* job = database.GetJobTask();
  ASSERT_NE(job, nullptr);
  CMCTaskGroup* mineWrapper = WrapperOf(database.GetTaskGroups(), mine);
  CMCTaskGroup* spareWrapper = WrapperOf(database.GetTaskGroups(), spare);
  ASSERT_NE(mineWrapper, nullptr);
  ASSERT_NE(spareWrapper, nullptr);

  ExpectRemovalRefused(mineWrapper, "'Mine' is not removed: it still holds tasks");
  ASSERT_TRUE(RemoveAndDestroy(spareWrapper));
  EXPECT_EQ(Root().TaskGroups().FindByID(3), nullptr);

  ASSERT_TRUE(job->Rename("Zeta"));
  const ListedTasks listed = WalkEveryWrapper(database);
  EXPECT_EQ(listed.all, std::vector<std::string>{"Zeta"});
  EXPECT_EQ(listed.procedure, std::vector<std::string>{"Zeta"});
  EXPECT_EQ(listed.inGroups, std::vector<std::string>{"Zeta"});
  EXPECT_EQ(WrapperOf(database.GetTaskGroups(), mine), mineWrapper);
  EXPECT_EQ(WrapperOf(database.GetTaskGroups(), spare), nullptr);
  ASSERT_EQ(mineWrapper->Tasks().GetSize(), 1);
  EXPECT_EQ(mineWrapper->Tasks().GetAt(0), job);
}

// A copy whose wrapper fails to load is answered null and no list keeps
// its wrapper: the database lists what it listed before the Clone.
TEST_P(GridTaskModelTest, ACopyThatFailsToLoadIsInNoList) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(LoadModel());
  ASSERT_NE(AddTask("Alpha"), nullptr);
  CMCDatabase database(k4ftSubType, &MakeUnloadableCopies);
  ASSERT_TRUE(database.LoadData(false));
  ASSERT_NE(database.GetJobTask(), nullptr);
  const ListedTasks before = WalkEveryWrapper(database);
  ASSERT_EQ(before.all, std::vector<std::string>{"Alpha"});

  EXPECT_EQ(database.GetJobTask()->Clone(), nullptr);
  const ListedTasks after = WalkEveryWrapper(database);
  EXPECT_EQ(after.all, before.all);
  EXPECT_EQ(after.procedure, before.procedure);
  EXPECT_EQ(after.inGroups, before.inGroups);
  EXPECT_EQ(Root().Tasks().GetSize(), 2) << "the core copy stays in the metabase";
}

ZELKOR_ON_BOTH_DRIVERS(GridTaskModelTest);

} // namespace
} // namespace zelkor
