// The progress of one long operation of the object model: a level of the
// shared generation progress dialog when one is open, else a wait dialog with
// Cancel when the caller asks for one (its own threshold passed); both are
// asked for Cancel between steps. Nothing is shown under "NoProgress".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/dialogs/CBaseDialog.h"
#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/dialogs/CWaitDlg.h"

namespace zelkor {

class GenerationProgress;

// The label step of the wait dialog of a column read, in percent.
inline constexpr int32_t kColumnReadRedrawPercent = 10;

// How the wait dialog is shown when no progress dialog is open.
struct WaitDialogChoice {
  // The caller's threshold was passed: the wait dialog is shown.
  bool show = false;
  // The percent the label must move before it is redrawn; 0: the dialog's own.
  int32_t redrawPercent = 0;
  // The dialog's hooks; null: those of the process's progress.
  const HeadlessDialogHooks* hooks = nullptr;
};

class LevelOrWaitProgress {
public:
  LevelOrWaitProgress(const std::string& text, int32_t steps, WaitDialogChoice wait);
  LevelOrWaitProgress(const LevelOrWaitProgress&) = delete;
  LevelOrWaitProgress& operator=(const LevelOrWaitProgress&) = delete;

  // True once the operator asked to stop: Cancel of the wait dialog, or an
  // interrupt of the progress dialog unless `askLevel` is off.
  [[nodiscard]] bool Interrupted(bool askLevel = true);
  void Step();
  bool ShowsLevel() const { return m_level.has_value(); }
  bool ShowsWaitDialog() const { return m_waiting; }

private:
  GenerationProgress& m_progress;
  std::optional<CGenerovaniInfoDlgObal> m_level;
  CWaitDlg m_wait;
  bool m_waiting = false;
};

} // namespace zelkor
