// Counts the calls of the global allocation function in a benchmark binary,
// so that a benchmark can show that its timed loop allocates nothing.
#pragma once

#include <cstdint>

namespace zelkor {

// Allocations made through operator new since the program started.
uint64_t AllocationCount();

} // namespace zelkor
