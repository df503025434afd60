#include "core/dialogs/CNestedWaitCursor.h"

namespace zelkor {

CNestedWaitCursor::CNestedWaitCursor() { ++m_nesting; }

// An unbalanced count (never below 1 here) still ends at 0 with the
// outermost scope, so the cursor cannot stay stuck.
CNestedWaitCursor::~CNestedWaitCursor() {
  if (m_nesting > 1)
    --m_nesting;
  else
    m_nesting = 0;
}

} // namespace zelkor
