// The shared generation progress dialog: nested progress levels of long
// operations with a bar for the whole run and one for the current level,
// elapsed times, counters, a spinner and the history of every level. Every
// update is rate-limited by the tick stamps of GenerationProgress; the
// interrupt test turns a confirmed Cancel into a request that stays set for
// the dialog's lifetime.
//
// Each operation returns at once while progress is off or the thread gate is
// closed, unless it says otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/dialogs/CGenerovaniInfoStepListBox.h"
#include "core/dialogs/CInfoDlg.h"
#include "core/dialogs/SGenerovaniLevel.h"

namespace zelkor {

class GenerationProgress;

class CGenerovaniInfoDlg : public CInfoDlg {
public:
  static constexpr int32_t kTotalTimeControl = 1000;
  static constexpr int32_t kTotalBarControl = 1001;
  static constexpr int32_t kStepBarControl = 1002;
  static constexpr int32_t kInfoLine1Control = 1004;
  static constexpr int32_t kInfoLine2Control = 1005;
  static constexpr int32_t kStepTextControl = 1006;
  static constexpr int32_t kIndexControl = 1007;
  static constexpr int32_t kStepTimeControl = 1008;
  static constexpr int32_t kSpinnerControl = 1014;
  static constexpr int32_t kGridOfflineControl = 1021;

  explicit CGenerovaniInfoDlg(GenerationProgress& progress);

  void StepIt();
  void SetStepPos(int32_t position);
  void StepTotal();
  void SetTotalSteps(int32_t steps);
  void SetLevelSteps(int32_t steps);
  void SetInfoText1(std::string_view text);
  void SetInfoText2(std::string_view text);
  // At most every 500 ms, sharing the stamp with the counter lines.
  void SetStepText(std::string_view text);
  void UpdateCounterLines(uint64_t verifications, uint32_t hypotheses, uint32_t decisionRules);
  // Adds to the verification counter of the shared dialog, when there is one.
  static void AddVerifications(GenerationProgress& progress, uint64_t n);
  uint64_t GetVerifications() const { return m_verifications; }
  // The tick at which the current level started; 0 with the thread gate
  // closed or without a level.
  uint32_t GetLevelStartTick() const;
  // The current level's text, and at most every 500 ms the step text and
  // the two counter lines; nothing while progress is off.
  void UpdateCounters(std::string_view levelText, uint64_t verifications, std::string_view hypotheses);
  // Milliseconds since the current level started; 0 without a level. Also
  // while progress is off, as run times are added up from it.
  uint32_t GetStepElapsed() const;
  // True once an interrupt was requested. With the thread gate closed it
  // still reports a request made earlier.
  [[nodiscard]] bool CheckInterrupt();

  // Opens a level (its serial, parent and prefix are set here) and makes it
  // current; with the thread gate open only.
  void PushLevel(const SGenerovaniLevel& level);
  // Closes the current level: removes it (with the levels it enclosed) or
  // marks it done; its parent becomes current.
  void PopLevel(bool remove);
  void OnGridOffline();

  void SetGridMode(bool gridMode) { m_gridMode = gridMode; }
  bool IsGridOfflineRequested() const { return m_gridOfflineRequested; }
  bool IsInterruptRequested() const { return m_interruptRequested; }
  int32_t GetCurrentLevelIndex() const { return m_currentLevel; }
  void SetCurrentLevelIndex(int32_t index) { m_currentLevel = index; }
  const CGenerovaniLevelArray& GetLevels() const { return m_levels; }
  const CGenerovaniInfoStepListBox& GetHistory() const { return m_history; }
  int32_t GetTotalSteps() const { return m_totalSteps; }
  int32_t GetTotalPosition() const { return m_totalPosition; }
  int32_t GetLevelPosition() const { return m_levelPosition; }
  GenerationProgress& GetProgress() const { return m_progress; }

protected:
  bool OnInitDialog() override;

private:
  bool IsProgressOff() const;
  bool IsUpdateSkipped() const;
  // True, and the stamp moved to now, when interval ms passed since it.
  bool StampIfDue(uint32_t& stamp, uint32_t interval) const;
  SGenerovaniLevel* GetCurrentLevel();
  void MoveStep(int32_t position);
  void UpdateCurrentStep();
  void UpdateTimedStepText();
  void UpdateSpinner();
  bool ConfirmInterrupt();

  GenerationProgress& m_progress;
  CGenerovaniInfoStepListBox m_history;
  CGenerovaniLevelArray m_levels;
  int32_t m_currentLevel = 0;
  int32_t m_levelsOpened = 0;
  std::string m_infoText1;
  std::string m_infoText2;
  uint32_t m_spinner = 0;
  uint64_t m_verifications = 0;
  bool m_gridMode = false;
  bool m_gridOfflineRequested = false;
  bool m_interruptRequested = false;
  int32_t m_totalSteps = 1;
  int32_t m_totalPosition = 0;
  int32_t m_levelSteps = 0;
  int32_t m_levelPosition = 0;
  bool m_listNeedsRepaint = false;
};

} // namespace zelkor
