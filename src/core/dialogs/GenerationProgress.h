// The process-wide state of the shared generation progress dialog: the dialog
// itself while it has users, the progress-off switch, the tick source and the
// stamps of the rate limits. The program frame owns one; tests make their own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/dialogs/CBaseDialog.h"

namespace zelkor {

class CGenerovaniInfoDlg;

struct HoursMinutesSeconds {
  uint32_t hours;
  uint32_t minutes;
  uint32_t seconds;
};

// Hours are not bounded: 25 hours stay 25.
HoursMinutesSeconds SplitMillisecondsHMS(uint32_t milliseconds);
// "<h>h <m>m <s>s".
std::string FormatElapsedHMS(uint32_t milliseconds);

// Tick stamps of the rate limits, 0 at start.
struct GenerationProgressStamps {
  uint32_t lastInterruptTest = 0;
  uint32_t lastCounterUpdate = 0; // shared by the counters and the step text
  uint32_t lastIndexUpdate = 0;
  uint32_t lastTimedStepText = 0;
  uint32_t lastSpinnerUpdate = 0;
  uint32_t lastHistoryFlush = 0;
};

struct GenerationProgressHooks {
  // Milliseconds on a 32-bit counter that wraps; empty: the monotonic clock.
  std::function<uint32_t()> tickCount;
  // Whether the caller may update progress; empty: always.
  std::function<bool()> threadGateOpen;
  // Answers a Yes/No question; empty: No, the answer that changes nothing.
  std::function<bool(std::string_view)> askYesNo;
  HeadlessDialogHooks dialog;
};

class GenerationProgress {
public:
  explicit GenerationProgress(GenerationProgressHooks hooks = {});
  ~GenerationProgress();
  GenerationProgress(const GenerationProgress&) = delete;
  GenerationProgress& operator=(const GenerationProgress&) = delete;

  // New hooks for what comes next (tests give the process's own progress
  // their clock and their Cancel); a dialog already made keeps its hooks.
  void SetHooks(GenerationProgressHooks hooks) { m_hooks = std::move(hooks); }
  // Copied from "NoProgress": the dialog then has no window and prints nothing.
  void SetProgressOff(bool off) { m_progressOff = off; }
  bool IsProgressOff() const { return m_progressOff; }

  // The shared dialog, made (with its window unless progress is off) for the
  // first user; every call counts one more user.
  CGenerovaniInfoDlg& GetSharedInfoDlg(bool gridMode);
  // One user less; the last one destroys the dialog.
  void ReleaseSharedInfoDlg();
  // Null while no operation shows progress.
  CGenerovaniInfoDlg* GetSharedDlg() const { return m_dialog.get(); }
  int32_t GetUserCount() const { return m_userCount; }
  // The shared dialog's interrupt test; false without a dialog.
  [[nodiscard]] bool CheckGenerationInterrupt();

  uint32_t GetTickCount() const;
  // Milliseconds since the stamp, right across the counter's wrap.
  uint32_t GetTicksSince(uint32_t stamp) const { return GetTickCount() - stamp; }
  bool IsThreadGateOpen() const;
  bool AskYesNo(std::string_view question) const;
  GenerationProgressStamps& GetStamps() { return m_stamps; }
  const HeadlessDialogHooks& GetDialogHooks() const { return m_hooks.dialog; }

private:
  GenerationProgressHooks m_hooks;
  bool m_progressOff = false;
  std::unique_ptr<CGenerovaniInfoDlg> m_dialog;
  int32_t m_userCount = 0;
  GenerationProgressStamps m_stamps;
};

} // namespace zelkor
