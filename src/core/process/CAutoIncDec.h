// Raises a counter for the life of a scope: by one when the scope begins,
// lowered by one on every way out, never below 0. Nested scopes tell the
// outermost one by the counter coming back to 0.
#pragma once

namespace zelkor {

class CAutoIncDec {
public:
  explicit CAutoIncDec(int& counter) : m_counter(counter) { ++m_counter; }
  ~CAutoIncDec() {
    if (m_counter > 0)
      --m_counter;
  }
  CAutoIncDec(const CAutoIncDec&) = delete;
  CAutoIncDec& operator=(const CAutoIncDec&) = delete;

  // True for the scope that raised the counter from 0.
  bool IsOutermost() const { return m_counter == 1; }

private:
  int& m_counter;
};

} // namespace zelkor
