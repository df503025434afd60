/*
 * Implements what all kinds of category share: the row, the place in the attribute's ordered list,
 * the NULL and truth-value flags and the property card. The base matches no value itself; derived
 * kinds override the Contains family and extend Subtract. Changes to what a category covers go
 * through ClearCardsReady, which tells the attribute its cards are stale, and they are rebuilt
 * when next needed. The ordered list sorts by the row's Ord, so Ord may change only while a
 * category is out of the list, as RenumberOrder does.
 */
#include "model/description/CQZCategory.h"

#include <cstdio>
#include <vector>

#include "core/process/CAutoOnOff.h"
#include "core/dialogs/CWaitDlg.h"
#include "core/dialogs/GenerationProgress.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "core/texts/TextEscape.h"
#include "core/texts/Texts.h"
#include "db/CDBMetabase.h"
#include "model/LevelOrWaitProgress.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZValue.h"
#include "model/knowledge/BKCategoryRemoval.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBCategory.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

namespace {

// Truth-value codes of the row's BoolTypeID. SubtractBase reacts to these two only.
constexpr int32_t kBoolTrue = 2;
constexpr int32_t kBoolFalse = 3;
// Deleting more items than this, or saving more renumbered categories,
// shows a wait dialog.
constexpr int32_t kDeletionWaitItems = 100;
constexpr int32_t kOrderWaitCategories = 100;

// Ord -1: after the attribute's last ordinary category, or -1 without one.
int32_t OrdAfterLast(const CQZAttribute& attribute, int32_t ord) {
  if (ord != -1)
    return ord;
  // The list is sorted by Ord, so its last element has the highest: with Ords 0, 1 and 4 the new
  // category gets 5.
  const CSortQZCategoryOrderArray& list = attribute.Categories();
  return list.IsEmpty() ? -1 : list.GetCategory(list.GetSize() - 1)->GetOrd() + 1;
}

std::unique_ptr<CDBCategory> NewCategoryRow(CQZAttribute& attribute, int32_t subTypeID, const std::string& name,
                                            int32_t ord) {
  return std::make_unique<CDBCategory>(CDBCategory::NewID(), attribute.GetAttributeRecord(),
                                       FindDBCategorySubType(subTypeID, GetGlobalMetabaseTables()), name,
                                       OrdAfterLast(attribute, ord));
}

// Copies the row's own fields only; values or intervals are up to the derived kind. The Ord of -1
// goes straight to the row, without OrdAfterLast, so the copy gets no position here.
std::unique_ptr<CDBCategory> CopiedCategoryRow(const CQZCategory& source, CQZAttribute& attribute) {
  const CDBCategory* from = source.GetCategoryRecord();
  auto row = std::make_unique<CDBCategory>(CDBCategory::NewID(), attribute.GetAttributeRecord(), from->GetSubType(),
                                           from->GetName(), -1);
  row->SetNotice(from->GetNotice());
  row->SetBoolTypeID(from->GetBoolTypeID());
  row->SetXCategory(from->IsXCategory());
  row->SetIncludeNull(from->IsIncludeNull());
  return row;
}

} // namespace

CQZCategory::CQZCategory(CQZAttribute& attribute, CDBCategory* record)
    : CDBWrapName(record), m_attribute(&attribute) {}

CQZCategory::CQZCategory(CQZAttribute& attribute, int32_t subTypeID, const std::string& name, int32_t ord)
    : CDBWrapName(NewCategoryRow(attribute, subTypeID, name, ord)), m_attribute(&attribute) {}

CQZCategory::CQZCategory(const CQZCategory& source, CQZAttribute& attribute)
    : CDBWrapName(CopiedCategoryRow(source, attribute)), m_attribute(&attribute) {
  ClearCardsReady();
}

// A borrowed card belongs to the bit-string cache, which frees it (and may
// have done so already: the slot does not read it).
CQZCategory::~CQZCategory() = default;

CDBCategory* CQZCategory::GetCategoryRecord() const { return static_cast<CDBCategory*>(GetRecord()); }

std::string CQZCategory::GetCategoryName() const { return CDBWrapName::GetName(); }

int32_t CQZCategory::GetOrd() const { return GetCategoryRecord()->GetOrd(); }

bool CQZCategory::IsXCategory() const { return GetCategoryRecord()->IsXCategory(); }

bool CQZCategory::IsIncludeNull() const { return GetCategoryRecord()->IsIncludeNull(); }

int32_t CQZCategory::GetBoolTypeID() const { return GetCategoryRecord()->GetBoolTypeID(); }

void CQZCategory::ClearCardsReady() { m_attribute->CategoriesChanged(); }

