// What the error log "_AppLog.dat" of the current folder gained since the
// watch was made; tests that run at the same time may add lines of their
// own, so look for texts particular to the test.
#pragma once

#include <cstdint>
#include <string>

namespace zelkor::test {

class ErrorLogWatch {
public:
  ErrorLogWatch();
  std::string NewText() const;

private:
  uintmax_t m_start = 0;
};

} // namespace zelkor::test
