// The bit-string cache the pooler hands its jobs: the cards of every
// attribute the task's literals name, and of no other, built from the data
// and read back as a worker reads them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnalysedColumns.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/cards/CBitStringCache.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZAttributeColumn.h"
#include "model/description/CQZCategory.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZValue.h"
#include "model/description/CSortQZValueArray.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBAttributeGroup.h"
#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTask4ft.h"
#include "tasks/CQZTaskDK.h"
#include "tools/GridPooler.h"

namespace zelkor {
namespace {

class GridPoolerCacheTest : public test::AnalysedColumnsTest {
protected:
  // The loans, an attribute over their districts and a new task of the
  // class over them (the root owns it); false when any is missing.
  template <class Task>
  bool AddDistrictsTask() {
    LoadWithCatalog();
    m_loans = InitialisedWithKey("loans", "loanid");
    m_districts = m_loans == nullptr ? nullptr : EnumAttribute(*m_loans, "district");
    if (m_districts == nullptr)
      return false;
    auto made = std::make_unique<Task>("Districts", Root().TaskGroups().GetDefaultGroup(), m_loans);
    m_task = AddAndHandOver(std::move(made));
    if (m_task == nullptr)
      return false;
    return true;
  }
  // The task's cache written to a file of the test's folder and read back.
  void WriteAndReadBack(CBitStringCache& read) {
    const std::string path = m_dir.File("BitStringCache.bin");
    ASSERT_TRUE(WriteTaskBitStringCache(*m_task, path));
    ASSERT_TRUE(read.LoadDataBin(path));
  }

  test::TempDir m_dir;
  CQZDataTable* m_loans = nullptr;
  CQZAttributeColumn* m_districts = nullptr;
  CQZTask* m_task = nullptr;
};

TEST_P(GridPoolerCacheTest, TheTaskAttributesCardsAreWrittenOnceAndReadBackWhole) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(AddDistrictsTask<CQZTask4ft>());
  CQZTask& task = *m_task;
  CQZAttributeColumn* districts = m_districts;
  // Named by two literals, the attribute is cached once.
  ASSERT_TRUE(AddTaskLiteral(task, 2, districts));
  ASSERT_TRUE(AddTaskLiteral(task, 3, districts));
  EXPECT_EQ(TaskAttributes(task), std::vector<CQZAttribute*>{districts});

  CBitStringCache read;
  ASSERT_NO_FATAL_FAILURE(WriteAndReadBack(read));
  const int32_t id = districts->GetRecord()->GetID();
  const CBitStringCache::AttributeEntry* entry = read.FindAttribute(id);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(read.GetAttributeCount(), 1);
  EXPECT_EQ(entry->rowCount, districts->GetRecordCount());
  CQZCategoryArray categories;
  districts->GetAllCategories(categories);
  ASSERT_EQ(entry->categoryIDs.size(), static_cast<size_t>(categories.GetSize()));
  for (int32_t i = 0; i < categories.GetSize(); ++i) {
    const CQZCategory* category = categories.GetAt(i);
    SCOPED_TRACE(category->GetCategoryName());
    EXPECT_EQ(entry->categoryIDs[static_cast<size_t>(i)], category->GetRecord()->GetID());
    const CKartaVlastnosti* card = read.GetCard(category->GetRecord()->GetID());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetText(), category->GetKarta()->GetText());
  }

  // A cache that cannot be written fails the run, with its path logged.
  test::ErrorLogWatch errors;
  const std::string unwritable = m_dir.File("missing/BitStringCache.bin");
  EXPECT_FALSE(WriteTaskBitStringCache(task, unwritable));
  EXPECT_NE(errors.NewText().find(unwritable), std::string::npos) << errors.NewText();
}

// An SDKL or SDCF task's aggregate attribute names what its tables add up
// but is not mined: its cards stay out of the job's cache.
TEST_P(GridPoolerCacheTest, ADerivedTasksAggregateAttributeIsNotCached) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(AddDistrictsTask<CQZTaskDK>());
  auto* task = static_cast<CQZTaskDK*>(m_task);
  CQZAttributeColumn* paid = EnumAttribute(*m_loans, "paid");
  ASSERT_NE(paid, nullptr);
  auto literal = std::make_unique<CQZKLLiteralSettings>(task->GetRowCedents().GetCedent(0), m_districts, -1);
  ASSERT_NE(AddAndHandOver(std::move(literal)), nullptr);
  task->SetAggregateAttribute(paid);
  EXPECT_EQ(TaskAttributes(*task), std::vector<CQZAttribute*>{m_districts});

  CBitStringCache read;
  ASSERT_NO_FATAL_FAILURE(WriteAndReadBack(read));
  EXPECT_EQ(read.GetAttributeCount(), 1);
  EXPECT_NE(read.FindAttribute(m_districts->GetRecord()->GetID()), nullptr);
  EXPECT_EQ(read.FindAttribute(paid->GetRecord()->GetID()), nullptr);
}

ZELKOR_ON_BOTH_DRIVERS(GridPoolerCacheTest);

} // namespace
} // namespace zelkor
