/*
 * Maps a position in the caller's range to a percentage and shows it in a bar and a label. StepIt
 * and SetPos both pump waiting messages before they draw, then go through PercentOf and
 * UpdateLabel. They share m_lastShownPercent, where -1 means that no label counts as shown.
 */
#include "core/dialogs/CWaitDlg.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace zelkor {

CWaitDlg::CWaitDlg(uint32_t templateId, uint32_t messageId, HeadlessDialogHooks hooks)
    : CBaseDialog(templateId, std::move(hooks)), m_messageId(messageId) {}

bool CWaitDlg::OnInitDialog() {
  SetBarPos(kBarControl, 0);
  if (m_messageId != 0)
    SetMessageTextId(m_messageId);
  if (!IsCancelAllowed())
    ShowControl(kCancelControl, false);
  return true;
}

void CWaitDlg::SetRange(int32_t low, int32_t high) {
  m_low = low;
  m_high = high;
}

void CWaitDlg::SetStep(int32_t step, int32_t redrawThresholdPercent) {
  m_step = step;
  m_redrawThreshold = redrawThresholdPercent;
}

// 64-bit so that ranges of many millions of rows do not overflow; an empty
// range shows 0 rather than dividing by zero.
int32_t CWaitDlg::PercentOf(int32_t pos) const {
  int64_t span = int64_t{m_high} - m_low;
  if (span == 0)
    return 0;
  // For a range of 100 to 300, position 150 gives 50 * 100 / 200 = 25.
  return static_cast<int32_t>((int64_t{pos} - m_low) * 100 / span);
}

void CWaitDlg::StepIt() {
  m_pos += m_step;
  PumpWaitingMessages();
  int32_t percent = PercentOf(m_pos);
  SetBarPos(kBarControl, percent);
  UpdateLabel(percent, true);
}

int32_t CWaitDlg::SetPos(int32_t pos, int32_t minMovePercent) {
  PumpWaitingMessages();
  int32_t percent = PercentOf(pos);
  // With 40 shown and a minimum of 5, a move to 43 is skipped and m_pos keeps its old value, so a
  // later StepIt counts from there.
  if (minMovePercent >= 0 && m_lastShownPercent >= 0 && std::abs(percent - m_lastShownPercent) < minMovePercent)
    return 0;
  m_pos = pos;
  m_lastShownPercent = -1;
  int32_t previous = SetBarPos(kBarControl, percent);
  UpdateLabel(percent, false);
  return previous;
}

void CWaitDlg::UpdateLabel(int32_t percent, bool thresholdTest) {
  // Past the range the label starts over: 100 stays 100, but 130 shows 30. The bar receives the
  // percentage unwrapped.
  int32_t shown = percent == 100 ? 100 : percent % 100;
  if (shown == m_lastShownPercent)
    return;
  if (thresholdTest && std::abs(shown - m_lastShownPercent) < m_redrawThreshold)
    return;
  std::string label = std::to_string(shown) + " %";
  SetControlText(kPercentControl, label);
  m_lastShownPercent = shown;
  if (IsWindow())
    PrintLine(GetControlText(GetMessageControlId()) + " " + label);
}

} // namespace zelkor
