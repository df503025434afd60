/*
 * Enumerates partial cedents: conjunctions or disjunctions of literals drawn from the cedent's
 * literal settings. Next drives one of two ways: Decide and Step walk the combinations depth
 * first, adding, advancing, moving or dropping the last position, while NextFrequent takes
 * candidates from a queue of frequent items and rebuilds the positions from each. Both keep
 * m_positions, m_prefixCards and the literal list in step, with one card per prefix, so a change
 * at the end recomputes only the last level. Restart must come before an enumeration under another
 * restriction.
 */
#include "workers/common/CCedentGenerovani.h"

#include <algorithm>
#include <cassert>

#include "core/values/Numbers.h"
#include "model/ObjectOwnership.h"
#include "model/cards/CKartaFull.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/cards/CKartaVlastnostiBit.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZFTCedentBagSettings.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZTask.h"
#include "workers/common/CCedentGenerovaniBag.h"
#include "workers/common/CCedentSettingsGenerovani.h"
#include "workers/common/CGenerovaniApribit.h"
#include "workers/common/CLiteralGenerovani.h"
#include "workers/common/GenerationBreak.h"

namespace zelkor {
namespace {

bool UsesFrequencyOrderedPlatform(int32_t platformType) {
  return platformType == 0 || platformType == 2 || platformType == 3 || platformType == 5;
}

} // namespace

CCedentGenerovani::CCedentGenerovani(CCedentGenerovaniBag* bag, CCedentSettingsGenerovani* settings,
                                     const CKartaVlastnosti* restriction, CardPools& pools)
    : m_bag(bag), m_settings(settings), m_lengths(ReadLengths(*settings)), m_restriction(restriction), m_pools(pools) {
  const CQZTask* task = GetTask();
  // Without a task the platform counts as 0, which still admits the frequency-ordered way.
  const int32_t platform = task == nullptr ? 0 : task->GetTaskRecord()->GetGenerationPlatformType();
  m_frequencyOrdered = settings->IsFrequencyOrderedEligible() && settings->GetCedent()->GetMaxLengthEffective() > 1 &&
                       UsesFrequencyOrderedPlatform(platform);
  m_positions.reserve(static_cast<size_t>(std::max(settings->GetSize(), 1)));
  m_prefixCards.reserve(static_cast<size_t>(std::max(settings->GetSize(), 1)));
  m_prefixStorage.reserve(static_cast<size_t>(std::max(settings->GetSize(), 1)));
  // One slot per literal setting is enough, because a setting serves at most one position at a
  // time.
  m_spare.resize(static_cast<size_t>(settings->GetSize()));
  Literals().Reserve(settings->GetSize());
}

// Hands the positions' literals back to m_spare for reuse and resets the flags that steer Next;
// the lengths and the choice of enumeration stay as the constructor read them.
void CCedentGenerovani::Restart(const CKartaVlastnosti* restriction) {
  RemoveAllPositions();
  m_restriction = restriction;
  // The frequency-ordered items are counted within the restriction.
  m_items.reset();
  m_queue.reset();
  m_itemsBuilt = false;
  m_basicIndex = -1;
  m_visited = false;
  m_extendable = true;
  m_found = false;
  m_end = false;
  m_done = false;
  m_noAdd = false;
  m_minFrequency = 0.0;
}

// The kept prefix cards go back to the pools, which must therefore outlive the generator.
CCedentGenerovani::~CCedentGenerovani() {
  RemoveAllPositions();
  for (auto& card : m_prefixStorage)
    CKartaVlastnosti::Release(m_pools, std::move(card));
}

int32_t CCedentGenerovani::GetCedentType() const { return m_settings->GetCedent()->GetCedentTypeID(); }

int32_t CCedentGenerovani::GetActionStateType() const { return m_settings->GetActionState(); }

CQZTask* CCedentGenerovani::GetTask() const { return m_settings->GetCedent()->GetTask(); }

CCedentGenerovani::Lengths CCedentGenerovani::ReadLengths(const CCedentSettingsGenerovani& settings) {
  const CDBFTCedentSettings* row = settings.GetCedent()->GetCedentRecord();
  const CDBBoolOpType* op = row->GetBoolOpType();
  return {row->GetMinLen(), row->GetMaxLen(), settings.GetBag()->GetBagRecord()->GetMaxLen(),
          op != nullptr && op->GetID() == CodeID(BoolOpType::Disjunction)};
}

// The first position is the leader, so this has to be asked before a new literal is appended: with
// no positions yet it answers false.
bool CCedentGenerovani::IsLinkedFollower() const {
  return !m_positions.empty() && m_settings->GetCedent()->GetCedentRecord()->GetLinkedCoefficients();
}

const CoefficientCursor* CCedentGenerovani::GetLinkLeader() const {
  return m_positions.empty() ? nullptr : m_positions.front();
}

void CCedentGenerovani::MarkInterrupted() {
  if (CQZTask* task = GetTask())
    task->GetTaskRecord()->SetGenerationInterrupted(true);
}

// Repeats single decisions until one of them sets m_found. The end of the enumeration sets m_found
// together with m_end, which leaves the loop and turns the answer to false.
bool CCedentGenerovani::Next(double minFrequency, GenerationBreak* check) {
  m_minFrequency = minFrequency;
  m_found = false;
  m_end = false;
  do {
    if (IsUserBreak(check)) {
      // The caller gets the same false as at the end of the enumeration, so the task record is
      // marked to show that the run was cut short.
      MarkInterrupted();
      return false;
    }
    if (m_frequencyOrdered)
      NextFrequent(check);
    else
      Decide();
  } while (!m_found);
  return !m_end;
}

// Falls back from the last prefix to the restriction and then to a card of all rows, which is made
// on first use and kept across restarts.
const CKartaVlastnosti* CCedentGenerovani::GetCurrentCard() {
  if (!m_prefixCards.empty())
    return m_prefixCards.back();
  if (m_restriction != nullptr)
    return m_restriction;
  if (m_allRows == nullptr)
    m_allRows = std::make_unique<CKartaFull>(TaskRowCount(GetTask()));
  return m_allRows.get();
}

const CKartaVlastnosti* CCedentGenerovani::GetRestrictionForNext() const {
  return m_prefixCards.empty() ? m_restriction : m_prefixCards.back();
}

std::string CCedentGenerovani::GetText() const {
  if (m_positions.empty())
    return "(empty)";
  std::string text;
  for (const CLiteralGenerovani* position : m_positions) {
    if (!text.empty())
      text += IsDisjunction() ? " | " : " & ";
    text += position->GetText();
  }
  return text;
}

std::string CCedentGenerovani::GetProgressText() const {
  const std::string ord = std::to_string(m_settings->GetCedent()->GetCedentRecord()->GetOrd() + 1) + ": ";
  if (m_positions.empty())
    return ord + "<Empty>";
  return ord + std::to_string(GetFirstLiteralIndex() + 1) + "/" + std::to_string(m_settings->GetSize());
}

int32_t CCedentGenerovani::GetFirstLiteralIndex() const {
  return m_positions.empty() ? -1 : m_positions.front()->GetIndex();
}

// Acceptable: long enough and, with Basic and Remaining literals mixed,
// holding a Basic one.
bool CCedentGenerovani::IsAcceptable() const {
  const auto count = static_cast<int32_t>(m_positions.size());
  if (count < MinLen())
    return false;
  // The empty cedent is exempt from the Basic rule, so a minimum length of 0 lets it through.
  return !m_settings->IsMixed() || count == 0 || (m_basicIndex >= 0 && m_basicIndex < count);
}

bool CCedentGenerovani::IsFrequent() { return CompareDoubles(GetCurrentCard()->Count(), m_minFrequency) >= 0; }

bool CCedentGenerovani::MayExtend() const {
  return m_settings->GetCedent()->GetLiterals().GetSize() > 0 && m_settings->GetSize() > 0 && MaxLen() != 0 &&
         BagMaxLen() != 0 && m_extendable;
}

// One decision of Next: report, mark visited, step or finish. A visited
// partial cedent only steps on, so its frequency is not asked again.
void CCedentGenerovani::Decide() {
  if (!m_visited) {
    // Another literal can only take rows from a conjunction, so an infrequent one is not worth
    // extending; a disjunction can gain rows, so its frequency is no reason to stop.
    const bool frequent = m_positions.empty() || IsDisjunction() || IsFrequent();
    if (!frequent) {
      m_visited = true; // infrequent: neither reported nor extended
      return;
    }
    if (IsAcceptable()) {
      m_found = true;
      return;
    }
  }
  if (MayExtend()) {
    Step();
  } else {
    m_found = true;
    m_end = true;
  }
}

// A step may take several decisions: dropping a position leaves m_done false, so the loop goes on
// with the shorter cedent until a new one is formed or the search is exhausted.
void CCedentGenerovani::Step() {
  m_done = false;
  m_noAdd = false;
  while (!m_done)
    StepDecision();
}

// 0 means no position yet, 1 that both maximum lengths still allow another, 2 that the cedent is
// full.
int32_t CCedentGenerovani::Room() const {
  if (m_positions.empty())
    return 0;
  return static_cast<int32_t>(m_positions.size()) < std::min(MaxLen(), BagMaxLen()) ? 1 : 2;
}

bool CCedentGenerovani::MayAdd() const {
  if (m_noAdd || MaxLen() == 0 || BagMaxLen() == 0)
    return false;
  if (m_positions.empty())
    return true;
  const CLiteralSettingsGenerovani& last = m_positions.back()->GetGenerationSettings();
  const auto count = static_cast<int32_t>(m_positions.size());
  // Cuts branches that cannot reach the minimum length: with MinLen 3, one position and one group
  // after it, 1 + 1 < 3 refuses the add.
  if (last.GetGroupsAfter() == 0 || last.GetGroupsAfter() + count < MinLen())
    return false;
  return !m_settings->IsMixed() || m_basicIndex >= 0 || last.IsBasicAhead();
}

bool CCedentGenerovani::MayMove() const {
  const auto count = static_cast<int32_t>(m_positions.size());
  if (m_settings->GetCedent()->GetCedentRecord()->GetSequenceOfLiteralsOnly() && count > 1)
    return false;
  const int32_t next = m_settings->GetFollowingLiteralIndex(m_positions.back()->GetIndex());
  // The replacement takes the last position's place, so count stays the same: with MinLen 3, two
  // positions and no groups after the next literal, 2 + 0 < 3 refuses the move.
  if (next >= m_settings->GetSize() || count + m_settings->GetAt(next).GetGroupsAfter() < MinLen())
    return false;
  return !m_settings->IsMixed() || (m_basicIndex >= 0 && m_basicIndex < count) ||
         m_settings->GetAt(next).IsBasicAhead();
}

// One decision of a step: add, next coefficient, move, back or end.
void CCedentGenerovani::StepDecision() {
  const int32_t room = Room();
  // Extending is tried before the last literal is changed, which makes the walk depth first. The
  // frequency of a conjunction is asked last, so rows are counted only when an add is otherwise
  // allowed.
  if (room == 0 || (room == 1 && MayAdd() && (IsDisjunction() || IsFrequent()))) {
    if (MayAdd()) {
      AddPosition(m_positions.empty() ? 0 : m_settings->GetNextLiteralIndex(m_positions.back()->GetIndex()));
    } else {
      m_extendable = false;
      m_done = true;
    }
    return;
  }
  if (m_positions.back()->HasNextCoefficient()) {
    NextCoefficient();
  } else if (MayMove()) {
    Move();
  } else if (m_positions.size() > 1) {
    RemoveLastPosition();
    // Without this the loop could add to the shortened cedent again and repeat the branch it has
    // just left; the flag holds until the next Step.
    m_noAdd = true;
  } else {
    m_extendable = false;
    m_done = true;
  }
}

std::unique_ptr<CLiteralGenerovani> CCedentGenerovani::TakePosition(int32_t index) {
  std::unique_ptr<CLiteralGenerovani> literal = std::move(m_spare[static_cast<size_t>(index)]);
  if (literal == nullptr)
    return std::make_unique<CLiteralGenerovani>(this, &m_settings->GetAt(index), index, m_pools);
  literal->Restart(IsLinkedFollower() ? GetLinkLeader() : nullptr);
  return literal;
}

void CCedentGenerovani::AddPosition(int32_t index) {
  std::unique_ptr<CLiteralGenerovani> literal = TakePosition(index);
  // The literal needs its first coefficient before it is appended, because PushPrefixCard reads
  // its card.
  literal->AdvanceCoefficient();
  AppendPosition(std::move(literal));
  MakeFresh();
}

void CCedentGenerovani::AppendPosition(std::unique_ptr<CLiteralGenerovani> literal) {
  // Taken before Add, which hands ownership to the cedent's literal list; m_positions holds plain
  // pointers in order of use.
  CLiteralGenerovani* position = literal.get();
  // Positions come from distinct literal settings, so none compares equal
  // to one listed: the cedent always takes it.
  [[maybe_unused]] const int32_t listed = Literals().Add(literal);
  assert(listed >= 0 && "a position of its own literal setting");
  m_positions.push_back(position);
  if (m_settings->IsMixed() && m_basicIndex < 0 && position->GetGenerationSettings().IsBasic())
    m_basicIndex = static_cast<int32_t>(m_positions.size()) - 1;
  PushPrefixCard();
}

void CCedentGenerovani::RemoveLastPosition() {
  // The card goes first, since a first-level prefix may be the literal's own card and must not
  // stay listed once the literal is reset.
  PopPrefixCard();
  CLiteralGenerovani* position = m_positions.back();
  m_positions.pop_back();
  std::unique_ptr<CLiteralGenerovani> spare = Literals().Take(position);
  spare->ResetCoefficient();
  m_spare[static_cast<size_t>(position->GetIndex())] = std::move(spare);
  // When the remembered Basic position was the one removed, its index is void: index 2 with 2
  // positions left becomes -1.
  if (m_basicIndex >= static_cast<int32_t>(m_positions.size()))
    m_basicIndex = -1;
}

void CCedentGenerovani::RemoveAllPositions() {
  while (!m_positions.empty())
    RemoveLastPosition();
}

// Only the last level changes, so the cards of the earlier positions are used again as they are.
void CCedentGenerovani::NextCoefficient() {
  m_positions.back()->AdvanceCoefficient();
  PopPrefixCard();
  PushPrefixCard();
  MakeFresh();
}

void CCedentGenerovani::Move() {
  // Read before the removal, since it depends on the position that goes away.
  const int32_t next = m_settings->GetFollowingLiteralIndex(m_positions.back()->GetIndex());
  RemoveLastPosition();
  AddPosition(next);
}

void CCedentGenerovani::MakeFresh() {
  m_visited = false;
  m_extendable = true;
  m_done = true;
}

namespace {

const CKartaVlastnostiBit* AsDense(const CKartaVlastnosti* card) {
  const CKartaVlastnostiBit* bit = card == nullptr ? nullptr : CKartaVlastnostiBit::Cast(*card);
  return bit != nullptr && !bit->IsSparse() ? bit : nullptr;
}

} // namespace

// The card of positions 0..i within the restriction, from the card below.
// A plain literal on the first level without a restriction is its own
// prefix and is lent, not copied; a plain literal in a conjunction of dense
// cards is ANDed into the level's kept card, counted in the same pass. The
// rest (negations, disjunctions, list cards) combine a fresh copy.
void CCedentGenerovani::PushPrefixCard() {
  const CLiteralGenerovani& position = *m_positions.back();
  const CKartaVlastnosti* literal = position.GetCurrentCard();
  const bool negated = position.IsNegated();
  const std::size_t level = m_prefixCards.size();
  if (m_prefixStorage.size() <= level)
    m_prefixStorage.resize(level + 1);
  const bool allRows = m_restriction == nullptr || m_restriction->GetKind() == CKartaVlastnosti::kKindFull;
  const CKartaVlastnosti* below = level == 0 ? (allRows ? nullptr : m_restriction) : m_prefixCards.back();
  const CKartaVlastnostiBit* denseLiteral = AsDense(literal);
  if (!negated && denseLiteral != nullptr && below == nullptr) {
    m_prefixCards.push_back(literal);
    return;
  }
  const CKartaVlastnostiBit* denseBelow = AsDense(below);
  if (!negated && !IsDisjunction() && denseLiteral != nullptr && denseBelow != nullptr &&
      denseBelow->GetLength() == denseLiteral->GetLength()) {
    CKartaVlastnostiBit& card = KeptDenseCard(level, denseLiteral->GetLength());
    card.AssignAnd(*denseBelow, *denseLiteral);
    m_prefixCards.push_back(&card);
    return;
  }
  std::unique_ptr<CKartaVlastnosti>& card = m_prefixStorage[level];
  CKartaVlastnosti::Release(m_pools, std::move(card));
  if (level == 0) {
    card = CKartaVlastnosti::Create(m_pools, literal);
    // Negation comes before the restriction; the other way round, rows outside the restriction
    // would enter the card.
    if (negated)
      card->Not();
    if (m_restriction != nullptr)
      card->And(*m_restriction);
  } else {
    card = CKartaVlastnosti::Create(m_pools, below);
    if (!IsDisjunction()) {
      negated ? card->AndNot(*literal) : card->And(*literal);
    } else {
      negated ? card->OrNot(*literal) : card->Or(*literal);
      // A disjunction can bring in rows from outside the restriction, so it is applied again; a
      // conjunction only narrows a prefix already inside it.
      if (m_restriction != nullptr)
        card->And(*m_restriction);
    }
  }
  m_prefixCards.push_back(card.get());
}

CKartaVlastnostiBit& CCedentGenerovani::KeptDenseCard(std::size_t level, int32_t length) {
  std::unique_ptr<CKartaVlastnosti>& card = m_prefixStorage[level];
  // A dense card is reused, since AssignAnd gives it new content; anything else goes back to the
  // pools first.
  if (AsDense(card.get()) == nullptr) {
    CKartaVlastnosti::Release(m_pools, std::move(card));
    card = CKartaVlastnosti::Create(m_pools, CKartaVlastnosti::kKindBit, length, false);
  }
  return static_cast<CKartaVlastnostiBit&>(*card);
}

// The level's card stays kept for the next coefficient.
void CCedentGenerovani::PopPrefixCard() { m_prefixCards.pop_back(); }

// The frequent single items, and the queue started from them.
void CCedentGenerovani::StartFrequent(GenerationBreak* check) {
  m_itemsBuilt = true;
  m_items = std::make_unique<CSortGenerovaniApribitFrekvenceArray>(1000);
  m_queue = std::make_unique<CSortGenerovaniApribitFrekvenceArray>(10000);
  if (!m_items->BuildItems(m_settings, m_restriction, m_minFrequency, m_pools, check)) {
    m_found = true;
    m_end = true;
    return;
  }
  // The queue gets clones with IDs of its own, because m_items must stay whole as the list from
  // which ExtendCandidate draws further items.
  for (int32_t i = 0; i < m_items->GetSize(); ++i)
    (void)m_queue->InsertIfFrequent(m_items->GetAt(i).Clone(m_queue->GetNextID()), m_minFrequency);
  if (MinLen() == 0)
    m_found = true; // the empty partial cedent
}

// Children of the candidate: one more item, later in the item list than
// every item it holds, on an attribute it does not hold yet.
void CCedentGenerovani::ExtendCandidate(const CGenerovaniApribit& candidate, GenerationBreak* check) {
  int32_t bound = -1;
  const int32_t last = m_items->GetSize() - 1;
  // Raises bound to the highest list index among the held items. With items 0 to 4 and a candidate
  // of 1 and 3, bound is 3 and only item 4 is tried, so {1, 3, 4} arises from {1, 3} alone.
  for (const CGenerovaniApribit::Item& item : candidate.GetItems()) {
    const int32_t found = m_items->FindLastByCategory(item.category, bound);
    if (found > bound)
      bound = found;
    if (found == last)
      break;
  }
  for (int32_t i = last; i > bound; --i) {
    if (IsUserBreak(check)) {
      MarkInterrupted();
      m_found = true;
      m_end = true;
      return;
    }
    const CGenerovaniApribit::Item& item = m_items->GetAt(i).GetItems().front();
    if (candidate.HoldsAttributeOf(item.category))
      continue;
    std::unique_ptr<CGenerovaniApribit> child = candidate.Clone(m_queue->GetNextID());
    child->AddItem(item.literal, item.category);
    (void)m_queue->InsertIfFrequent(std::move(child), m_minFrequency);
  }
}

void CCedentGenerovani::NextFrequent(GenerationBreak* check) {
  // The items are built once per run; unless that already reports the empty cedent or a break, the
  // same call goes on to the first candidate.
  if (m_positions.empty() && !m_itemsBuilt) {
    StartFrequent(check);
    if (m_found)
      return;
  }
  if (m_queue->IsEmpty()) {
    m_found = true;
    m_end = true;
    return;
  }
  const std::unique_ptr<CGenerovaniApribit> candidate = m_queue->TakeLast();
  const auto size = static_cast<int32_t>(candidate->GetItems().size());
  const int32_t maxLen = std::min(MaxLen(), BagMaxLen());
  // Children are queued before the length check below, so a candidate too short to report still
  // leads to longer ones.
  if (size < maxLen) {
    ExtendCandidate(*candidate, check);
    if (m_end)
      return;
  }
  RemoveAllPositions();
  // Returning without m_found makes Next go round again for another candidate.
  if (size < MinLen() || size > maxLen)
    return;
  for (const CGenerovaniApribit::Item& item : candidate->GetItems()) {
    // The literal of the setting that gave the item, not the first
    // setting on its attribute.
    CLiteralSettingsGenerovani& settings = m_settings->GetAt(item.literal);
    std::unique_ptr<CLiteralGenerovani> literal = TakePosition(item.literal);
    literal->AppendCategory(settings.FindCategory(item.category));
    AppendPosition(std::move(literal));
  }
  m_found = true;
}

bool CCedentGenerovaniArray::UsesAttribute(const CQZAttribute* attribute, int32_t childIndex) const {
  CQZFTCedentArray cedents;
  for (const auto& generator : m_generators)
    cedents.push_back(generator.get());
  // The qualified name reaches the free function; unqualified, this method would hide it.
  return zelkor::UsesAttribute(cedents, attribute, childIndex);
}

} // namespace zelkor
