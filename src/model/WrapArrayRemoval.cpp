/*
 * Shows a cancellable wait dialog while a list is emptied; the constructor decides once whether it
 * appears, and a hidden one never reports a cancel.
 */
#include "model/WrapArrayRemoval.h"

#include "core/dialogs/CWaitDlg.h"
#include "core/process/LoadOptions.h"

namespace zelkor {

class RemovalProgress::Dialog {
public:
  explicit Dialog(HeadlessDialogHooks hooks) : wait(kWaitDlgTemplate, 0, std::move(hooks)) {}
  CWaitDlg wait;
  bool shown = false;
};

RemovalProgress::RemovalProgress(bool show, const std::string& caption, int32_t count, HeadlessDialogHooks hooks)
    : m_dialog(std::make_unique<Dialog>(std::move(hooks))) {
  CWaitDlg& wait = m_dialog->wait;
  m_dialog->shown = show && !LoadOptions::Current().NoProgress && wait.CreateModeless(nullptr);
  if (m_dialog->shown) {
    wait.AllowCancel(true);
    wait.SetMessageText(caption);
    wait.SetRange(0, count);
  }
}

// Defined here because the unique_ptr needs the complete Dialog type to destroy it.
RemovalProgress::~RemovalProgress() = default;

bool RemovalProgress::CancelledOrStep() {
  if (!m_dialog->shown)
    return false;
  // Cancel is asked before stepping, so a cancelled removal is not counted as done.
  if (m_dialog->wait.CheckCancel())
    return true;
  m_dialog->wait.StepIt();
  return false;
}

} // namespace zelkor
