// The ln k! table that the bound and Fisher quantifiers share, the one
// process-wide thing the statistics kernel keeps. The process context owns the
// table and binds it at start-up; until something is bound the kernel's own
// table serves (tests and tools run without a process context).
#pragma once

#include <cstdint>

namespace zelkor {

class CLnFaktTab;

// The table the quantifiers grow and read.
CLnFaktTab& SharedLnFaktTab();

// Binds the process context's table; nullptr returns to the kernel's own. The
// bound table must outlive every quantifier computation.
void BindSharedLnFaktTab(CLnFaktTab* table);

} // namespace zelkor
