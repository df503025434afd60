/*
 * Handles the literals of a hypothesis cedent in groups, one group per partial cedent of the task,
 * and turns them into text, JSON, list-box items, bit cards and row tests. A group joins its
 * literals with its own operator, while a list of groups joins them with AND. Load has to fill the
 * list before the literals register, because a literal looks up its group by settings at that
 * moment and stays without one if the lookup fails. The list-level comparisons pair up groups by
 * operator and literals, not by position or definition.
 */
#include "hypotheses/CQZFTCedentPart.h"

#include <algorithm>
#include <string_view>
#include <tuple>

#include "core/files/AppLog.h"
#include "core/texts/ConnectorTexts.h"
#include "core/process/ProcessContext.h"
#include "core/texts/Texts.h"
#include "hypotheses/CQZHypothesis.h"
#include "model/ObjectOwnership.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataTable.h"
#include "schema/description/CDBDataTable.h"
#include "schema/results/CDBFTCedent.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/system/BuiltInRows.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZTaskTop.h"

namespace zelkor {
namespace {

constexpr std::string_view kEllipsis = "...";

// A null row counts as 0, so it compares equal to a row whose Ord is 0. The downcast is unchecked:
// pass only rows that really are CDBObjectList objects.
int32_t OrdOf(const CDBObject* row) {
  const auto* list = static_cast<const CDBObjectList*>(row);
  return list == nullptr ? 0 : list->GetOrd();
}

// Sort key compared from left to right: (1, 2, 9) comes before (1, 3, 1), because the second
// number already decides. A part without a row gets zeros throughout.
std::tuple<int32_t, int32_t, int32_t> PartOrds(const CQZFTCedentPart& part) {
  const CDBFTCedent* row = part.GetCedentRecord();
  if (row == nullptr)
    return {0, 0, 0};
  return {OrdOf(row->GetCedentType()), OrdOf(row->GetActionState()),
          row->GetDefinition() == nullptr ? 0 : row->GetDefinition()->GetOrd()};
}

std::string_view SeparatorOf(const CQZFTCedentPart& part) {
  return part.IsDisjunction() ? kBarSeparator : kAndSeparator;
}

// Null when no process context is current, so callers have to test the result before making or
// releasing a card.
CardPools* PartCardPools() {
  ProcessContext* context = ProcessContext::Current();
  return context == nullptr ? nullptr : context->Cards();
}

// Takes the card over, so the caller's pointer is null afterwards, and a null card is accepted.
// Without pools the card is simply destroyed when the parameter goes out of scope.
void ReleaseCard(std::unique_ptr<CKartaVlastnosti> card) {
  if (card != nullptr && PartCardPools() != nullptr)
    CKartaVlastnosti::Release(*PartCardPools(), std::move(card));
}

// The same literal count and operator, and x's literals hold y's.
bool PlainMatch(const CQZFTCedentPart& x, const CQZFTCedentPart& y) {
  // With equal counts the one-way Holds test is enough to show equality, provided neither list has
  // the same literal twice: {A, B} against {A, C} fails at C.
  return x.Literals().GetSize() == y.Literals().GetSize() && x.GetBoolOpTypeID() == y.GetBoolOpTypeID() &&
         x.Literals().Holds(y.Literals());
}

// x has every literal of y and at least one more, as {A, B} has over {A}. Disjunctions are refused
// because a further literal narrows an AND but widens an OR.
bool ExtensionMatch(const CQZFTCedentPart& x, const CQZFTCedentPart& y) {
  return y.Literals().GetSize() < x.Literals().GetSize() && !x.IsDisjunction() && !y.IsDisjunction() &&
         x.Literals().StrictlyExtends(y.Literals());
}

// Here x is the side with fewer categories: each of its literals must equal a literal of y or use
// a strict subset of that literal's categories.
bool CategoryMatch(const CQZFTCedentPart& x, const CQZFTCedentPart& y) {
  if (x.GetBoolOpTypeID() != y.GetBoolOpTypeID())
    return false;
  // A conjunction needs equal counts and at least one strict subset, so two equal conjunctions do
  // not match here.
  if (!x.IsDisjunction())
    return x.Literals().GetSize() == y.Literals().GetSize() && y.Literals().CoversByCategories(x.Literals(), true);
  // A disjunction y may have extra literals, and no strict subset is demanded. Equal disjunctions
  // would therefore pass too, which is why EveryElementExtends tries PlainMatch first.
  return y.Literals().GetSize() >= x.Literals().GetSize() && y.Literals().CoversByCategories(x.Literals(), false);
}

enum class Match { None, Plain, Wider };

// Every element of `self` needs a partner in `other`: a plain match or the
// wider one; true when all have one and at least one was wider.
template <class Wider>
bool EveryElementExtends(const CSortQZFTCedentPartOrderArray& self, const CSortQZFTCedentPartOrderArray& other,
                         Wider wider) {
  bool widened = false;
  for (int32_t i = 0; i < self.GetSize(); ++i) {
    Match match = Match::None;
    // The search ends at the first partner of either kind. The plain test comes first for each
    // pair, so equal parts are not counted as wider.
    for (int32_t j = 0; j < other.GetSize() && match == Match::None; ++j) {
      if (PlainMatch(*self.GetPart(i), *other.GetPart(j)))
        match = Match::Plain;
      else if (wider(*self.GetPart(i), *other.GetPart(j)))
        match = Match::Wider;
    }
    if (match == Match::None)
      return false;
    widened = widened || match == Match::Wider;
  }
  // False when all partners were plain: a list is no extension of an equal one. An empty `self`
  // also ends here with false.
  return widened;
}

} // namespace

// The literal list starts empty; literals enter it themselves in CQZFTLiteral::Register.
CQZFTCedentPart::CQZFTCedentPart(CDBFTCedent* record, CQZHypothesis* owner, CQZFTCedentSettings* settings)
    : CDBWrap(record), m_owner(owner), m_settings(settings) {}

// The downcast holds because the constructor accepts no other row type.
CDBFTCedent* CQZFTCedentPart::GetCedentRecord() const { return static_cast<CDBFTCedent*>(GetRecord()); }

int32_t CQZFTCedentPart::GetBoolOpTypeID() const {
  const CDBFTCedent* row = GetCedentRecord();
  const CDBObject* op = row == nullptr ? nullptr : row->GetBoolOpType();
  // A missing row or operator counts as conjunction, so separators, cards and row tests all fall
  // back to AND together.
  return op == nullptr ? CodeID(BoolOpType::Conjunction) : op->GetID();
}

bool CQZFTCedentPart::IsDisjunction() const { return GetBoolOpTypeID() == CodeID(BoolOpType::Disjunction); }

bool CQZFTCedentPart::IsRegistered() const {
  const CDBFTCedent* row = GetCedentRecord();
  if (m_owner == nullptr || row == nullptr)
    return false;
  // Membership is looked up in the hypothesis's list rather than kept in a flag, so it cannot
  // drift from the list's real content.
  return m_owner->GetCedentPartList(row->GetCedentType(), row->GetActionState()).IndexOfElement(this) != -1;
}

// The part enters the sorted list for its cedent type and action state before the hypothesis is
// told of it; the base class comes last. Without an owner or a row only the base step runs.
void CQZFTCedentPart::Register() {
  if (const CDBFTCedent* row = GetCedentRecord(); m_owner != nullptr && row != nullptr) {
    ListIn(m_owner->GetCedentPartList(row->GetCedentType(), row->GetActionState()));
    m_owner->AddCedentPart(this);
  }
  CDBWrap::Register();
}

void CQZFTCedentPart::Unregister() {
  if (const CDBFTCedent* row = GetCedentRecord(); m_owner != nullptr && row != nullptr) {
    m_owner->RemoveCedentPart(this);
    // The list is found again from the row's cedent type and action state, so these must not
    // change between Register and Unregister, or the part would be sought in another list.
    UnlistFrom(m_owner->GetCedentPartList(row->GetCedentType(), row->GetActionState()));
  }
  CDBWrap::Unregister();
}

bool CQZFTCedentPart::GetTagValue(std::string& text, std::string_view name) {
  if (name.empty() || EqualsNoCase(name, "Name")) {
    text = GetText();
    return true;
  }
  return CDBWrap::GetTagValue(text, name);
}

bool CQZFTCedentPart::GetTagArray(TagArray*& array, std::string_view name) {
  if (CDBWrap::GetTagArray(array, name))
    return true;
  if (!EqualsNoCase(name, "LiteralI"))
    return false;
  // The caller gets a pointer to the member itself: it must not free it, nor use it after the part
  // is gone.
  array = &m_literals;
  return true;
}

// Two conjunctive literals with the texts A(1) and B(2) give "A(1) & B(2)". Without literals the
// text is empty; the placeholder for an empty cedent belongs to the list's GetText.
std::string CQZFTCedentPart::GetText() const {
  std::string text;
  for (int32_t i = 0; i < m_literals.GetSize(); ++i) {
    if (i > 0)
      text += SeparatorOf(*this);
    text += m_literals.GetLiteral(i)->GetText();
  }
  return text;
}

std::string CQZFTCedentPart::GetJson() const {
  const CDBFTCedent* row = GetCedentRecord();
  const auto* op = static_cast<const CDBObjectList*>(row == nullptr ? nullptr : row->GetBoolOpType());
  // A missing operator is written as an empty name here, whereas GetBoolOpTypeID treats it as
  // conjunction.
  std::string text = "{\"BoolOpType\":\"" + (op == nullptr ? std::string() : op->GetKeyName()) + "\",\"Literals\":[";
  for (int32_t i = 0; i < m_literals.GetSize(); ++i) {
    if (i > 0)
      text += ",";
    text += m_literals.GetLiteral(i)->GetJson();
  }
  return text + "]}";
}

// Chooses among three layouts. A linked sequence of two or more literals goes to
// AddLinkedSequenceParts, an unlinked sequence of three or more shows its first and last literal
// in full, and everything else lists each literal. Without settings the full list is used.
void CQZFTCedentPart::GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const {
  const CDBFTCedentSettings* row = m_settings == nullptr ? nullptr : m_settings->GetCedentRecord();
  const bool sequence = row != nullptr && row->GetSequenceOfLiteralsOnly();
  const bool linked = row != nullptr && row->GetLinkedCoefficients();
  const int32_t count = m_literals.GetSize();
  const std::string separator(SeparatorOf(*this));
  if (sequence && linked) {
    // A single literal of a linked sequence has no compact form: it shows
    // as itself.
    if (count >= 2) {
      AddLinkedSequenceParts(list, key, separator);
      return;
    }
  } else if (sequence && count >= 3) {
    // Three is the least count at which something is left out: five literals appear as the first,
    // an ellipsis and the fifth, while two are listed in full by the loop below.
    m_literals.GetLiteral(0)->GetHighlightParts(list, key);
    list.Add(list.MakeItem(key, separator));
    list.Add(list.MakeItem(key, std::string(kEllipsis)));
    list.Add(list.MakeItem(key, separator));
    m_literals.GetLiteral(count - 1)->GetHighlightParts(list, key);
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0)
      list.Add(list.MakeItem(key, separator));
    m_literals.GetLiteral(i)->GetHighlightParts(list, key);
  }
}