bool CQZCategory::Add() {
  if (!CDBWrapName::Add())
    return false;
  ClearCardsReady();
  return true;
}

bool CQZCategory::IsRegistered() const {
  // An X-category is never in the ordered list, so the attribute's separate X-category pointer is
  // compared as well.
  return m_attribute->Categories().IndexOfElement(this) != -1 || m_attribute->GetXCategory() == this;
}

bool CQZCategory::Remove() { return RemoveKnowledgeNamingCategory(*this) && CDBWrapName::Remove(); }

// The X flag must be the same here and in Unregister. If it were set in between, Unregister would
// skip the list and leave a pointer to this category in it.
void CQZCategory::Register() {
  if (!IsXCategory())
    ListIn(m_attribute->Categories());
}

void CQZCategory::Unregister() {
  if (!IsXCategory())
    UnlistFrom(m_attribute->Categories());
}

std::string CQZCategory::GetName() const { return m_attribute->GetName() + "." + GetCategoryName(); }

bool CQZCategory::GetTagValue(std::string& text, std::string_view name) {
  if (!EqualsNoCase(name, "Frequency"))
    return CDBWrapName::GetTagValue(text, name);
  // The result can be ignored because a failed build leaves either no card, reported as "Not
  // computed", or the card at hand.
  if (!m_attribute->AreCardsReady())
    (void)m_attribute->BuildCategoryCards(-1); // a failure is reported where the cards are built
  const CKartaVlastnosti* card = GetKarta();
  text = card == nullptr ? "Not computed" : std::to_string(card->Count());
  return true;
}

int32_t CQZCategory::GetParentID() const { return m_attribute->GetAttributeRecord()->GetID(); }

std::unique_ptr<CQZCategory> CQZCategory::Clone(CQZAttribute&) const { return nullptr; }

std::string CQZCategory::GetText() const { return m_attribute->GetName() + "." + std::to_string(GetOrd()); }

bool CQZCategory::Contains(const CQZValue&) const { return false; }
bool CQZCategory::ContainsLong(int32_t) const { return false; }
bool CQZCategory::ContainsDouble(double) const { return false; }
bool CQZCategory::ContainsBool(bool) const { return false; }
bool CQZCategory::ContainsText(std::string_view) const { return false; }

// Goes through the virtual ContainsText, so a kind that holds date keys needs to override only
// that. 5 March 2024 is asked as "20240305".
bool CQZCategory::ContainsDate(int32_t year, int32_t month, int32_t day) const {
  return ContainsText(FormatDateKey(year, month, day));
}

bool CQZCategory::OverlapsInterval(const CQZInterval&) const { return false; }

bool CQZCategory::HasValueSubType(int32_t) const { return true; }

bool CQZCategory::Overlaps(const CQZCategory& other) const { return IsIncludeNull() && other.IsIncludeNull(); }

// Flags are changed in memory first and then saved together. An `other` with code 2 (true) leaves
// this category with 3 (false), code 3 leaves 2, and any other code leaves the truth value as it
// was. If the save fails, both old values are put back in the row; the cards stay marked stale,
// which costs no more than a rebuild.
bool CQZCategory::SubtractBase(const CQZCategory& other) {
  CDBCategory* row = GetCategoryRecord();
  const bool includedNull = row->IsIncludeNull();
  const int32_t boolType = row->GetBoolTypeID();
  if (other.IsIncludeNull())
    SetIncludeNULL(false);
  if (other.GetBoolTypeID() == kBoolTrue)
    GetCategoryRecord()->SetBoolTypeID(kBoolFalse);
  else if (other.GetBoolTypeID() == kBoolFalse)
    GetCategoryRecord()->SetBoolTypeID(kBoolTrue);
  if (Save())
    return true;
  // Nothing was stored: memory goes back to what is.
  row->SetIncludeNull(includedNull);
  row->SetBoolTypeID(boolType);
  return false;
}

bool CQZCategory::Subtract(const CQZCategory& other, bool& emptied) {
  emptied = false;
  return IsEmpty() || SubtractBase(other);
}

// The base knows only NULL as content, so a kind with values or intervals has to widen this test.
bool CQZCategory::IsEmpty() const { return !IsIncludeNull(); }

void CQZCategory::SetIncludeNULL(bool flag) {
  GetCategoryRecord()->SetIncludeNull(flag);
  ClearCardsReady();
}

void CQZCategory::SetKarta(CardPools& pools, std::unique_ptr<CKartaVlastnosti> card) {
  // The old card is given back to the pools while the slot still knows whether it is owned or
  // borrowed; the assignment replaces that knowledge.
  m_card.Release(pools);
  m_card = CardSlot::Owned(std::move(card));
}

