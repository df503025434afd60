// The bit-string cache the pooler hands its jobs: the cards of every
// attribute the task's literals name, built from the data and read back
// as a worker reads them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnalysedColumns.h"
#include "model/CQZMetabase.h"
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
#include "tools/GridPooler.h"

namespace zelkor {
namespace {

class GridPoolerCacheTest : public test::AnalysedColumnsTest {};

TEST_P(GridPoolerCacheTest, TheTaskAttributesCardsAreWrittenOnceAndReadBackWhole) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZDataTable* loans = InitialisedWithKey("loans", "loanid");
  ASSERT_NE(loans, nullptr);
  CQZAttributeColumn* districts = EnumAttribute(*loans, "district");
  ASSERT_NE(districts, nullptr);
  auto made = std::make_unique<CQZTask4ft>("Districts", Root().TaskGroups().GetDefaultGroup(), loans);
  ASSERT_TRUE(made->Add());
  CQZTask4ft* task = made.release();
  // Named by two literals, the attribute is cached once.
  ASSERT_TRUE(AddTaskLiteral(*task, 2, districts));
  ASSERT_TRUE(AddTaskLiteral(*task, 3, districts));
  EXPECT_EQ(TaskAttributes(*task), std::vector<CQZAttribute*>{districts});

  test::TempDir dir;
  const std::string path = dir.File("BitStringCache.bin");
  ASSERT_TRUE(WriteTaskBitStringCache(*task, path));
  CBitStringCache read;
  ASSERT_TRUE(read.LoadDataBin(path));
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
  const std::string unwritable = dir.File("missing/BitStringCache.bin");
  EXPECT_FALSE(WriteTaskBitStringCache(*task, unwritable));
  EXPECT_NE(errors.NewText().find(unwritable), std::string::npos) << errors.NewText();
}

ZELKOR_ON_BOTH_DRIVERS(GridPoolerCacheTest);

} // namespace
} // namespace zelkor