// Shows the first literal by name without its categories, then an ellipsis, then the end of the
// last name with the last literal's categories. The list must not be empty, which the caller
// ensures by asking for two literals.
void CQZFTCedentPart::AddLinkedSequenceParts(CSExtListBoxHiliteArray& list, intptr_t key,
                                             std::string_view separator) const {
  const CQZFTLiteral& first = *m_literals.GetLiteral(0);
  const CQZFTLiteral& last = *m_literals.GetLiteral(m_literals.GetSize() - 1);
  first.AddHighlightParts(list, key, first.ShowsName(), true);
  list.Add(list.MakeItem(key, std::string(separator)));
  list.Add(list.MakeItem(key, std::string(kEllipsis)));
  list.Add(list.MakeItem(key, std::string(separator)));
  if (first.ShowsName()) {
    const std::string firstName = first.GetAttributeName();
    const std::string lastName = last.GetAttributeName();
    // Finds where the last name departs from the first, stopping at the end of the shorter one:
    // "Temp1" and "Temp7" leave "7", "Temp1" and "Temp10" leave "0". Equal names leave an empty
    // item.
    const auto shared = std::mismatch(firstName.begin(), firstName.end(), lastName.begin(), lastName.end());
    EXTLISTBOXHILITESTRUCT name = list.MakeItem(key, std::string(shared.second, lastName.end()));
    name.style = list.m_attributeStyle;
    list.Add(std::move(name));
  }
  // The name is switched off because its end is already in the list. The categories are shown
  // whatever the literal's own hide setting says.
  last.AddHighlightParts(list, key, false, false);
}

