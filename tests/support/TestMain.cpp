// The main of every test binary: GoogleTest's, with the guard of the
// process-wide switches. The metabase's table catalog is installed first, as
// the program frame does at start-up, so that every object database a test
// makes builds its tables from it. SQLite's heap stays out of the
// sanitizer's allocator (see SQLiteHeap.cpp).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "schema/MetabaseTables.h"
#include "support/ProcessSwitchesGuard.h"
#include "support/SQLiteHeap.h"

int main(int argc, char** argv) {
  zelkor::test::KeepSQLiteHeapOutOfTheSanitizer();
  testing::InitGoogleMock(&argc, argv);
  if (!zelkor::InstallTableCatalog(zelkor::MetabaseCatalog()))
    return 1;
  testing::UnitTest::GetInstance()->listeners().Append(new zelkor::test::ProcessSwitchesGuard);
  return RUN_ALL_TESTS();
}
