// Modeless wait dialog: a message, a progress bar over a caller's range and a
// percent label redrawn only when the shown percent moves far enough.
#pragma once

#include "core/dialogs/CBaseDialog.h"

namespace zelkor {

class CWaitDlg : public CBaseDialog {
public:
  static constexpr int32_t kBarControl = 40972;
  static constexpr int32_t kPercentControl = 40973;

  // messageId 0: the template's message stays.
  CWaitDlg(uint32_t templateId, uint32_t messageId, HeadlessDialogHooks hooks = {});

  // The bar itself always runs 0..100; low and high map onto it.
  void SetRange(int32_t low, int32_t high);
  void SetStep(int32_t step, int32_t redrawThresholdPercent);
  // Advances by one step; the label moves only by the redraw threshold.
  void StepIt();
  // Moves to pos unless minMovePercent (-1: none) asks for a larger move
  // than the last shown percent; returns the previous bar position, or 0
  // when nothing changed.
  int32_t SetPos(int32_t pos, int32_t minMovePercent = -1);
  int32_t GetPos() const { return m_pos; }

protected:
  bool OnInitDialog() override;
  int32_t GetMessageControlId() const override { return 40971; }

private:
  int32_t PercentOf(int32_t pos) const;
  void UpdateLabel(int32_t percent, bool thresholdTest);

  uint32_t m_messageId;
  int32_t m_pos = 0;
  int32_t m_low = 0;
  int32_t m_high = 100;
  int32_t m_step = 1;
  int32_t m_redrawThreshold = 3;
  int32_t m_lastShownPercent = -1;
};

} // namespace zelkor