// The first literal's card becomes the running result and the later ones are folded into it. The
// caller owns the card returned and should give it back to the pools, as the list's GetKarta does.
std::unique_ptr<CKartaVlastnosti> CQZFTCedentPart::GetKarta() const {
  std::unique_ptr<CKartaVlastnosti> card;
  if (m_literals.IsEmpty()) {
    // No literal: the empty card of the matrix's length.
    CardPools* pools = PartCardPools();
    const CQZTask* task = m_settings == nullptr ? nullptr : m_settings->GetTask();
    const CQZDataTable* matrix = task == nullptr ? nullptr : task->GetDataMatrix();
    if (matrix == nullptr)
      return nullptr;
    // A negative record count is raised to 0, so the card's length is never below zero.
    const int32_t length = std::max(0, matrix->GetDataTableRecord()->GetRecordCount());
    return pools == nullptr ? nullptr : CKartaVlastnosti::Create(*pools, CKartaVlastnosti::kKindBit, length, false);
  }
  for (int32_t i = 0; i < m_literals.GetSize(); ++i) {
    std::unique_ptr<CKartaVlastnosti> literalCard = m_literals.GetLiteral(i)->GetKarta();
    if (literalCard == nullptr) {
      // A result that lacks one literal would look like a valid card, so it is given up and null
      // reports the failure. When the first literal fails there is nothing to release, which
      // ReleaseCard accepts.
      ReleaseCard(std::move(card));
      return nullptr;
    }
    if (card == nullptr) {
      card = std::move(literalCard);
      continue;
    }
    if (IsDisjunction())
      card->Or(*literalCard);
    else
      card->And(*literalCard);
    // Releasing inside the loop keeps no more than the running result and one literal's card in
    // hand, however many literals there are.
    ReleaseCard(std::move(literalCard));
  }
  return card;
}

