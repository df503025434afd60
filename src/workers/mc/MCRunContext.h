// What every clustering run works on: the data vectors of one attribute set
// and the services of the generation (random draws, user break, log).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/arrays/CDoubleArray.h"
#include "core/values/CRandMother.h"
#include "hypotheses/MCAttributeSet.h"

namespace zelkor {

// Answers whether the user asked to stop (the progress dialog's Cancel);
// empty where nothing can stop the run.
using MCInterruptCheck = std::function<bool()>;

// One vector per data-matrix row, in row order; rows outside the condition
// keep an empty vector.
using CSVectorNDArray = std::vector<CDoubleArray>;

struct MCData {
  int32_t rowCount = 0; // rows of the data matrix
  const CSVectorNDArray& vectors;
  const MCAttributeSet& set;
  int32_t distanceTypeID = 0;

  int32_t GetDimension() const { return set.GetCount(); }
  const CDoubleArray& VectorOf(int32_t row) const { return vectors[static_cast<size_t>(row)]; }
};

struct MCRunContext {
  // The program's one generator, seeded by the caller.
  CRandMother& random;
  MCInterruptCheck interrupted;
  // The generation log; empty when that log is off.
  std::function<void(std::string_view)> generationLog;

  bool IsInterrupted() const { return interrupted && interrupted(); }
  void Log(std::string_view line) const {
    if (generationLog)
      generationLog(line);
  }
};

} // namespace zelkor
