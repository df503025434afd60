// The subsets of one MC cedent's literals whose size lies between the
// cedent's MinLen and MaxLen, one after another in depth-first
// lexicographic order of positions (A; A B; A B C; A C; B; ...).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "workers/mc/MCCedentView.h"
#include "workers/mc/MCRunContext.h"

namespace zelkor {

class CMCCedentGenerovani;

// One literal of the current subset.
struct CMCLiteralGenerovani {
  const CMCCedentGenerovani* cedent = nullptr;
  const MCLiteralView* literal = nullptr;
  int32_t position = 0; // in the cedent's literal list
};

class CMCCedentGenerovani {
public:
  // A user break met while stepping calls onInterrupt (which marks the task
  // row interrupted).
  CMCCedentGenerovani(const MCCedentView& cedent, std::function<void()> onInterrupt);

  // The next subset; false when there is none (or on a user break).
  [[nodiscard]] bool Next(const MCInterruptCheck& interrupted);
  // Empties the subset; the next Next starts over.
  void Reset();
  // The attribute names of the subset joined by " & ", "(empty)" for none.
  std::string GetText() const;
  int32_t GetCedentTypeID() const { return m_cedent.GetCedentTypeID(); }

  const std::vector<CMCLiteralGenerovani>& GetSubset() const { return m_subset; }

private:
  void Append(int32_t position);
  // Appends the following positions up to MinLen while positions remain.
  void FillToMinLen();
  [[nodiscard]] bool Backtrack(const MCInterruptCheck& interrupted);

  const MCCedentView& m_cedent;
  std::function<void()> m_onInterrupt;
  std::vector<CMCLiteralGenerovani> m_subset; // positions ascending
  bool m_restart = true;
};

} // namespace zelkor
