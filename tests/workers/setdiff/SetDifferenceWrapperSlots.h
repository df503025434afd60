// The slots the SD4ft and SDKL task wrappers share with the clustering
// one, over a task of the Loans matrix: a new task added through its
// wrapper gets the wrappers of its settings, and releasing the cards of a
// loaded task resets its results first, when their discard is confirmed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../hypotheses/LoansMatrix.h"
#include "core/process/LoadOptions.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"

namespace zelkor::test {

template <class Wrapper, class Core>
class SetDifferenceWrapperTest : public LoansModelTest {
protected:
  void SetUp() override {
    LoansModelTest::SetUp();
    if (!Ready())
      return;
    LoadOptions& options = LoadOptions::Current();
    options.MainData = options.TaskDescription = true;
    ASSERT_TRUE(Root().LoadData());
    auto core = std::make_unique<Core>("Sets", Root().TaskGroups().GetDefaultGroup(),
                                       static_cast<CQZDataTable*>(Root().DataTables().FindByID(1)));
    m_added = std::make_unique<Wrapper>(core.get());
    ASSERT_TRUE(m_added->Add());
    m_core = HandOverIfListedIn(std::move(core), Root().Tasks());
    ASSERT_NE(m_core, nullptr);
  }
  void TearDown() override {
    m_added.reset();
    LoansModelTest::TearDown();
  }

  // Every list of settings of the added wrapper matches its core task's.
  void ExpectSettingsWrapped() {
    EXPECT_EQ(m_added->GetCedentBags().GetSize(), m_core->GetCedentBags().GetSize());
    EXPECT_FALSE(m_added->GetCedentBags().IsEmpty());
    for (const int32_t type : {2, 3, 4, 5, 6})
      EXPECT_EQ(m_added->GetCedentSettingsArray(type).GetSize(), m_core->GetCedentSettingsArray(type).GetSize())
          << "cedent type " << type;
    EXPECT_EQ(m_added->GetQuantifiers().GetSize(), m_core->GetQuantifiers().GetSize());
    EXPECT_GT(m_added->GetQuantifiers().GetSize(), 0);
  }

  // A solved task keeps its state while the discard is declined (a worker
  // has no operator to say yes); under "Quiet" releasing the cards resets
  // it to not generated, in the metabase too.
  void ExpectReleaseResetsResults() {
    Wrapper loaded(m_core);
    ASSERT_TRUE(loaded.LoadSettings());
    CDBTask& row = *m_core->GetTaskRecord();
    row.SetGenerationStatus(kTaskSolved);
    ASSERT_TRUE(row.Save());
    LoadOptions::Current().Quiet = false;
    loaded.ReleaseAttributeCards();
    EXPECT_TRUE(row.IsSolved());
    EXPECT_FALSE(loaded.ResetResults());

    LoadOptions::Current().Quiet = true;
    loaded.ReleaseAttributeCards();
    EXPECT_EQ(row.GetGenerationStatus(), kTaskNotGenerated);
    EXPECT_EQ(Counted("taTask", "TaskGenerationStatus", "TaskID = " + std::to_string(row.GetID())), kTaskNotGenerated);
    EXPECT_TRUE(loaded.IsEnabled());
  }

  // The wrappers of the metabase with the task as the worker's procedure.
  using Database = typename Wrapper::Database;
  std::unique_ptr<Database> LoadDatabase(int32_t subType) {
    auto database = std::make_unique<Database>(
        subType, [](CQZTask* core, Database* into) -> std::unique_ptr<typename Database::Task> {
          auto* own = dynamic_cast<Core*>(core);
          return own == nullptr ? nullptr : std::make_unique<Wrapper>(own, into);
        });
    return database->LoadData(false) ? std::move(database) : nullptr;
  }

  // The job's wrapper cloned: a wrapper of the same class over a copy of
  // the task, its settings wrapped as the original's (a first-set literal
  // included), and registered as a loaded procedure task is: in all three
  // lists. A wrapper of no database does not clone (nothing would hold
  // the copy). Answers the copy (null on a failed step).
  Wrapper* ExpectCloneLoadedIntoTheDatabase(Database& database) {
    EXPECT_EQ(m_added->Clone(), nullptr) << "a wrapper of no database";
    auto* original = dynamic_cast<Wrapper*>(database.GetJobTask());
    EXPECT_NE(original, nullptr);
    if (original == nullptr)
      return nullptr;
    auto* copy = dynamic_cast<Wrapper*>(original->Clone());
    EXPECT_NE(copy, nullptr);
    if (copy == nullptr)
      return nullptr;
    EXPECT_NE(copy->GetCore(), m_core);
    EXPECT_NE(database.GetAllTasks().IndexOfElement(copy), -1);
    EXPECT_NE(database.GetProcedureTasks().IndexOfElement(copy), -1);
    const auto* group = database.FindGroup(*copy->GetCore());
    EXPECT_TRUE(group != nullptr && group->Tasks().IndexOfElement(copy) != -1);
    EXPECT_TRUE(copy->IsRegistered());
    EXPECT_EQ(database.GetAllTasks().GetSize(), 2);

    EXPECT_EQ(copy->GetCedentBags().GetSize(), original->GetCedentBags().GetSize());
    for (const int32_t type : {2, 3, 4, 5, 6}) {
      SCOPED_TRACE(type);
      const auto& copied = copy->GetCedentSettingsArray(type);
      const auto& cores = copy->GetCore()->GetCedentSettingsArray(type);
      EXPECT_EQ(copied.GetSize(), original->GetCedentSettingsArray(type).GetSize());
      EXPECT_EQ(copied.GetSize(), cores.GetSize());
      EXPECT_EQ(CountLiteralSettings(copied), CountLiteralSettings(original->GetCedentSettingsArray(type)));
      for (int32_t i = 0; i < copied.GetSize(); ++i) {
        EXPECT_EQ(copied.GetAt(i)->GetCore(), cores.GetAt(i));
        EXPECT_EQ(copied.GetAt(i)->GetParent(), copy);
      }
    }
    const auto& firstSets = copy->GetCedentSettingsArray(5);
    EXPECT_TRUE(!firstSets.IsEmpty() && firstSets.GetAt(0)->GetLiterals().GetSize() == 1 &&
                firstSets.GetAt(0)->GetLiterals().GetAt(0)->GetAttribute() == Root().Attributes().FindByID(1))
        << "the first set's literal over Age1";
    EXPECT_EQ(copy->GetQuantifiers().GetSize(), original->GetQuantifiers().GetSize());
    return copy;
  }
  // A literal over Age1 in the task's first set.
  bool AddFirstSetLiteral() {
    auto* cedent = static_cast<CQZFTCedentSettings*>(m_core->GetCedentSettingsArray(5).GetAt(0));
    auto literal =
        std::make_unique<CQZFTLiteralSettings>(cedent, static_cast<CQZAttribute*>(Root().Attributes().FindByID(1)), -1);
    return AddAndHandOver(std::move(literal)) != nullptr;
  }

  Core* m_core = nullptr;
  std::unique_ptr<Wrapper> m_added;
};

} // namespace zelkor::test
