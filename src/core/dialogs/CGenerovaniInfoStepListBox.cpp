/*
 * Keeps the history lines of progress levels current while limiting how often they are rebuilt and
 * printed. AddLevel and CloseLevel queue operations in m_pending; Flush replays them in order onto
 * m_shown, m_printed and the list box rows, and Repaint then prints what differs. Those three must
 * keep the same length, because one line number indexes them all. Additions, closings and Refresh
 * share the stamp lastHistoryFlush, so a flush by one postpones the others. Attach has to come
 * first: without a dialog the queueing calls drop their request.
 */
#include "core/dialogs/CGenerovaniInfoStepListBox.h"

#include "core/dialogs/CGenerovaniInfoDlg.h"
#include "core/dialogs/GenerationProgress.h"

namespace zelkor {
namespace {

// Elapsed time, percentage (right-aligned) and the indented text.
constexpr ExtListBoxColumn kHistoryColumns[] = {{40, TextAlign::Left}, {22, TextAlign::Right}, {1000, TextAlign::Left}};
constexpr int32_t kHorizontalExtent = (40 + 22 + 1000) * 10;
// Additions that are flushed at once before the kFlushMs limit takes over, so the first levels of
// a run appear without delay.
constexpr int32_t kImmediateFlushes = 30;
constexpr uint32_t kFlushMs = 100;
constexpr uint32_t kRefreshMs = 500;

// Turns "0h 0m 5s\t33 %\tText" into "\t33 %\tText". The tab is kept, so the key of an existing
// line is never empty.
std::string_view WithoutElapsedColumn(std::string_view text) {
  size_t tab = text.find('\t');
  return tab == std::string_view::npos ? text : text.substr(tab);
}

} // namespace

void CGenerovaniInfoStepListBox::Attach(CGenerovaniInfoDlg& dialog) {
  m_dialog = &dialog;
  m_immediateFlushesLeft = kImmediateFlushes;
  SetColumns(kHistoryColumns);
  SetHorizontalExtent(kHorizontalExtent);
}

bool CGenerovaniInfoStepListBox::IsProgressOn() const {
  return m_dialog != nullptr && !m_dialog->GetProgress().IsProgressOff();
}

// Uses m_dialog without a null test; callers must have passed IsProgressOn first.
bool CGenerovaniInfoStepListBox::FlushIsDue() const {
  return m_immediateFlushesLeft > 0 ||
         m_dialog->GetProgress().GetTicksSince(m_dialog->GetProgress().GetStamps().lastHistoryFlush) >= kFlushMs;
}

void CGenerovaniInfoStepListBox::AddLevel(const SGenerovaniLevel& level) {
  if (!IsProgressOn())
    return;
  m_pending.push_back({Operation::Add, level});
  if (!FlushIsDue())
    return;
  Flush();
  Repaint();
  // Only additions use up this allowance. Closings flush at once while it lasts but leave it
  // unchanged.
  if (m_immediateFlushesLeft > 0)
    --m_immediateFlushesLeft;
  m_dialog->GetProgress().GetStamps().lastHistoryFlush = m_dialog->GetProgress().GetTickCount();
}

// The stamp moves only with a flush: restamping every closing would starve
// the flushes of a long run of short levels.
void CGenerovaniInfoStepListBox::CloseLevel(int32_t serial, bool remove) {
  if (!IsProgressOn())
    return;
  SGenerovaniLevel closed;
  closed.serial = serial;
  m_pending.push_back({remove ? Operation::Remove : Operation::MarkDone, closed});
  if (!FlushIsDue())
    return;
  Flush();
  Repaint();
  m_dialog->GetProgress().GetStamps().lastHistoryFlush = m_dialog->GetProgress().GetTickCount();
}

// Applies whatever is queued, even when FlushIsDue would still hold it back, and updates the two
// time fields. A throttled call gives up if any flush happened less than kRefreshMs ago, not just
// an earlier Refresh.
void CGenerovaniInfoStepListBox::Refresh(bool throttled) {
  if (!IsProgressOn())
    return;
  GenerationProgress& progress = m_dialog->GetProgress();
  if (throttled && progress.GetTicksSince(progress.GetStamps().lastHistoryFlush) < kRefreshMs)
    return;
  Flush();
  const CGenerovaniLevelArray& levels = m_dialog->GetLevels();
  int32_t current = m_dialog->GetCurrentLevelIndex();
  if (!levels.empty())
    m_dialog->SetControlText(CGenerovaniInfoDlg::kTotalTimeControl,
                             FormatElapsedHMS(progress.GetTicksSince(levels.front().start)));
  if (current >= 0 && current < static_cast<int32_t>(levels.size()))
    m_dialog->SetControlText(CGenerovaniInfoDlg::kStepTimeControl,
                             FormatElapsedHMS(progress.GetTicksSince(levels[current].start)));
  Repaint();
  progress.GetStamps().lastHistoryFlush = progress.GetTickCount();
}

// Searches from the end because the levels being closed or updated are usually the newest lines.
int32_t CGenerovaniInfoStepListBox::FindShownLine(int32_t serial) const {
  for (auto line = static_cast<int32_t>(m_shown.size()) - 1; line >= 0; --line)
    if (m_shown[line].serial == serial)
      return line;
  return -1;
}

void CGenerovaniInfoStepListBox::Flush() {
  for (const PendingOperation& pending : m_pending) {
    if (pending.operation == Operation::Add) {
      m_shown.push_back(pending.level);
      // The empty entry differs from every real key, so the next Repaint prints the new line.
      m_printed.emplace_back();
      AddString();
      continue;
    }
    int32_t line = FindShownLine(pending.level.serial);
    // The line may already be gone, for example when the removal of an enclosing level took it
    // along.
    if (line < 0)
      continue;
    if (pending.operation == Operation::MarkDone) {
      m_shown[line].done = true;
      continue;
    }
    while (GetItemCount() > line)
      DeleteString(GetItemCount() - 1);
    m_shown.resize(static_cast<size_t>(line));
    m_printed.resize(static_cast<size_t>(line));
  }
  m_pending.clear();
}

void CGenerovaniInfoStepListBox::UpdateLevelPosition(const SGenerovaniLevel& level) {
  int32_t line = FindShownLine(level.serial);
  if (line >= 0)
    m_shown[line].position = level.position;
}

// Updates the outermost level without a search; does nothing if the first line belongs to another
// serial.
void CGenerovaniInfoStepListBox::UpdateFirstLevelPosition(const SGenerovaniLevel& level) {
  if (!m_shown.empty() && m_shown.front().serial == level.serial)
    m_shown.front().position = level.position;
}

void CGenerovaniInfoStepListBox::Repaint() {
  if (m_dialog == nullptr || !m_dialog->IsWindow())
    return;
  std::string text;
  for (int32_t line = 0; line < GetItemCount(); ++line) {
    GetItemText(line, text);
    std::string_view key = WithoutElapsedColumn(text);
    // A line whose elapsed time alone has changed is not printed again, which keeps the output
    // from growing with every tick.
    if (key == m_printed[line])
      continue;
    m_printed[line] = key;
    m_dialog->PrintLine(FormatLine(line));
  }
}

void CGenerovaniInfoStepListBox::GetItemText(int32_t line, std::string& text) const {
  text.clear();
  if (line < 0 || line >= static_cast<int32_t>(m_shown.size()))
    return;
  const SGenerovaniLevel& level = m_shown[line];
  if (level.done) {
    text = "\t  Ok\t";
  } else if (level.steps <= 0) {
    text = "\t     \t";
  } else {
    uint32_t elapsed = m_dialog != nullptr ? m_dialog->GetProgress().GetTicksSince(level.start) : 0;
    // Widened to 64 bits so that the product by 100 cannot overflow. The division truncates:
    // position 2 of 3 steps gives 66 %.
    text = FormatElapsedHMS(elapsed) + "\t" + std::to_string(int64_t{level.position} * 100 / level.steps) + " %\t";
  }
  text += level.prefix;
  text += level.text;
}

} // namespace zelkor
