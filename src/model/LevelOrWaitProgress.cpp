/*
 * Settles in the constructor whether a level, a wait dialog or nothing shows the progress; Step
 * and Interrupted then follow that choice, and with nothing shown they do no work and never report
 * a stop.
 */
#include "model/LevelOrWaitProgress.h"

#include "core/dialogs/GenerationProgress.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"

namespace zelkor {

LevelOrWaitProgress::LevelOrWaitProgress(const std::string& text, int32_t steps, WaitDialogChoice wait)
    : m_progress(ProcessContext::Current()->Progress()),
      m_wait(kWaitDlgTemplate, 0, wait.hooks != nullptr ? *wait.hooks : m_progress.GetDialogHooks()) {
  if (LoadOptions::Current().NoProgress)
    return;
  if (m_progress.GetSharedDlg() != nullptr) {
    m_level.emplace(m_progress, text, steps);
  } else if (wait.show && m_wait.CreateModeless(nullptr)) {
    m_waiting = true;
    m_wait.AllowCancel(true);
    m_wait.SetMessageText(text);
    m_wait.SetRange(0, steps);
    if (wait.redrawPercent > 0)
      m_wait.SetStep(1, wait.redrawPercent);
  }
}

bool LevelOrWaitProgress::Interrupted(bool askLevel) {
  // With askLevel off, CheckGenerationInterrupt is not even called; a wait dialog is still asked
  // for Cancel.
  return (askLevel && m_level && m_progress.CheckGenerationInterrupt()) || (m_waiting && m_wait.CheckCancel());
}

void LevelOrWaitProgress::Step() {
  if (m_level)
    m_level->StepIt();
  if (m_waiting)
    m_wait.StepIt();
}

} // namespace zelkor
