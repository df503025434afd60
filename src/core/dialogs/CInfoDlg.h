// Modeless information dialog: a message and a Cancel button, kept on screen
// while a long operation runs.
#pragma once

#include "core/dialogs/CBaseDialog.h"

namespace zelkor {

class CInfoDlg : public CBaseDialog {
public:
  // messageId 0: the template's message stays.
  CInfoDlg(uint32_t templateId, uint32_t messageId, HeadlessDialogHooks hooks = {});

protected:
  bool OnInitDialog() override;
  int32_t GetMessageControlId() const override { return 40974; }

private:
  uint32_t m_messageId;
};

} // namespace zelkor
