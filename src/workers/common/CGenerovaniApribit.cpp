/*
 * Holds the candidates of the frequency-ordered enumeration: conjunctions of single categories,
 * each with a card of its matching rows and their count. BuildItems makes the one-category
 * candidates from the usable literal settings, and InsertIfFrequent keeps the frequent ones sorted
 * by Compare, with the highest frequency at the end where TakeLast picks it up. Cards and counts
 * are made when first needed and kept. Cards come from shared pools, which must outlive the
 * candidates.
 */
#include "workers/common/CGenerovaniApribit.h"

#include <algorithm>

#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZCategory.h"
#include "schema/system/BuiltInRows.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTask.h"
#include "workers/common/CCedentSettingsGenerovani.h"
#include "workers/common/GenerationBreak.h"

namespace zelkor {
namespace {

// Comparing instead of subtracting avoids wrap-around, for instance with the unsigned item counts.
template <class T>
int CompareValues(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// The categories of a literal setting that become items, by its
// coefficient type.
std::vector<int32_t> ItemIndices(const CLiteralSettingsGenerovani& s, int32_t actionState) {
  const CoefficientRule rule = s.MakeRule(actionState);
  const int32_t n = rule.categoryCount;
  switch (static_cast<CoefficientType>(rule.coefficientType)) {
    case CoefficientType::Subset:
    case CoefficientType::Sequence:
    case CoefficientType::CyclicalSequence: {
      std::vector<int32_t> all(static_cast<size_t>(n));
      for (int32_t k = 0; k < n; ++k)
        all[static_cast<size_t>(k)] = k;
      return all;
    }
    case CoefficientType::OneCategory: return {rule.selected};
    // The first and last category stand for the two cut directions: 5 categories give 0 and 4,
    // while a single one gives just 0 rather than the same index twice.
    case CoefficientType::Cuts: return n == 1 ? std::vector<int32_t>{0} : std::vector<int32_t>{0, n - 1};
    case CoefficientType::LeftCut: return {0};
    case CoefficientType::RightCut: return {n - 1};
    case CoefficientType::BooleanTrue: return {rule.firstTrue};
    case CoefficientType::BooleanFalse: return {rule.firstFalse};
    case CoefficientType::BooleanBoth: return {rule.firstTrue, rule.firstFalse};
  }
  return {};
}

} // namespace

CGenerovaniApribit::CGenerovaniApribit(int32_t id, CCedentSettingsGenerovani* settings,
                                       const CKartaVlastnosti* restriction, CardPools& pools)
    : m_id(id), m_settings(settings), m_restriction(restriction), m_pools(pools) {}

CGenerovaniApribit::~CGenerovaniApribit() {
  if (m_card != nullptr)
    CKartaVlastnosti::Release(m_pools, std::move(m_card));
}

int32_t CGenerovaniApribit::LiteralOrd(const Item& item) const {
  return m_settings->GetAt(item.literal).GetSettings()->GetLiteralRecord()->GetOrd();
}

// Items stay sorted by the Ord and ID of their literal settings, whatever order they are added in,
// because Compare matches them position by position. A card already built is narrowed in place and
// its count reset to -1; otherwise GetKarta takes in the new item later.
void CGenerovaniApribit::AddItem(int32_t literal, CQZCategory* category) {
  const Item item{literal, category};
  auto place = std::upper_bound(m_items.begin(), m_items.end(), item, [this](const Item& a, const Item& b) {
    const CDBFTLiteralSettings* x = m_settings->GetAt(a.literal).GetSettings()->GetLiteralRecord();
    const CDBFTLiteralSettings* y = m_settings->GetAt(b.literal).GetSettings()->GetLiteralRecord();
    return x->GetOrd() != y->GetOrd() ? x->GetOrd() < y->GetOrd() : x->GetID() < y->GetID();
  });
  m_items.insert(place, item);
  if (m_card != nullptr && category->GetKarta() != nullptr) {
    m_card->And(*category->GetKarta());
    m_frequency = -1;
  }
}

// Needs at least one item, since the card starts from the first one's. The restriction is applied
// here once, so later narrowing by AddItem stays within it.
const CKartaVlastnosti& CGenerovaniApribit::GetKarta() {
  if (m_card == nullptr) {
    m_card = CKartaVlastnosti::Create(m_pools, m_items.front().category->GetKarta());
    for (size_t i = 1; i < m_items.size(); ++i)
      m_card->And(*m_items[i].category->GetKarta());
    if (m_restriction != nullptr)
      m_card->And(*m_restriction);
  }
  return *m_card;
}

// A negative value means not counted yet. A frequency of 0 is a valid count and is not computed
// again.
int32_t CGenerovaniApribit::GetFrequency() {
  if (m_frequency < 0)
    m_frequency = GetKarta().Count();
  return m_frequency;
}

// Card and count are taken along, so adding an item to the copy costs one And instead of
// rebuilding the whole conjunction.
std::unique_ptr<CGenerovaniApribit> CGenerovaniApribit::Clone(int32_t id) const {
  auto copy = std::make_unique<CGenerovaniApribit>(id, m_settings, m_restriction, m_pools);
  copy->m_items = m_items;
  if (m_card != nullptr)
    copy->m_card = CKartaVlastnosti::Create(m_pools, m_card.get());
  copy->m_frequency = m_frequency;
  return copy;
}

bool CGenerovaniApribit::HoldsAttributeOf(const CQZCategory* category) const {
  return std::any_of(m_items.begin(), m_items.end(), [category](const Item& item) {
    return item.category->GetAttribute() == category->GetAttribute();
  });
}

// Reads the stored frequencies without counting, so both candidates must have been through
// GetFrequency. At equal frequency, literal Ords 1, 3 sort after 1, 2, 5, because 3 against 2
// decides before the lengths are looked at. Category Ords are compared only between candidates of
// equal length.
int CGenerovaniApribit::Compare(const CGenerovaniApribit& a, const CGenerovaniApribit& b) {
  if (int c = CompareValues(a.m_frequency, b.m_frequency))
    return c;
  const size_t shorter = std::min(a.m_items.size(), b.m_items.size());
  for (size_t i = 0; i < shorter; ++i)
    if (int c = CompareValues(a.LiteralOrd(a.m_items[i]), b.LiteralOrd(b.m_items[i])))
      return c;
  if (int c = CompareValues(a.m_items.size(), b.m_items.size()))
    return c;
  for (size_t i = 0; i < shorter; ++i)
    if (int c = CompareValues(a.m_items[i].category->GetOrd(), b.m_items[i].category->GetOrd()))
      return c;
  return CompareValues(a.m_id, b.m_id);
}

int32_t CSortGenerovaniApribitFrekvenceArray::GetNextID() const {
  return m_candidates.empty() ? 1 : m_candidates.back()->GetID() + 1;
}

// Takes ownership: a refused candidate is destroyed and its card goes back to the pools. A
// frequency equal to the minimum passes, so with 20 required, 20 stays and 19 is dropped. This
// first test also does the counting that Compare relies on.
bool CSortGenerovaniApribitFrekvenceArray::InsertIfFrequent(std::unique_ptr<CGenerovaniApribit> candidate,
                                                            double minFrequency) {
  if (candidate->GetFrequency() < minFrequency)
    return false;
  auto place = std::lower_bound(m_candidates.begin(), m_candidates.end(), candidate,
                                [](const auto& a, const auto& b) { return CGenerovaniApribit::Compare(*a, *b) < 0; });
  if (place != m_candidates.end() && CGenerovaniApribit::Compare(**place, *candidate) == 0)
    return false;
  m_candidates.insert(place, std::move(candidate));
  return true;
}

// Needs a non-empty list. Taking from the end shifts no other candidate.
std::unique_ptr<CGenerovaniApribit> CSortGenerovaniApribitFrekvenceArray::TakeLast() {
  std::unique_ptr<CGenerovaniApribit> last = std::move(m_candidates.back());
  m_candidates.pop_back();
  return last;
}

// The bound itself is excluded: with 6 candidates and bound 2, indexes 5, 4 and 3 are tried. Only
// the first item of each candidate is compared.
int32_t CSortGenerovaniApribitFrekvenceArray::FindLastByCategory(const CQZCategory* category, int32_t bound) const {
  for (int32_t i = GetSize() - 1; i > bound; --i)
    if (GetAt(i).GetItems().front().category == category)
      return i;
  return -1;
}

// False means a user break only; a list left empty for lack of frequent items still gives true.
bool CSortGenerovaniApribitFrekvenceArray::BuildItems(CCedentSettingsGenerovani* settings,
                                                      const CKartaVlastnosti* restriction, double minFrequency,
                                                      CardPools& pools, GenerationBreak* check) {
  // An item counts rows within the restriction, so none can reach a minimum that the restriction
  // itself misses.
  if (restriction != nullptr && restriction->Count() < minFrequency)
    return true;
  std::vector<const CQZCategory*> taken;
  for (int32_t j = 0; j < settings->GetSize(); ++j) {
    if (IsUserBreak(check)) {
      if (CQZTask* task = settings->GetCedent()->GetTask())
        task->GetTaskRecord()->SetGenerationInterrupted(true);
      return false;
    }
    const CLiteralSettingsGenerovani& s = settings->GetAt(j);
    for (int32_t k : ItemIndices(s, settings->GetActionState())) {
      if (k < 0)
        continue;
      CQZCategory* category = s.GetCategory(k);
      // A category offered by several literal settings becomes an item once, for the first of them
      // in generation order.
      if (std::find(taken.begin(), taken.end(), category) != taken.end())
        continue;
      taken.push_back(category);
      auto item = std::make_unique<CGenerovaniApribit>(GetNextID(), settings, restriction, pools);
      item->AddItem(j, category);
      (void)InsertIfFrequent(std::move(item), minFrequency); // an infrequent or equal candidate is dropped
    }
  }
  return true;
}

} // namespace zelkor
