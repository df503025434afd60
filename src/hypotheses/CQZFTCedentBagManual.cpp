/*
 * Computes which data rows satisfy a cedent by combining property cards upwards: categories are
 * ORed into a literal, literals are joined into a partial cedent by its operator, and partial
 * cedents are ANDed into the bag. Load copies the structure and borrows the attributes and
 * categories; GetKarta does the computing on first demand. Partial cedents and the bag cache their
 * cards, literals do not, so a change below has to release the caches above it. Cards come from
 * the pools of the current process context, and without one no card can be made.
 */
#include "hypotheses/CQZFTCedentBagManual.h"

#include <algorithm>

#include "core/process/ProcessContext.h"
#include "core/texts/Texts.h"
#include "hypotheses/CQZFTCedentPart.h"
#include "hypotheses/CQZFTLiteral.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataTable.h"
#include "schema/description/CDBDataTable.h"

namespace zelkor {
namespace {

constexpr int32_t kManualDisjunction = 2;

CardPools* ManualCardPools() {
  ProcessContext* context = ProcessContext::Current();
  return context == nullptr ? nullptr : context->Cards();
}

void ReleaseManualCard(std::unique_ptr<CKartaVlastnosti>& card) {
  // The card goes back to its pool when there is one. In either case the pointer ends up null,
  // which the GetKarta methods take as "not computed yet".
  if (card != nullptr && ManualCardPools() != nullptr)
    CKartaVlastnosti::Release(*ManualCardPools(), std::move(card));
  card.reset();
}

std::unique_ptr<CKartaVlastnosti> AllRowsCard(int32_t rows) {
  CardPools* pools = ManualCardPools();
  return pools == nullptr ? nullptr : CKartaVlastnosti::Create(*pools, CKartaVlastnosti::kKindFull, rows, false);
}

std::unique_ptr<CKartaVlastnosti> CopyOfCard(const CKartaVlastnosti& card) {
  CardPools* pools = ManualCardPools();
  return pools == nullptr ? nullptr : CKartaVlastnosti::Create(*pools, &card);
}

std::string AttributeNameOf(const CQZFTLiteralManual* literal) {
  return literal->GetAttribute() == nullptr ? std::string() : literal->GetAttribute()->GetName();
}

} // namespace

CQZFTLiteralManual::CQZFTLiteralManual(CQZFTCedentPartManual* owner, CQZAttribute* attribute)
    : m_owner(owner), m_attribute(attribute) {}

void CQZFTLiteralManual::AddCategory(CQZCategory* category) {
  (void)m_categories.InsertElement(category);
  m_owner->ReleaseCaches();
}

std::unique_ptr<CKartaVlastnosti> CQZFTLiteralManual::GetKarta() const {
  const int32_t rows = m_owner->GetOwner()->GetRowCount();
  if (m_categories.IsEmpty())
    return AllRowsCard(rows);
  const CKartaVlastnosti* first = m_categories.GetCategory(0)->GetKarta();
  // The category's card is copied because Or and Not below change a card in place, and the
  // category's own must stay as it is.
  std::unique_ptr<CKartaVlastnosti> card = first == nullptr ? AllRowsCard(rows) : CopyOfCard(*first);
  if (card == nullptr)
    return nullptr;
  // Categories holding rows {1, 2} and {2, 5} give {1, 2, 5}; negated over rows 1 to 6 that
  // becomes {3, 4, 6}. A further category without a card adds nothing.
  for (int32_t i = 1; i < m_categories.GetSize(); ++i)
    if (const CKartaVlastnosti* further = m_categories.GetCategory(i)->GetKarta())
      card->Or(*further);
  if (m_negation)
    card->Not();
  return card;
}

CQZFTLiteralManual& CQZFTCedentPartManual::AddLiteral(std::unique_ptr<CQZFTLiteralManual> literal) {
  // With literals named "age" and "sex" present, "Age" goes between them. A literal without an
  // attribute has an empty name and sorts to the front.
  const auto position =
      std::upper_bound(m_literals.begin(), m_literals.end(), literal.get(), [](const auto* mine, const auto& other) {
        return CompareNoCase(AttributeNameOf(mine), AttributeNameOf(other.get())) < 0;
      });
  // The vector holds pointers, so this reference stays valid when later insertions move the
  // elements. Load relies on that while adding categories.
  CQZFTLiteralManual& added = **m_literals.insert(position, std::move(literal));
  ReleaseCaches();
  return added;
}

std::unique_ptr<CQZFTLiteralManual> CQZFTCedentPartManual::TakeLiteral(const CQZFTLiteralManual& literal) {
  ReleaseCaches();
  const auto found =
      std::find_if(m_literals.begin(), m_literals.end(), [&](const auto& item) { return item.get() == &literal; });
  if (found == m_literals.end())
    return nullptr;
  // The literal keeps its owner pointer, so AddCategory on it still releases the caches of this
  // partial cedent.
  std::unique_ptr<CQZFTLiteralManual> taken = std::move(*found);
  m_literals.erase(found);
  return taken;
}

CQZFTCedentPartManual::CQZFTCedentPartManual(CQZFTCedentBagManual* owner) : m_owner(owner) {}

// Releases just its own card. ReleaseCaches would also reach into the bag, which may itself be in
// destruction at this point.
CQZFTCedentPartManual::~CQZFTCedentPartManual() { ReleaseManualCard(m_card); }

void CQZFTCedentPartManual::ReleaseCaches() {
  ReleaseManualCard(m_card);
  // The bag's card is built from this one, so it is outdated as well.
  m_owner->ReleaseCard();
}

void CQZFTCedentPartManual::RemoveAllLiterals() {
  ReleaseCaches();
  while (!m_literals.empty()) // the last first
    m_literals.pop_back();
}

bool CQZFTCedentPartManual::Load(const CQZFTCedentPart& part) {
  ReleaseCaches();
  RemoveAllLiterals();
  m_boolOpTypeID = part.GetBoolOpTypeID();
  for (int32_t i = 0; i < part.Literals().GetSize(); ++i) {
    const CQZFTLiteral* source = part.Literals().GetLiteral(i);
    auto literal = std::make_unique<CQZFTLiteralManual>(this, source->GetAttribute());
    // SetNegation releases no card, so it is called before AddLiteral, which does.
    literal->SetNegation(source->GetNegation());
    CQZFTLiteralManual& added = AddLiteral(std::move(literal));
    for (int32_t c = 0; c < source->GetCategories().GetSize(); ++c)
      added.AddCategory(source->GetCategories().GetCategory(c));
  }
  return true;
}

const CKartaVlastnosti* CQZFTCedentPartManual::GetKarta() {
  if (m_card != nullptr)
    return m_card.get();
  CQZAttributeArray attributes;
  for (const auto& literal : m_literals)
    if (literal->GetAttribute() != nullptr &&
        std::find(attributes.begin(), attributes.end(), literal->GetAttribute()) == attributes.end())
      (void)attributes.Append(literal->GetAttribute());
  // Has to precede the literals' GetKarta, which reads the category cards. On failure nothing is
  // cached, so the next call tries again.
  if (!attributes.PrepareBitStrings())
    return nullptr;
  if (m_literals.empty()) {
    m_card = AllRowsCard(m_owner->GetRowCount());
    return m_card.get();
  }
  std::unique_ptr<CKartaVlastnosti> card = m_literals.front()->GetKarta();
  for (size_t i = 1; i < m_literals.size() && card != nullptr; ++i) {
    std::unique_ptr<CKartaVlastnosti> further = m_literals[i]->GetKarta();
    if (further == nullptr) {
      ReleaseManualCard(card);
      break;
    }
    // Literal cards {1, 2, 3} and {2, 3, 4} give {1, 2, 3, 4} for a disjunction and {2, 3}
    // otherwise.
    if (m_boolOpTypeID == kManualDisjunction)
      card->Or(*further);
    else
      card->And(*further);
    // Literal cards are made anew for this call, so each is returned once it has been merged.
    ReleaseManualCard(further);
  }
  m_card = std::move(card);
  return m_card.get();
}

CQZFTCedentPartManual& CQZFTCedentBagManual::AddPart(std::unique_ptr<CQZFTCedentPartManual> part) {
  CQZFTCedentPartManual& added = *m_parts.emplace_back(std::move(part));
  ReleaseCard();
  return added;
}

CQZFTCedentBagManual::~CQZFTCedentBagManual() { ReleaseManualCard(m_card); }

int32_t CQZFTCedentBagManual::GetRowCount() const {
  const CDBDataTable* row = m_owner == nullptr ? nullptr : m_owner->GetDataTableRecord();
  // A missing matrix or row and a negative record count all give 0.
  return row == nullptr ? 0 : std::max(0, row->GetRecordCount());
}

void CQZFTCedentBagManual::ReleaseCard() { ReleaseManualCard(m_card); }

void CQZFTCedentBagManual::RemoveAllParts() {
  ReleaseCard();
  while (!m_parts.empty()) // the last first
    m_parts.pop_back();
}

bool CQZFTCedentBagManual::Load(CQZDataTable* matrix, const CSortQZFTCedentPartOrderArray& parts) {
  ReleaseCard();
  RemoveAllParts();
  m_owner = matrix;
  // Each partial cedent keeps a pointer to this bag and asks it for the row count, so the matrix
  // is set beforehand.
  for (int32_t i = 0; i < parts.GetSize(); ++i) {
    (void)AddPart(std::make_unique<CQZFTCedentPartManual>(this)).Load(*parts.GetPart(i)); // always true
  }
  return true;
}

const CKartaVlastnosti* CQZFTCedentBagManual::GetKarta() {
  if (m_card != nullptr)
    return m_card.get();
  if (m_parts.empty()) {
    m_card = AllRowsCard(GetRowCount());
    return m_card.get();
  }
  const CKartaVlastnosti* first = m_parts.front()->GetKarta();
  // A copy again, since the first card is the partial cedent's cache and And would change it.
  std::unique_ptr<CKartaVlastnosti> card = first == nullptr ? nullptr : CopyOfCard(*first);
  for (size_t i = 1; i < m_parts.size() && card != nullptr; ++i) {
    const CKartaVlastnosti* further = m_parts[i]->GetKarta();
    // One missing card voids the whole result: releasing empties the pointer, which ends the loop
    // and leaves nothing cached. The further cards belong to their partial cedents and are not
    // released here.
    if (further == nullptr)
      ReleaseManualCard(card);
    else
      card->And(*further);
  }
  m_card = std::move(card);
  return m_card.get();
}

} // namespace zelkor