bool CQZFTCedentPart::ContainsRow(int32_t row) const {
  // Without literals no row is held, even for a conjunction. This agrees with the empty card from
  // GetKarta.
  if (m_literals.IsEmpty())
    return false;
  for (int32_t i = 0; i < m_literals.GetSize(); ++i) {
    const bool held = m_literals.GetLiteral(i)->ContainsRow(row);
    // One literal can settle the answer: true settles an OR, false settles an AND. For an AND with
    // the results true, false the second equals IsDisjunction(), so false is returned at once.
    if (held == IsDisjunction())
      return held;
  }
  // No literal settled it, so all were true for an AND and all were false for an OR.
  return !IsDisjunction();
}

int CSortQZFTCedentPartOrderArray::Compare(const CDBWrap* a, const CDBWrap* b) const {
  const auto xs = PartOrds(*static_cast<const CQZFTCedentPart*>(a));
  const auto ys = PartOrds(*static_cast<const CQZFTCedentPart*>(b));
  if (xs != ys)
    return xs < ys ? -1 : 1;
  // Equal Ords fall through to the base order, so that different parts with the same key can still
  // be told apart.
  return CSortDBWrapArray::Compare(a, b);
}

bool CSortQZFTCedentPartOrderArray::Load(CQZHypothesis& hypothesis, const CDBObject* cedentType,
                                         const CDBObject* actionState) {
  CDBHypothesis* row = hypothesis.GetHypothesisRecord();
  CQZTaskTop* task = hypothesis.GetTask();
  // No row or no task means there is nothing to load, which counts as success and leaves the list
  // as it was.
  if (row == nullptr || task == nullptr)
    return true;
  for (CDBFTCedent* cedentRow : row->GetCedentArray(cedentType, actionState).Snapshot()) {
    // The settings object found here is the one the part keeps, and FindBySettings later compares
    // that same pointer to bring literals to their part.
    auto* settings = static_cast<CQZFTCedentSettings*>(task->GetAllCedentSettings().FindByRecord(cedentRow->GetDefinition()));
    if (settings == nullptr) {
      LogError("The partial cedent (ID= " + std::to_string(cedentRow->GetID()) +
               ") of the hypothesis (ID= " + std::to_string(row->GetID()) + ") has no partial cedent in its task.");
      return false;
    }
    if (!LinkAndHandOver(std::make_unique<CQZFTCedentPart>(cedentRow, &hypothesis, settings)))
      return false;
  }
  return true;
}

