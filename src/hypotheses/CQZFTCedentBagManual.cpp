#include "hypotheses/CQZFTCedentBagManual.h"

#include <algorithm>

#include "core/process/ProcessContext.h"
#include "core/texts/Texts.h"
#include "hypotheses/CQZFTCedentPart.h"
#include "hypotheses/CQZFTLiteral.h"
#include "model/ObjectOwnership.h"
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

// Takes the object out of an owning list without deleting it: its caller
// deletes it after Remove.
template <class T>
void DropFromList(std::vector<std::unique_ptr<T>>& list, const T* object) {
  const auto found = std::find_if(list.begin(), list.end(), [&](const auto& item) { return item.get() == object; });
  if (found == list.end())
    return;
  (void)found->release();
  list.erase(found);
}

// Each object removed and deleted, the last first.
template <class T>
void RemoveAllOf(std::vector<std::unique_ptr<T>>& list) {
  while (!list.empty()) {
    std::unique_ptr<T> last(list.back().get());
    (void)last->Remove(); // out of the list; deleted here
  }
}

} // namespace

CQZFTLiteralManual::CQZFTLiteralManual(CQZFTCedentPartManual* owner, CQZAttribute* attribute)
    : m_owner(owner), m_attribute(attribute) {
  m_categories.SetOwner(false);
}

void CQZFTLiteralManual::AddCategory(CQZCategory* category) {
  (void)m_categories.InsertElement(category);
  m_owner->ReleaseCaches();
}

std::unique_ptr<CKartaVlastnosti> CQZFTLiteralManual::GetKarta() const {
  const int32_t rows = m_owner->GetOwner()->GetRowCount();
  if (m_categories.IsEmpty())
    return AllRowsCard(rows);
  const CKartaVlastnosti* first = m_categories.GetCategory(0)->GetKarta();
  std::unique_ptr<CKartaVlastnosti> card = first == nullptr ? AllRowsCard(rows) : CopyOfCard(*first);
  if (card == nullptr)
    return nullptr;
  for (int32_t i = 1; i < m_categories.GetSize(); ++i)
    if (const CKartaVlastnosti* further = m_categories.GetCategory(i)->GetKarta())
      card->Or(*further);
  if (m_negation)
    card->Not();
  return card;
}

bool CQZFTLiteralManual::Add() {
  auto& literals = m_owner->m_literals;
  // After the literals of an equal name, so equal names keep their order.
  const auto position =
      std::upper_bound(literals.begin(), literals.end(), this, [](const auto* mine, const auto& other) {
        return CompareNoCase(AttributeNameOf(mine), AttributeNameOf(other.get())) < 0;
      });
  literals.emplace(position, this);
  m_owner->ReleaseCaches();
  return true;
}

bool CQZFTLiteralManual::Remove() {
  m_owner->ReleaseCaches();
  DropFromList(m_owner->m_literals, this);
  return true;
}

CQZFTCedentPartManual::CQZFTCedentPartManual(CQZFTCedentBagManual* owner) : m_owner(owner) {}

CQZFTCedentPartManual::~CQZFTCedentPartManual() { ReleaseManualCard(m_card); }

void CQZFTCedentPartManual::ReleaseCaches() {
  ReleaseManualCard(m_card);
  m_owner->ReleaseCard();
}

void CQZFTCedentPartManual::RemoveAllLiterals() { RemoveAllOf(m_literals); }

bool CQZFTCedentPartManual::Load(const CQZFTCedentPart& part) {
  ReleaseCaches();
  RemoveAllLiterals();
  m_boolOpTypeID = part.GetBoolOpTypeID();
  for (int32_t i = 0; i < part.Literals().GetSize(); ++i) {
    const CQZFTLiteral* source = part.Literals().GetLiteral(i);
    auto literal = std::make_unique<CQZFTLiteralManual>(this, source->GetAttribute());
    literal->SetNegation(source->GetNegation());
    (void)literal->Add(); // always listed by this partial cedent
    CQZFTLiteralManual* added = HandOver(std::move(literal));
    for (int32_t c = 0; c < source->GetCategories().GetSize(); ++c)
      added->AddCategory(source->GetCategories().GetCategory(c));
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
    if (m_boolOpTypeID == kManualDisjunction)
      card->Or(*further);
    else
      card->And(*further);
    ReleaseManualCard(further);
  }
  m_card = std::move(card);
  return m_card.get();
}

bool CQZFTCedentPartManual::Add() {
  m_owner->m_parts.emplace_back(this);
  m_owner->ReleaseCard();
  return true;
}

bool CQZFTCedentPartManual::Remove() {
  m_owner->ReleaseCard();
  DropFromList(m_owner->m_parts, this);
  return true;
}

CQZFTCedentBagManual::~CQZFTCedentBagManual() { ReleaseManualCard(m_card); }

int32_t CQZFTCedentBagManual::GetRowCount() const {
  const CDBDataTable* row = m_owner == nullptr ? nullptr : m_owner->GetDataTableRecord();
  return row == nullptr ? 0 : std::max(0, row->GetRecordCount());
}

void CQZFTCedentBagManual::ReleaseCard() { ReleaseManualCard(m_card); }

void CQZFTCedentBagManual::RemoveAllParts() { RemoveAllOf(m_parts); }

bool CQZFTCedentBagManual::Load(CQZDataTable* matrix, const CSortQZFTCedentPartOrderArray& parts) {
  ReleaseCard();
  RemoveAllParts();
  m_owner = matrix;
  for (int32_t i = 0; i < parts.GetSize(); ++i) {
    auto part = std::make_unique<CQZFTCedentPartManual>(this);
    (void)part->Add(); // always listed by this bag
    (void)HandOver(std::move(part))->Load(*parts.GetPart(i));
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
  std::unique_ptr<CKartaVlastnosti> card = first == nullptr ? nullptr : CopyOfCard(*first);
  for (size_t i = 1; i < m_parts.size() && card != nullptr; ++i) {
    const CKartaVlastnosti* further = m_parts[i]->GetKarta();
    if (further == nullptr)
      ReleaseManualCard(card);
    else
      card->And(*further);
  }
  m_card = std::move(card);
  return m_card.get();
}

} // namespace zelkor