void CQZCategory::BorrowKarta(CardPools& pools, CKartaVlastnosti* card) {
  m_card.Release(pools);
  m_card = CardSlot::Borrowed(card);
}

// Without a card every row reads as not set, and SetRow does nothing.
bool CQZCategory::IsRowSet(int32_t row) const { return m_card.Get() != nullptr && m_card.Get()->IsSet(row); }

void CQZCategory::SetRow(int32_t row) {
  if (m_card.Get() != nullptr)
    (void)m_card.Get()->Set(row); // a row outside the card is logged by the card
}

int32_t CQZCategory::GetValueSubTypeID() const { return m_attribute->GetValueSubTypeID(); }

std::unique_ptr<CWaitDlg> CQZCategory::OpenDeletionWait(std::string_view items, int32_t count) const {
  // 100 items still give no dialog, 101 do. Null also comes back when the dialog cannot be
  // created, so callers must test the result and delete either way.
  if (count <= kDeletionWaitItems || LoadOptions::Current().NoProgress)
    return nullptr;
  auto wait = std::make_unique<CWaitDlg>(kWaitDlgTemplate, 0, ProcessContext::Current()->Progress().GetDialogHooks());
  if (!wait->CreateModeless(nullptr))
    return nullptr;
  wait->SetMessageText("Deleting " + std::string(items) + " form category '" + GetCategoryName() + "'...");
  wait->SetRange(0, count);
  return wait;
}

std::string CQZCategory::GetJson() const { return "{\"Category\":\"" + HtmlEncode(GetCategoryName()) + "\"}"; }

std::string FormatDateKey(int32_t year, int32_t month, int32_t day) {
  char text[32];
  // Zero padding makes keys with four-digit years sort as text in date order. snprintf cuts off
  // whatever would overrun the buffer.
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
  return text;
}

int CSortQZCategoryOrderArray::Compare(const CDBWrap* a, const CDBWrap* b) const {
  const int32_t x = static_cast<const CQZCategory*>(a)->GetOrd();
  const int32_t y = static_cast<const CQZCategory*>(b)->GetOrd();
  if (x != y)
    return x < y ? -1 : 1;
  // Equal Ords do occur, for example while RenumberOrder moves a category to an Ord another one
  // still holds, so the base comparison breaks the tie.
  return CSortDBWrapArray::Compare(a, b);
}

bool CSortQZCategoryOrderArray::FindIndexByName(std::string_view name, int32_t& index) const {
  for (index = 0; index < GetSize(); ++index)
    if (EqualsNoCase(GetCategory(index)->GetCategoryName(), name))
      return true;
  // On a miss the loop leaves index at the list's size, so it is reset to -1.
  index = -1;
  return false;
}

bool CSortQZCategoryOrderArray::FindPosByName(std::string_view name, int32_t& index) const {
  return FindIndexByName(name, index);
}

CQZCategory* CSortQZCategoryOrderArray::FindByName(std::string_view name) const {
  int32_t index = 0;
  return FindIndexByName(name, index) ? GetCategory(index) : nullptr;
}

// Works in two passes: all Ords are corrected in memory, then the changed rows are saved. Ords 0,
// 2, 5 become 0, 1, 2; the first category is skipped and the other two are saved. A failed save
// returns at once, with the remaining categories renumbered in memory only.
bool RenumberOrder(CSortQZCategoryOrderArray& categories) {
  CAutoOnOff quiet(CDBWrap::ActivityLogSuppressed);
  // The positions are taken before any category moves: a category moved
  // to its new Ord may pass others still waiting for theirs.
  const std::vector<CDBWrap*> order(categories.begin(), categories.end());
  std::vector<CQZCategory*> changed;
  for (size_t i = 0; i < order.size(); ++i) {
    auto* category = static_cast<CQZCategory*>(order[i]);
    if (category->GetOrd() == static_cast<int32_t>(i))
      continue;
    // The category leaves the list before its sort key changes and goes back in afterwards.
    // Changing Ord in place would leave the list out of order and break its searches.
    category->Unregister();
    category->GetCategoryRecord()->SetOrd(static_cast<int32_t>(i));
    category->Register();
    changed.push_back(category);
  }
  const auto count = static_cast<int32_t>(changed.size());
  LevelOrWaitProgress progress("Updating category order", count, {count > kOrderWaitCategories});
  for (CQZCategory* category : changed) {
    // An interrupt is not a failure: the loop ends and the result is still true.
    if (progress.Interrupted())
      break;
    if (!category->Save())
      return false;
    progress.Step();
  }
  return true;
}

} // namespace zelkor