// Compares addresses, not contents. Null tells CQZFTLiteral::Register that the literal has no part
// to join.
CQZFTCedentPart* CSortQZFTCedentPartOrderArray::FindBySettings(const CQZFTCedentSettings* settings) const {
  for (int32_t i = 0; i < GetSize(); ++i)
    if (GetPart(i)->GetSettings() == settings)
      return GetPart(i);
  return nullptr;
}

// The whole list has to be counted before any text is written. "A or B" beside a part C needs
// brackets, but not when it stands alone or when the other parts have no literals.
bool CSortQZFTCedentPartOrderArray::NeedsBrackets() const {
  int32_t withLiterals = 0;
  bool wideDisjunction = false;
  for (int32_t i = 0; i < GetSize(); ++i) {
    const CQZFTCedentPart& part = *GetPart(i);
    withLiterals += part.Literals().IsEmpty() ? 0 : 1;
    wideDisjunction = wideDisjunction || (part.IsDisjunction() && part.Literals().GetSize() > 1);
  }
  return wideDisjunction && withLiterals > 1;
}

std::string CSortQZFTCedentPartOrderArray::GetText() const {
  // Only a list without parts gets the placeholder. If there are parts but none has literals, the
  // loop skips them all and the text is empty.
  if (IsEmpty())
    return std::string(kEmptyCedentText);
  const bool brackets = NeedsBrackets();
  std::string text;
  bool first = true;
  for (int32_t i = 0; i < GetSize(); ++i) {
    const CQZFTCedentPart& part = *GetPart(i);
    if (part.Literals().IsEmpty())
      continue;
    // A flag is used instead of i > 0 because skipped parts still advance the index; a leading
    // part without literals would otherwise leave a separator at the front.
    if (!first)
      text += kAndSeparator;
    first = false;
    const bool bracketed = brackets && part.IsDisjunction() && part.Literals().GetSize() > 1;
    text += bracketed ? "[" + part.GetText() + "]" : part.GetText();
  }
  return text;
}

// Unlike the text, the JSON keeps parts without literals, so the array has one entry per part.
std::string CSortQZFTCedentPartOrderArray::GetJson() const {
  std::string text = "[";
  for (int32_t i = 0; i < GetSize(); ++i) {
    if (i > 0)
      text += ",";
    text += GetPart(i)->GetJson();
  }
  return text + "]";
}

