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

ZELKOR_ON_BOTH_DRIVERS(DFTaskWrapperTest);

} // namespace
} // namespace zelkor
