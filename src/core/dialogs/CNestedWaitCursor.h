// The wait cursor of a long operation, shown once however deeply the scopes
// that ask for it nest: the outermost scope shows it and only its end takes it
// away. Headless, the cursor is the nesting count alone.
#pragma once

#include <cstdint>

namespace zelkor {

class CNestedWaitCursor {
public:
  CNestedWaitCursor();
  ~CNestedWaitCursor();
  CNestedWaitCursor(const CNestedWaitCursor&) = delete;
  CNestedWaitCursor& operator=(const CNestedWaitCursor&) = delete;

  // True while any scope holds the wait cursor.
  static bool IsShown() { return m_nesting > 0; }
  static int32_t GetNesting() { return m_nesting; }

private:
  // Process-wide, as the cursor is; main thread only, so not locked.
  static inline int16_t m_nesting = 0;
};

} // namespace zelkor