// Follows the same skipping, separator and bracket rules as GetText, so a change to one needs the
// same change in the other.
void CSortQZFTCedentPartOrderArray::GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const {
  if (IsEmpty()) {
    list.Add(list.MakeItem(key, std::string(kEmptyCedentText)));
    return;
  }
  const bool brackets = NeedsBrackets();
  bool first = true;
  for (int32_t i = 0; i < GetSize(); ++i) {
    const CQZFTCedentPart& part = *GetPart(i);
    if (part.Literals().IsEmpty())
      continue;
    if (!first)
      list.Add(list.MakeItem(key, std::string(kAndSeparator)));
    first = false;
    const bool bracketed = brackets && part.IsDisjunction() && part.Literals().GetSize() > 1;
    if (bracketed)
      list.Add(list.MakeItem(key, "["));
    part.GetHighlightParts(list, key);
    if (bracketed)
      list.Add(list.MakeItem(key, "]"));
  }
}

bool CSortQZFTCedentPartOrderArray::GetKarta(std::unique_ptr<CKartaVlastnosti>& card) const {
  // Whatever card the caller passes in is released first, so an old result cannot remain. After a
  // failure or for an empty list the pointer is null, and only the return value tells these two
  // apart.
  ReleaseCard(std::move(card));
  for (int32_t i = 0; i < GetSize(); ++i) {
    std::unique_ptr<CKartaVlastnosti> partCard = GetPart(i)->GetKarta();
    if (partCard == nullptr) {
      ReleaseCard(std::move(card));
      return false;
    }
    if (card == nullptr) {
      card = std::move(partCard);
      continue;
    }
    card->And(*partCard);
    ReleaseCard(std::move(partCard));
  }
  return true;
}

// A part without literals holds no row, so a single such part makes the answer false for every
// row, just as its empty card does in GetKarta.
bool CSortQZFTCedentPartOrderArray::ContainsRow(int32_t row) const {
  for (int32_t i = 0; i < GetSize(); ++i)
    if (!GetPart(i)->ContainsRow(row))
      return false;
  return true;
}

// Order and definitions do not matter: a part may be matched by a part at another position if
// operator and literals agree.
bool CSortQZFTCedentPartOrderArray::IsEqual(const CSortQZFTCedentPartOrderArray& other) const {
  if (GetSize() != other.GetSize())
    return false;
  for (int32_t i = 0; i < other.GetSize(); ++i) {
    const CQZFTCedentPart& wanted = *other.GetPart(i);
    bool found = false;
    for (int32_t j = 0; j < GetSize() && !found; ++j) {
      const CQZFTCedentPart& mine = *GetPart(j);
      found = mine.Literals().GetSize() == wanted.Literals().GetSize() &&
              mine.GetBoolOpTypeID() == wanted.GetBoolOpTypeID() && wanted.Literals().Holds(mine.Literals());
    }
    if (!found)
      return false;
  }
  return true;
}

// The receiver is the side with more literals: {A, B} extends {A}. An empty list extends nothing.
bool CSortQZFTCedentPartOrderArray::IsExtensionByLiterals(const CSortQZFTCedentPartOrderArray& other) const {
  if (IsEmpty() || GetSize() < other.GetSize())
    return false;
  return EveryElementExtends(*this, other, ExtensionMatch);
}

// The receiver is the side with fewer categories: a single literal A(1) counts as an extension of
// A(1, 2), not the other way round. The part counts must be equal.
bool CSortQZFTCedentPartOrderArray::IsExtensionByCategories(const CSortQZFTCedentPartOrderArray& other) const {
  if (IsEmpty() || GetSize() != other.GetSize())
    return false;
  return EveryElementExtends(*this, other, CategoryMatch);
}

bool CSortQZFTCedentPartArray::CollectAttributes(Borrowing<CSortDBWrapArray>& attributes) const {
  for (int32_t i = 0; i < GetSize(); ++i) {
    const auto& part = *static_cast<const CQZFTCedentPart*>(GetAt(i));
    for (int32_t j = 0; j < part.Literals().GetSize(); ++j) {
      CQZAttribute* attribute = part.Literals().GetLiteral(j)->GetAttribute();
      // Several literals may use the same attribute, so it is looked up first and entered only
      // once. Literals without an attribute are passed over.
      if (attribute != nullptr && attributes.IndexOfElement(attribute) == -1)
        (void)attributes.InsertElement(attribute);
    }
  }
  return !attributes.IsEmpty();
}

} // namespace zelkor
