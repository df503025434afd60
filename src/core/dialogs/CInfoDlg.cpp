#include "core/dialogs/CInfoDlg.h"

#include <utility>

namespace zelkor {

CInfoDlg::CInfoDlg(uint32_t templateId, uint32_t messageId, HeadlessDialogHooks hooks)
    : CBaseDialog(templateId, std::move(hooks)), m_messageId(messageId) {}

bool CInfoDlg::OnInitDialog() {
  if (m_messageId != 0)
    SetMessageTextId(m_messageId);
  // Unlike the wait dialog, the button stays visible, only disabled.
  if (!IsCancelAllowed())
    EnableControl(kCancelControl, false);
  return true;
}

} // namespace zelkor
