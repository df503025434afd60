// The progress of one read of a column's rows: a level of the generation
// progress dialog when one is open, else the wait dialog above a threshold
// of rows; both are asked for Cancel between rows. Nothing is shown under
// "NoProgress".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/CGenerovaniInfoDlgObal.h"
#include "core/CWaitDlg.h"

namespace zelkor {

class GenerationProgress;

class ColumnReadProgress {
public:
  ColumnReadProgress(const std::string& text, int32_t rows, int32_t threshold);
  // True once the operator asked to stop.
  [[nodiscard]] bool Interrupted();
  void Step();

private:
  GenerationProgress& m_progress;
  std::optional<CGenerovaniInfoDlgObal> m_level;
  CWaitDlg m_wait;
  bool m_waiting = false;
};

} // namespace zelkor
