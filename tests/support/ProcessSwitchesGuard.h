// Puts the process-wide switches (run options, module environment, database
// switches) back to their start values after every test, whatever the test
// changed, so that no test sees another's.
// The test main installs it.
#pragma once

#include <gtest/gtest.h>

namespace zelkor::test {

// Puts the process-wide switches back to their start values.
void ResetProcessSwitches();

class ProcessSwitchesGuard : public testing::EmptyTestEventListener {
public:
  void OnTestEnd(const testing::TestInfo&) override { ResetProcessSwitches(); }
};

} // namespace zelkor::test
