// The main of every test binary: the metabase's table catalog is installed
// first, as the program frame does at start-up, so that every object
// database a test makes builds its tables from it.
#include <gtest/gtest.h>

#include "schema/MetabaseTables.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!zelkor::InstallTableCatalog(zelkor::MetabaseCatalog()))
    return 1;
  return RUN_ALL_TESTS();
}
