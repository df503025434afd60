// Writing the cells of a KL, CF, SDKL or SDCF hypothesis's table as its
// frequency rows: every cell, zeros included, in row order (the set-
// difference procedures the first set's table, then the second's), each
// value rounded to a whole number, halves away from zero. Reading them
// back walks the hypothesis row's lists, which keep that order.
//
// Each function expects the hypothesis row added, and its cells row-major
// (Rows x Cols, or Cols for a histogram). False when the number of cells
// does not fit the row (logged, nothing written) or when an Add fails:
// the failed row is dropped, the rows written before it stay, and the
// caller's Add of the hypothesis reports failure.
#pragma once

#include <span>

namespace zelkor {

class CDBHypothesisCF;
class CDBHypothesisDC;
class CDBHypothesisDK;
class CDBHypothesisKL;

[[nodiscard]] bool AddKLFrequencies(CDBHypothesisKL& hypothesis, std::span<const double> cells);
[[nodiscard]] bool AddCFFrequencies(CDBHypothesisCF& hypothesis, std::span<const double> cells);
[[nodiscard]] bool AddDKFrequencies(CDBHypothesisDK& hypothesis, std::span<const double> firstSet,
                                    std::span<const double> secondSet);
[[nodiscard]] bool AddDCFrequencies(CDBHypothesisDC& hypothesis, std::span<const double> firstSet,
                                    std::span<const double> secondSet);

} // namespace zelkor
