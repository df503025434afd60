/*
 * Owns the shared progress dialog by counting its users and supplies the clock and hooks that rate
 * limits depend on. Each GetSharedInfoDlg call needs one ReleaseSharedInfoDlg, and the returned
 * reference is valid until the last user releases it.
 */
#include "core/dialogs/GenerationProgress.h"

#include <chrono>
#include <utility>

#include "core/dialogs/CGenerovaniInfoDlg.h"

namespace zelkor {

HoursMinutesSeconds SplitMillisecondsHMS(uint32_t milliseconds) {
  uint32_t seconds = milliseconds / 1000;
  // 90061000 ms give 25 h, 1 m, 1 s; fractions of a second are dropped.
  return {milliseconds / 3600000, seconds % 3600 / 60, seconds % 60};
}

std::string FormatElapsedHMS(uint32_t milliseconds) {
  HoursMinutesSeconds hms = SplitMillisecondsHMS(milliseconds);
  return std::to_string(hms.hours) + "h " + std::to_string(hms.minutes) + "m " + std::to_string(hms.seconds) + "s";
}

GenerationProgress::GenerationProgress(GenerationProgressHooks hooks) : m_hooks(std::move(hooks)) {}

// Defined here because destroying the unique_ptr needs the complete dialog class, which the header
// only declares.
GenerationProgress::~GenerationProgress() = default;

CGenerovaniInfoDlg& GenerationProgress::GetSharedInfoDlg(bool gridMode) {
  // Only the first user's gridMode takes effect; later calls get the existing dialog unchanged.
  if (m_userCount == 0) {
    m_dialog = std::make_unique<CGenerovaniInfoDlg>(*this);
    m_dialog->SetGridMode(gridMode);
    m_dialog->AllowCancel(true);
    // Its template is built in; were the window ever not made (logged), the
    // run would go on without one, as under "NoProgress".
    if (!m_progressOff && !m_dialog->CreateModeless(nullptr))
      m_dialog->DestroyWindow();
  }
  ++m_userCount;
  return *m_dialog;
}

void GenerationProgress::ReleaseSharedInfoDlg() {
  // The test for a positive count makes a surplus release harmless to the count.
  if (m_userCount > 0 && --m_userCount == 0)
    m_dialog.reset();
}

bool GenerationProgress::CheckGenerationInterrupt() { return m_dialog != nullptr && m_dialog->CheckInterrupt(); }

uint32_t GenerationProgress::GetTickCount() const {
  if (m_hooks.tickCount)
    return m_hooks.tickCount();
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  // The cast keeps the low 32 bits, so the value wraps after about 49.7 days.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// The hook is tested before the call because calling an empty std::function throws.
bool GenerationProgress::IsThreadGateOpen() const { return !m_hooks.threadGateOpen || m_hooks.threadGateOpen(); }

bool GenerationProgress::AskYesNo(std::string_view question) const {
  return m_hooks.askYesNo && m_hooks.askYesNo(question);
}

} // namespace zelkor
