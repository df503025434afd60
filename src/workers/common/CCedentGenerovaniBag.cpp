/*
 * Walks the cedents of one bag by backtracking over a stack of generators, one per partial cedent,
 * each confined to the rows its predecessor leaves. Next goes down with Descend until each partial
 * cedent is entered, runs the deepest generator through its values, then lets Ascend drop it and
 * move the one above on. m_result carries between these steps whether the generator moved last
 * gave a value. An interruption is recorded in the task row, which tells a false from Next apart
 * from the end of the bag.
 */
#include "workers/common/CCedentGenerovaniBag.h"

#include <algorithm>

#include "model/cards/CKartaFull.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZDataTable.h"
#include "schema/description/CDBDataTable.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZFTCedentBagSettings.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZTask.h"
#include "workers/common/CCedentSettingsGenerovani.h"
#include "workers/common/CLiteralGenerovani.h"
#include "workers/common/GenerationBreak.h"

namespace zelkor {

// A negative record count is raised to 0, so GetLastCard never asks for an all-rows card of
// negative length.
int32_t TaskRowCount(const CQZTask* task) {
  const CQZDataTable* matrix = task == nullptr ? nullptr : task->GetDataMatrix();
  const CDBDataTable* row = matrix == nullptr ? nullptr : matrix->GetDataTableRecord();
  return row == nullptr ? 0 : std::max(row->GetRecordCount(), 0);
}

// m_kept gets its one slot per partial cedent here and is not resized later, so the list of
// cedents must not grow while the generator lives. The marker in the task's notice sets
// m_guhaOnly, which rules out the frequency-ordered enumeration.
CCedentGenerovaniBag::CCedentGenerovaniBag(CQZFTCedentBagSettings* bag, CSortQZFTCedentSettingsOrderArray* cedents,
                                           int32_t actionState, double minFrequency,
                                           const CKartaVlastnosti* restriction, CardPools& pools)
    : m_bag(bag), m_cedents(cedents), m_minFrequency(minFrequency),
      m_guhaOnly(bag->GetTask() != nullptr &&
                 bag->GetTask()->GetTaskRecord()->GetNotice().find("GUHA-alg-only") != std::string::npos),
      m_actionState(actionState), m_kept(static_cast<size_t>(cedents->GetSize())), m_restriction(restriction),
      m_pools(pools) {}

CCedentGenerovaniBag::~CCedentGenerovaniBag() {
  // A generator goes before the settings it walks.
  while (m_generators.GetSize() > 0)
    m_generators.RemoveLast();
  for (Generator& kept : m_kept)
    kept.generator.reset();
}

void CCedentGenerovaniBag::Restart(const CKartaVlastnosti* restriction) {
  while (m_generators.GetSize() > 0)
    Leave();
  m_restriction = restriction;
  m_result = false;
  m_emptyGiven = false;
}

// The number of entered generators is also the index of the next partial cedent in m_cedents and
// m_kept: with two entered, slot 2 is used.
CCedentGenerovani* CCedentGenerovaniBag::Enter(CQZFTCedentArray& avoid, const CKartaVlastnosti* restriction) {
  Generator& kept = m_kept[static_cast<size_t>(m_generators.GetSize())];
  if (kept.generator != nullptr && kept.settings->LeavesSameLiterals(avoid)) {
    kept.generator->Restart(restriction);
  } else {
    // The old generator points at the old settings, so it is destroyed before they are replaced.
    kept.generator.reset();
    auto* cedent = static_cast<CQZFTCedentSettings*>(m_cedents->GetAt(m_generators.GetSize()));
    kept.settings = std::make_unique<CCedentSettingsGenerovani>(m_bag, cedent, avoid, m_guhaOnly, m_actionState);
    kept.generator = std::make_unique<CCedentGenerovani>(this, kept.settings.get(), restriction, m_pools);
  }
  m_settings.push_back(std::move(kept.settings));
  m_generators.Add(std::move(kept.generator));
  return m_generators.GetLast();
}

// Needs an entered generator. m_generators and m_settings shrink together, so equal indexes keep
// belonging to each other.
void CCedentGenerovaniBag::Leave() {
  Generator& kept = m_kept[static_cast<size_t>(m_generators.GetSize() - 1)];
  kept.generator = m_generators.TakeLast();
  kept.settings = std::move(m_settings.back());
  m_settings.pop_back();
}

bool CCedentGenerovaniBag::IsInterrupted() const {
  const CQZTask* task = m_bag->GetTask();
  return task != nullptr && task->GetTaskRecord()->IsGenerationInterrupted();
}

void CCedentGenerovaniBag::MarkInterrupted() {
  if (CQZTask* task = m_bag->GetTask())
    task->GetTaskRecord()->SetGenerationInterrupted(true);
}

int32_t CCedentGenerovaniBag::TotalLiterals() const {
  int32_t total = 0;
  for (int32_t i = 0; i < m_generators.GetSize(); ++i)
    total += m_generators.GetAt(i)->GetPositionCount();
  return total;
}

// With lengths 0 to 3, totals of 1 to 3 fit, while 0 fits only if acceptEmpty is set too.
bool CCedentGenerovaniBag::Fits(bool acceptEmpty) const {
  const int32_t total = TotalLiterals();
  const CDBFTCedentBagSettings* row = m_bag->GetBagRecord();
  return (acceptEmpty || total > 0) && total >= row->GetMinLen() && total <= row->GetMaxLen();
}

bool CCedentGenerovaniBag::Next(CQZFTCedentArray& list1, CQZFTCedentArray& list2, bool acceptEmpty, bool add,
                                bool remove, bool second, GenerationBreak* check) {
  if (IsInterrupted())
    return false;
  CQZFTCedentArray& chosen = second ? list2 : list1;
  if (m_cedents->GetSize() == 0) {
    // No partial cedents: the empty cedent, once, when it is accepted.
    const bool give = !m_emptyGiven && Fits(acceptEmpty);
    // Set even when the empty cedent was refused, so a later call that would accept it still gets
    // false until Restart.
    m_emptyGiven = true;
    return give;
  }
  m_result = false;
  while (!IsUserBreak(check)) {
    // After a cedent was given, Descend finds nothing left to enter and returns true with m_result
    // false. The walk then resumes at the deepest generator instead of giving the same cedent
    // again.
    const bool descended = Descend(list1, chosen, add, check);
    if (descended && m_result && Fits(acceptEmpty))
      return true;
    if (descended) {
      CCedentGenerovani* last = m_generators.GetLast();
      while (last->Next(m_minFrequency, check)) {
        last->SetVisited();
        if (Fits(acceptEmpty)) {
          m_result = true;
          return true;
        }
      }
    }
    // A generator also returns false on a user break. Without this test Ascend would take it for
    // exhausted and drop it.
    if (IsInterrupted())
      return false;
    if (!Ascend(chosen, remove, check) && IsInterrupted())
      return false;
    if (!m_result)
      return false; // the bag is exhausted
  }
  MarkInterrupted();
  return false;
}

// False leaves the failed generator entered, since Ascend is what removes it and moves on the one
// above.
bool CCedentGenerovaniBag::Descend(CQZFTCedentArray& avoid, CQZFTCedentArray& chosen, bool add,
                                   GenerationBreak* check) {
  m_result = false;
  while (m_generators.GetSize() < m_cedents->GetSize()) {
    if (IsUserBreak(check)) {
      MarkInterrupted();
      return false;
    }
    // The partial cedents below add literals, never take them away: a
    // prefix already longer than the bag allows has no cedent to give.
    if (!AdvanceWithinMaxLength(check))
      return false;
    const CKartaVlastnosti* restriction =
        m_generators.GetSize() == 0 ? m_restriction : m_generators.GetLast()->GetRestrictionForNext();
    CCedentGenerovani* entered = Enter(avoid, restriction);
    CCedentSettingsGenerovani& settings = entered->GetSettings();
    // Two usable literal settings cannot fill a minimal length of 3, so such a generator is not
    // even asked for a value.
    const bool enough = settings.GetSize() >= settings.GetCedent()->GetCedentRecord()->GetMinLen();
    // Added before the checks below, even if the generator gives nothing, because Ascend takes one
    // entry off the list for each generator it leaves.
    if (add)
      chosen.push_back(entered);
    if (!enough)
      return false;
    m_result = entered->Next(m_minFrequency, check);
    if (!m_result)
      return false;
    entered->SetVisited();
  }
  return true;
}

// With a maximal length of 3 and 2 + 2 literals entered, the last generator moves on until it
// holds at most one. Without a generator there is nothing to shorten and the answer is true.
bool CCedentGenerovaniBag::AdvanceWithinMaxLength(GenerationBreak* check) {
  CCedentGenerovani* last = m_generators.GetLast();
  const int32_t maxLen = m_bag->GetBagRecord()->GetMaxLen();
  while (last != nullptr && TotalLiterals() > maxLen) {
    if (!last->Next(m_minFrequency, check))
      return false;
    last->SetVisited();
  }
  return true;
}

// Exhausted generators are left one after another until one further up gives a new value, from
// which Descend can start again. If none does, the stack is empty and m_result is false, which
// Next reads as the end.
bool CCedentGenerovaniBag::Ascend(CQZFTCedentArray& chosen, bool remove, GenerationBreak* check) {
  m_result = false;
  while (m_generators.GetSize() > 0) {
    if (remove && !chosen.empty())
      chosen.pop_back();
    Leave();
    if (m_generators.GetSize() == 0)
      return false;
    CCedentGenerovani* last = m_generators.GetLast();
    m_result = last->Next(m_minFrequency, check);
    if (IsInterrupted())
      return false;
    if (m_result) {
      last->SetVisited();
      return true;
    }
  }
  return false;
}

// Partial cedents without literals are left out, so the texts A, none and B give "A && B".
std::string CCedentGenerovaniBag::GetText() const {
  std::string text;
  for (int32_t i = 0; i < m_generators.GetSize(); ++i) {
    const CCedentGenerovani* generator = m_generators.GetAt(i);
    if (generator->GetPositionCount() == 0)
      continue;
    if (!text.empty())
      text += " && ";
    text += generator->GetText();
  }
  return text.empty() ? "(empty)" : text;
}

std::string CCedentGenerovaniBag::GetProgressText() const {
  std::string text;
  for (int32_t i = 0; i < m_generators.GetSize(); ++i) {
    if (!text.empty())
      text += ", ";
    text += m_generators.GetAt(i)->GetProgressText();
  }
  return text.empty() ? "-" : text;
}

int32_t CCedentGenerovaniBag::GetProgressPosition() const {
  return m_generators.GetSize() == 0 ? -1 : m_generators.GetAt(0)->GetFirstLiteralIndex();
}

const CKartaVlastnosti* CCedentGenerovaniBag::GetLastCard() {
  if (CCedentGenerovani* last = m_generators.GetLast())
    return last->GetCurrentCard();
  if (m_restriction != nullptr)
    return m_restriction;
  if (m_allRows == nullptr)
    m_allRows = std::make_unique<CKartaFull>(TaskRowCount(m_bag->GetTask()));
  return m_allRows.get();
}

} // namespace zelkor
