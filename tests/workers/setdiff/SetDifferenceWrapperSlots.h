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
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/tasks/CDBTask.h"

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
    EXPECT_EQ(m_added->GetCedentBags().size(), static_cast<size_t>(m_core->GetCedentBags().GetSize()));
    EXPECT_FALSE(m_added->GetCedentBags().empty());
    for (const int32_t type : {2, 3, 4, 5, 6})
      EXPECT_EQ(m_added->GetCedentSettingsArray(type).size(),
                static_cast<size_t>(m_core->GetCedentSettingsArray(type).GetSize()))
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

  Core* m_core = nullptr;
  std::unique_ptr<Wrapper> m_added;
};

} // namespace zelkor::test
