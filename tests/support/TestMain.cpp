// The main of every test binary: GoogleTest's, with the guard of the
// process-wide switches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/ProcessSwitchesGuard.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new zelkor::test::ProcessSwitchesGuard);
  return RUN_ALL_TESTS();
}
