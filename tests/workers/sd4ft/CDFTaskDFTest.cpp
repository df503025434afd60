// The SD4ft task wrapper's Add and card release over a task of its own.
#include "workers/sd4ft/CDFTaskDF.h"

#include "../setdiff/SetDifferenceWrapperSlots.h"
#include "tasks/CQZTaskDF.h"

namespace zelkor {
namespace {

class DFTaskWrapperTest : public test::SetDifferenceWrapperTest<CDFTaskDF, CQZTaskDF> {};

TEST_P(DFTaskWrapperTest, ANewTaskAddedThroughItsWrapperWrapsItsSettings) {
  ASSERT_TRUE(Ready());
  ExpectSettingsWrapped();
}

TEST_P(DFTaskWrapperTest, ReleasingTheCardsResetsConfirmedResultsFirst) {
  ASSERT_TRUE(Ready());
  ExpectReleaseResetsResults();
}

TEST_P(DFTaskWrapperTest, ACloneIsLoadedIntoTheDatabase) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(AddFirstSetLiteral());
  const std::unique_ptr<CDFDatabase> database = LoadDatabase(9);
  ASSERT_NE(database, nullptr);
  EXPECT_NE(ExpectCloneLoadedIntoTheDatabase(*database), nullptr);
}

ZELKOR_ON_BOTH_DRIVERS(DFTaskWrapperTest);

} // namespace
} // namespace zelkor
