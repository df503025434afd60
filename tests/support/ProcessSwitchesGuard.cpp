/*
 * Forwards the reset to ProcessSwitches, keeping ProcessContext.h out of the guard's header.
 */
#include "support/ProcessSwitchesGuard.h"

#include "core/process/ProcessContext.h"

namespace zelkor::test {

void ResetProcessSwitches() { ProcessSwitches::ResetOutsideContext(); }

} // namespace zelkor::test
