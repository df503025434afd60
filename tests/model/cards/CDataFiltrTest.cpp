/*
 * Checks the defaults of a new filter. Without a global metabase it has no testing type; once a
 * metabase is registered and its testing types are loaded, it starts on the training set, with no
 * current fold and no cards.
 */
#include "model/cards/CDataFiltr.h"

#include <gtest/gtest.h>

#include "core/process/ModuleEnvironment.h"
#include "db/CDBMetabase.h"

namespace zelkor {
namespace {

TEST(CDataFiltrTest, StartsWithTheTrainingSetOfTheMetabaseAndNoSplit) {
  {
    const CDataFiltr withoutMetabase;
    EXPECT_EQ(withoutMetabase.GetTestingType(), nullptr);
  }
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  CDBMetabase metabase;
  SetGlobalMetabase(&metabase);
  CSortDBTestingTypeArray testingTypes(&metabase);
  ASSERT_TRUE(testingTypes.Load());

  const CDataFiltr filter;
  ASSERT_NE(filter.GetTestingType(), nullptr);
  EXPECT_EQ(filter.GetTestingType()->GetKeyName(), "TrainingSet");
  EXPECT_EQ(filter.foldCount, 10);
  EXPECT_EQ(filter.splitPercentage, 34);
  EXPECT_EQ(filter.currentFold, -1);
  EXPECT_EQ(filter.cards.GetSize(), 0);
  EXPECT_EQ(filter.firstCard, nullptr);
  EXPECT_EQ(filter.secondCard, nullptr);

  // The metabase is a local of this test, so the global pointer must be cleared before it goes out
  // of scope.
  SetGlobalMetabase(nullptr);
  ModuleEnvironment::Current().DatabaseAccessEnabled = true;
}

} // namespace
} // namespace zelkor
