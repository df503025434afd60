// The SDKL task wrapper's Add and card release over a task of its own.
#include "workers/sdkl/CDKTaskDK.h"

#include "../setdiff/SetDifferenceWrapperSlots.h"
#include "tasks/CQZTaskDK.h"

namespace zelkor {
namespace {

class DKTaskWrapperTest : public test::SetDifferenceWrapperTest<CDKTaskDK, CQZTaskDK> {};

// Besides the bags, partial cedents and quantifiers, the row and the
// column attribute lists.
TEST_P(DKTaskWrapperTest, ANewTaskAddedThroughItsWrapperWrapsItsSettings) {
  ASSERT_TRUE(Ready());
  ExpectSettingsWrapped();
  EXPECT_EQ(m_added->GetKLCedentArray(10).GetSize(), m_core->GetRowCedents().GetSize());
  EXPECT_EQ(m_added->GetKLCedentArray(11).GetSize(), m_core->GetColumnCedents().GetSize());
  EXPECT_EQ(m_added->GetKLCedentArray(11).GetSize(), 1);
}

TEST_P(DKTaskWrapperTest, ReleasingTheCardsResetsConfirmedResultsFirst) {
  ASSERT_TRUE(Ready());
  ExpectReleaseResetsResults();
}

// The clone's row and column attributes are wrapped too.
TEST_P(DKTaskWrapperTest, ACloneIsLoadedIntoTheDatabase) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(AddFirstSetLiteral());
  const std::unique_ptr<CDKDatabase> database = LoadDatabase(8);
  ASSERT_NE(database, nullptr);
  CDKTaskDK* copy = ExpectCloneLoadedIntoTheDatabase(*database);
  ASSERT_NE(copy, nullptr);
  const auto& copied = static_cast<const CQZTaskDK&>(*copy->GetCore());
  EXPECT_EQ(copy->GetKLCedentArray(10).GetSize(), copied.GetRowCedents().GetSize());
  ASSERT_EQ(copy->GetKLCedentArray(11).GetSize(), 1);
  EXPECT_EQ(copy->GetKLCedentArray(11).GetAt(0)->GetCore(), copied.GetColumnCedents().GetCedent(0));
}

ZELKOR_ON_BOTH_DRIVERS(DKTaskWrapperTest);

} // namespace
} // namespace zelkor
