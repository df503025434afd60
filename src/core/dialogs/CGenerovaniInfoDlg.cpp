/*
 * Keeps a tree of nested progress levels and mirrors the current one in bars, texts and a history
 * list. PushLevel appends a level that remembers its parent's index, PopLevel returns to that
 * parent, and in between the step calls move the current level while StepTotal moves the whole
 * run. Two conditions from the progress object steer it: a closed thread gate stops nearly
 * everything, while switched-off progress still lets levels open and close. Long operations are
 * expected to poll CheckInterrupt, which also keeps the spinner and step text moving.
 */
#include "core/dialogs/CGenerovaniInfoDlg.h"

#include <iterator>
#include <string>
#include <string_view>

#include "core/dialogs/GenerationProgress.h"

namespace zelkor {
namespace {

constexpr uint32_t kInterruptTestMs = 50;
constexpr uint32_t kCounterMs = 500;
constexpr uint32_t kIndexMs = 400;
constexpr uint32_t kTimedStepTextMs = 400;
constexpr uint32_t kSpinnerMs = 500;
constexpr uint32_t kInterruptQuestion = 30227;

// The fifth sign is an en dash.
constexpr std::string_view kSpinnerSigns[] = {"-", "\\", "|", "/", "\u2013", "\\", "|", "/"};

// Truncated percentage; a level without steps stays at 0.
int32_t PercentOf(int32_t position, int32_t steps) {
  // The product is taken in 64 bits because a position above 21,474,836 times 100 would overflow
  // int32_t. Position 2 of 3 gives 66; a position beyond the steps gives more than 100, as nothing
  // is clamped here.
  if (steps <= 0)
    return 0;
  return static_cast<int32_t>(int64_t{position} * 100 / steps);
}

} // namespace

// The base is built before m_progress is bound, so the hooks must come from the parameter, not the
// member.
CGenerovaniInfoDlg::CGenerovaniInfoDlg(GenerationProgress& progress)
    : CInfoDlg(kGenerationDlgTemplate, 0, progress.GetDialogHooks()), m_progress(progress) {}

bool CGenerovaniInfoDlg::IsProgressOff() const { return m_progress.IsProgressOff(); }

bool CGenerovaniInfoDlg::IsUpdateSkipped() const { return IsProgressOff() || !m_progress.IsThreadGateOpen(); }

// The stamp moves only when the call is due, so refused calls do not postpone the next update.
// Callers passing the same stamp compete for one slot: with 500 ms, an update at tick 1000 makes
// one at 1300 fail and one at 1500 pass.
bool CGenerovaniInfoDlg::StampIfDue(uint32_t& stamp, uint32_t interval) const {
  if (m_progress.GetTicksSince(stamp) < interval)
    return false;
  stamp = m_progress.GetTickCount();
  return true;
}

SGenerovaniLevel* CGenerovaniInfoDlg::GetCurrentLevel() {
  if (m_currentLevel < 0 || m_currentLevel >= static_cast<int32_t>(m_levels.size()))
    return nullptr;
  return &m_levels[m_currentLevel];
}

bool CGenerovaniInfoDlg::OnInitDialog() {
  CInfoDlg::OnInitDialog();
  m_history.Attach(*this);
  // Read only here, so SetGridMode has to be called before the dialog is initialised to have an
  // effect on the control.
  if (!m_gridMode && !IsUpdateSkipped())
    EnableControl(kGridOfflineControl, false);
  return true;
}

void CGenerovaniInfoDlg::OnGridOffline() {
  if (m_progress.IsThreadGateOpen())
    m_gridOfflineRequested = true;
}

// Level and history get the new position before messages are pumped, and the bar is computed
// afterwards from the members, so it shows whatever they hold by then. The level pointer is not
// used past the pump, since it points into m_levels.
void CGenerovaniInfoDlg::MoveStep(int32_t position) {
  m_levelPosition = position;
  if (SGenerovaniLevel* level = GetCurrentLevel()) {
    level->position = position;
    m_history.UpdateLevelPosition(*level);
  }
  m_history.Refresh(true);
  PumpWaitingMessages();
  SetBarPos(kStepBarControl, PercentOf(m_levelPosition, m_levelSteps));
}

void CGenerovaniInfoDlg::StepIt() {
  if (!IsUpdateSkipped())
    MoveStep(m_levelPosition + 1);
}

void CGenerovaniInfoDlg::SetStepPos(int32_t position) {
  if (!IsUpdateSkipped())
    MoveStep(position);
}

void CGenerovaniInfoDlg::StepTotal() {
  if (IsUpdateSkipped())
    return;
  ++m_totalPosition;
  PumpWaitingMessages();
  SetBarPos(kTotalBarControl, PercentOf(m_totalPosition, m_totalSteps));
  if (!m_levels.empty()) {
    ++m_levels.front().position;
    m_history.UpdateFirstLevelPosition(m_levels.front());
    // With the first level current, its bar has to follow too: a position going from 3 to 4
    // reaches MoveStep(4) through UpdateCurrentStep. With a deeper level current, only the stored
    // position and the history change.
    if (m_currentLevel == 0) {
      ++m_levelPosition;
      UpdateCurrentStep();
    }
  }
  m_history.Repaint();
}

void CGenerovaniInfoDlg::SetTotalSteps(int32_t steps) {
  if (IsUpdateSkipped())
    return;
  m_totalSteps = steps;
  m_totalPosition = 0;
}

void CGenerovaniInfoDlg::SetLevelSteps(int32_t steps) {
  if (!IsUpdateSkipped())
    m_levelSteps = steps;
}

void CGenerovaniInfoDlg::SetInfoText1(std::string_view text) {
  if (IsUpdateSkipped())
    return;
  m_infoText1 = text;
  SetControlText(kInfoLine1Control, text);
}

void CGenerovaniInfoDlg::SetInfoText2(std::string_view text) {
  if (IsUpdateSkipped())
    return;
  m_infoText2 = text;
  SetControlText(kInfoLine2Control, text);
}

void CGenerovaniInfoDlg::SetStepText(std::string_view text) {
  if (IsUpdateSkipped() || !StampIfDue(m_progress.GetStamps().lastCounterUpdate, kCounterMs))
    return;
  // PushLevel only raises this flag, so many levels opened within one interval cost a single
  // repaint.
  if (m_listNeedsRepaint) {
    m_history.Repaint();
    m_listNeedsRepaint = false;
  }
  SetControlText(kStepTextControl, text);
}

void CGenerovaniInfoDlg::UpdateCounterLines(uint64_t verifications, uint32_t hypotheses, uint32_t decisionRules) {
  if (IsUpdateSkipped() || !StampIfDue(m_progress.GetStamps().lastCounterUpdate, kCounterMs))
    return;
  SetInfoText1("Total verifications:  " + std::to_string(verifications));
  SetInfoText2("Hypotheses / Decision-rules:  " + std::to_string(hypotheses) + " / " + std::to_string(decisionRules));
}

void CGenerovaniInfoDlg::AddVerifications(GenerationProgress& progress, uint64_t n) {
  CGenerovaniInfoDlg* dialog = progress.GetSharedDlg();
  // Only the gate is tested, so counting goes on while progress is off.
  if (dialog != nullptr && progress.IsThreadGateOpen())
    dialog->m_verifications += n;
}

uint32_t CGenerovaniInfoDlg::GetLevelStartTick() const {
  if (!m_progress.IsThreadGateOpen() || m_currentLevel < 0 || m_currentLevel >= static_cast<int32_t>(m_levels.size()))
    return 0;
  return m_levels[m_currentLevel].start;
}

void CGenerovaniInfoDlg::UpdateCounters(std::string_view levelText, uint64_t verifications,
                                        std::string_view hypotheses) {
  if (IsUpdateSkipped())
    return;
  // Stored before the rate limit, so a text whose display is refused here can still be shown later
  // by UpdateTimedStepText.
  if (SGenerovaniLevel* level = GetCurrentLevel())
    level->text = levelText;
  if (!StampIfDue(m_progress.GetStamps().lastCounterUpdate, kCounterMs))
    return;
  if (m_listNeedsRepaint) {
    m_history.Repaint();
    m_listNeedsRepaint = false;
  }
  SetControlText(kStepTextControl, levelText);
  SetInfoText1("Number of verifications:  " + std::to_string(verifications));
  SetInfoText2("Number of hypotheses:  " + std::string(hypotheses));
}

uint32_t CGenerovaniInfoDlg::GetStepElapsed() const {
  // Measures from tick 0, the same start GetLevelStartTick reports with the gate closed.
  if (!m_progress.IsThreadGateOpen())
    return m_progress.GetTicksSince(0);
  if (m_currentLevel < 0 || m_currentLevel >= static_cast<int32_t>(m_levels.size()))
    return 0;
  return m_progress.GetTicksSince(m_levels[m_currentLevel].start);
}

void CGenerovaniInfoDlg::UpdateCurrentStep() {
  SGenerovaniLevel* level = GetCurrentLevel();
  if (level == nullptr)
    return;
  // Steps must be loaded before the position, because MoveStep divides by m_levelSteps. Returning
  // from a child with 4 steps to a parent at 2 of 10, the reverse order would draw 50 instead of
  // 20.
  SetLevelSteps(level->steps);
  SetStepPos(level->position);
  if (StampIfDue(m_progress.GetStamps().lastIndexUpdate, kIndexMs))
    SetDlgItemNumber(*this, kIndexControl, m_levelsOpened);
  UpdateTimedStepText();
}

void CGenerovaniInfoDlg::UpdateTimedStepText() {
  if (!StampIfDue(m_progress.GetStamps().lastTimedStepText, kTimedStepTextMs))
    return;
  const SGenerovaniLevel* level = GetCurrentLevel();
  SetControlText(kStepTextControl, level != nullptr ? std::string_view(level->text) : std::string_view("-"));
}

void CGenerovaniInfoDlg::UpdateSpinner() {
  if (!StampIfDue(m_progress.GetStamps().lastSpinnerUpdate, kSpinnerMs))
    return;
  // The counter may wrap freely: 2^32 is a multiple of the eight signs, so the sequence continues
  // unbroken.
  SetControlText(kSpinnerControl, kSpinnerSigns[m_spinner % std::size(kSpinnerSigns)]);
  ++m_spinner;
}

bool CGenerovaniInfoDlg::ConfirmInterrupt() {
  // A request from a signal was confirmed by whoever sent it.
  if (TakeCancelConfirmed())
    return true;
  std::string question;
  // A question text that cannot be loaded counts as a no, so the operation goes on.
  return LoadDialogString(kInterruptQuestion, question) && m_progress.AskYesNo(question);
}

bool CGenerovaniInfoDlg::CheckInterrupt() {
  if (!IsWindow())
    return false;
  if (!m_progress.IsThreadGateOpen())
    return m_interruptRequested;
  uint32_t& lastTest = m_progress.GetStamps().lastInterruptTest;
  // Messages are still handled while progress is off, but no cancel is looked for and the answer
  // is false even if a request was made earlier.
  if (IsProgressOff()) {
    if (StampIfDue(lastTest, kInterruptTestMs))
      PumpWaitingMessages();
    return false;
  }
  UpdateTimedStepText();
  UpdateSpinner();
  m_history.Refresh(true);
  if (m_interruptRequested)
    return true;
  // The order matters: the time limit comes first, and the user is asked only after a cancel was
  // found. A no leaves the flag clear, so a later cancel can ask again.
  if (StampIfDue(lastTest, kInterruptTestMs) && CheckCancel() && ConfirmInterrupt())
    m_interruptRequested = true;
  return m_interruptRequested;
}

void CGenerovaniInfoDlg::PushLevel(const SGenerovaniLevel& level) {
  if (!m_progress.IsThreadGateOpen())
    return;
  int32_t parent = -1;
  SGenerovaniLevel* current = GetCurrentLevel();
  // While progress is off the new level gets no parent, and the current one's saved values stay as
  // they were.
  if (current != nullptr && !IsProgressOff()) {
    current->position = m_levelPosition;
    current->infoText1 = m_infoText1;
    current->infoText2 = m_infoText2;
    parent = m_currentLevel;
  }
  // Appending may move the array, so the pointer in current is invalid from here on.
  m_levels.push_back(level);
  m_currentLevel = static_cast<int32_t>(m_levels.size()) - 1;
  SGenerovaniLevel& added = m_levels.back();
  // Set directly because UpdateCurrentStep leaves the position alone while progress is off.
  m_levelPosition = added.position;
  added.serial = ++m_levelsOpened;
  added.parent = parent;
  added.prefix = GetIndent(m_levels, m_currentLevel, ". ");
  m_history.AddLevel(added);
  UpdateCurrentStep();
  if (m_levels.size() == 1) {
    // Assigned directly as well, since SetTotalSteps does nothing while progress is off; otherwise
    // that call also restarts the total position at 0.
    m_totalSteps = m_levels.front().steps;
    SetTotalSteps(m_totalSteps);
    m_levels.front().steps = m_totalSteps;
  }
  m_listNeedsRepaint = true;
  if (!IsProgressOff())
    PumpWaitingMessages();
}

void CGenerovaniInfoDlg::PopLevel(bool remove) {
  if (!m_progress.IsThreadGateOpen())
    return;
  SGenerovaniLevel* closing = GetCurrentLevel();
  if (closing == nullptr)
    return;
  // Copied first, because the resize below destroys the level that closing points to. With index 2
  // current among four levels, removal leaves 0 and 1; a parent's index is always lower than its
  // child's, so it remains valid.
  int32_t serial = closing->serial;
  int32_t parent = closing->parent;
  // Levels after the current one are the ones it enclosed, all closed by
  // now: a removed level takes them along.
  if (remove)
    m_levels.resize(static_cast<size_t>(m_currentLevel));
  else
    closing->done = true;
  m_history.CloseLevel(serial, remove);
  // Without a parent the index falls back to 0, which GetCurrentLevel turns into null once the
  // array is empty.
  m_currentLevel = parent >= 0 ? parent : 0;
  if (parent >= 0) {
    m_levelPosition = m_levels[parent].position;
    UpdateCurrentStep();
  }
  if (!IsProgressOff())
    PumpWaitingMessages();
}

} // namespace zelkor
