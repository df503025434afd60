#include "core/dialogs/CGenerovaniInfoDlgObal.h"

#include "core/dialogs/CGenerovaniInfoDlg.h"
#include "core/dialogs/GenerationProgress.h"

namespace zelkor {

CGenerovaniInfoDlgObal::CGenerovaniInfoDlgObal(GenerationProgress& progress, std::optional<std::string_view> text,
                                               int32_t steps, bool removeOnClose, bool gridMode)
    : m_progress(progress), m_removeOnClose(removeOnClose), m_text(text.value_or(std::string_view())) {
  if (!progress.IsThreadGateOpen()) {
    m_dialog = progress.GetSharedDlg();
    return;
  }
  m_firstUser = progress.GetSharedDlg() == nullptr;
  m_dialog = &progress.GetSharedInfoDlg(gridMode);
  m_counted = true;
  if (!text.has_value())
    return;
  m_previousLevel = m_dialog->GetCurrentLevelIndex();
  SGenerovaniLevel level;
  level.text = m_text;
  level.steps = steps;
  level.start = progress.GetTickCount();
  m_dialog->PushLevel(level);
  m_pushed = true;
}

CGenerovaniInfoDlgObal::~CGenerovaniInfoDlgObal() {
  if (!m_counted)
    return;
  if (m_pushed) {
    m_dialog->PopLevel(m_removeOnClose);
    m_dialog->SetCurrentLevelIndex(m_previousLevel);
  }
  m_progress.ReleaseSharedInfoDlg();
  // Lets the operation that goes on see an interrupt at once. A scope that
  // was not first may still end last; the dialog is then gone already.
  if (!m_firstUser)
    (void)m_progress.CheckGenerationInterrupt(); // run for its effect: it records an interrupt
}

void CGenerovaniInfoDlgObal::StepIt() {
  if (m_dialog != nullptr)
    m_dialog->StepIt();
}

} // namespace zelkor
