/*
 * Picks one way to show progress in the constructor and keeps to it; Step and Interrupted test
 * only that choice, so with neither chosen they do nothing and answer false.
 */
#include "model/ColumnReadProgress.h"

#include "core/CBaseDialog.h"
#include "core/GenerationProgress.h"
#include "core/LoadOptions.h"
#include "core/ProcessContext.h"

namespace zelkor {

ColumnReadProgress::ColumnReadProgress(const std::string& text, int32_t rows, int32_t threshold)
    : m_progress(ProcessContext::Current()->Progress()), m_wait(kWaitDlgTemplate, 0, m_progress.GetDialogHooks()) {
  if (LoadOptions::Current().NoProgress)
    return;
  // An open shared dialog takes a level whatever the row count. Without one, a threshold of 1999
  // shows nothing for 1999 rows and tries the wait dialog from 2000.
  if (m_progress.GetSharedDlg() != nullptr) {
    m_level.emplace(m_progress, text, rows);
  } else if (rows > threshold && m_wait.CreateModeless(nullptr)) {
    m_waiting = true;
    m_wait.AllowCancel(true);
    m_wait.SetMessageText(text);
    m_wait.SetRange(0, rows);
    m_wait.SetStep(1, 10);
  }
}

bool ColumnReadProgress::Interrupted() {
  return (m_level && m_progress.CheckGenerationInterrupt()) || (m_waiting && m_wait.CheckCancel());
}

void ColumnReadProgress::Step() {
  if (m_level)
    m_level->StepIt();
  if (m_waiting)
    m_wait.StepIt();
}

} // namespace zelkor
