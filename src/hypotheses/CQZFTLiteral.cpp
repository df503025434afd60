/*
 * Implements one literal, a set of categories of one attribute with an optional negation, together
 * with the ordered list of literals and its comparisons. The categories are held twice, as
 * coefficient rows under the literal's row and as the object list m_categories, and the two must
 * stay in step: loading builds the list from the rows, adding and removing change both.
 * Registering puts the literal into its cedent and, unless the task is generating, into the
 * matching partial cedent. Texts, cards and row tests all read m_categories, so they are right
 * only once it has been filled.
 */
#include "hypotheses/CQZFTLiteral.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/files/AppLog.h"
#include "core/texts/ConnectorTexts.h"
#include "core/process/ProcessContext.h"
#include "core/texts/TextEscape.h"
#include "core/texts/Texts.h"
#include "hypotheses/CQZFTCedent.h"
#include "hypotheses/CQZFTCedentPart.h"
#include "hypotheses/CQZHypothesis.h"
#include "model/CQZObjectArray.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CategoryListTexts.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBCategory.h"
#include "schema/results/CDBFTLiteral.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTaskTop.h"

namespace zelkor {
namespace {

// A free function because the constructors need the row for their base class, before any member
// exists. Each missing link, such as a null owner, is passed on to the row as null instead of
// stopping the creation.
std::unique_ptr<CDBFTLiteral> NewLiteralRow(CQZFTCedent* owner, CQZFTLiteralSettings* settings, int32_t childIndex) {
  CQZHypothesis* hypothesis = owner == nullptr ? nullptr : owner->GetOwner();
  CDBHypothesis* hypothesisRow = hypothesis == nullptr ? nullptr : hypothesis->GetHypothesisRecord();
  auto* cedentType = owner == nullptr ? nullptr : static_cast<CDBCedentType*>(owner->GetCedentTypeRow());
  CDBObjectList* actionState = owner == nullptr ? nullptr : static_cast<CDBObjectList*>(owner->GetActionStateRow());
  return std::make_unique<CDBFTLiteral>(CDBFTLiteral::NewID(), hypothesisRow, cedentType, actionState,
                                        settings == nullptr ? nullptr : settings->GetLiteralRecord(), childIndex);
}

// Only the negative type yields true; missing settings or a missing type count as not negative.
bool IsNegativeGace(const CQZFTLiteralSettings* settings) {
  const CDBFTLiteralSettings* row = settings == nullptr ? nullptr : settings->GetLiteralRecord();
  return row != nullptr && row->GetGaceType() != nullptr && row->GetGaceType()->GetID() == CodeID(GaceType::Negative);
}

CardPools* LiteralCardPools() {
  ProcessContext* context = ProcessContext::Current();
  return context == nullptr ? nullptr : context->Cards();
}

const CDBFTLiteralSettings* SettingsRow(const CQZFTLiteral& literal) {
  return literal.GetSettings() == nullptr ? nullptr : literal.GetSettings()->GetLiteralRecord();
}

// The partial-cedent definition's Ord and the literal setting's Ord.
std::pair<int32_t, int32_t> DefinitionOrds(const CQZFTLiteral& literal) {
  // Literals without settings all share the key (0, 0), so among themselves they are ordered by
  // the base comparison in Compare.
  const CDBFTLiteralSettings* row = SettingsRow(literal);
  if (row == nullptr)
    return {0, 0};
  return {row->GetCedent() == nullptr ? 0 : row->GetCedent()->GetOrd(), row->GetOrd()};
}

} // namespace

// Wraps a row that already exists. Its categories are not read here; LinkAfterLoad brings them in.
CQZFTLiteral::CQZFTLiteral(CDBFTLiteral* record, CQZFTCedent* owner, CQZFTLiteralSettings* settings)
    : CDBWrap(record), m_owner(owner), m_settings(settings) {}

CQZFTLiteral::CQZFTLiteral(CQZFTCedent* owner, CQZFTLiteralSettings* settings, int32_t childIndex)
    : CDBWrap(NewLiteralRow(owner, settings, childIndex)), m_owner(owner), m_settings(settings) {
  // The base class already holds the new row at this point, so it can be changed. Settings of the
  // negative type make the literal negative from the start.
  GetLiteralRecord()->SetNegation(IsNegativeGace(settings));
}

// Makes a new row with its own ID under the given owner. The categories are not taken along;
// CopyCategories does that as a separate step because it can fail and report it. The source must
// have a row.
CQZFTLiteral::CQZFTLiteral(CQZFTCedent* owner, const CQZFTLiteral& source)
    : CDBWrap(NewLiteralRow(owner, source.m_settings, source.GetLiteralRecord()->GetChildIndex())), m_owner(owner),
      m_settings(source.m_settings) {
  // The sign comes from the source and not from the settings, since the source's row may have been
  // given another one.
  GetLiteralRecord()->SetNegation(source.GetNegation());
}

CQZFTLiteral::~CQZFTLiteral() = default;

CDBFTLiteral* CQZFTLiteral::GetLiteralRecord() const { return static_cast<CDBFTLiteral*>(GetRecord()); }

// The literal stores no attribute of its own: without settings it has none, and the methods below
// have to cope with null.
CQZAttribute* CQZFTLiteral::GetAttribute() const { return m_settings == nullptr ? nullptr : m_settings->GetAttribute(); }

bool CQZFTLiteral::GetNegation() const {
  const CDBFTLiteral* row = GetLiteralRecord();
  return row != nullptr && row->GetNegation();
}

std::vector<const CQZCategory*> CQZFTLiteral::GetLiteralCategories() const {
  std::vector<const CQZCategory*> categories;
  for (int32_t index = 0; index < m_categories.GetSize(); ++index)
    categories.push_back(m_categories.GetCategory(index));
  return categories;
}

std::string CQZFTLiteral::GetAttributeName() const {
  const CQZAttribute* attribute = GetAttribute();
  if (attribute == nullptr || attribute->GetAttributeRecord() == nullptr)
    return {};
  return attribute->GetAttributeRecord()->GetShortName();
}

// Position of the literal's first category within the attribute's own list. It is -1 without an
// attribute, without categories, or when that list does not have the category.
int32_t CQZFTLiteral::GetFirstCategoryIndex() const {
  const CQZAttribute* attribute = GetAttribute();
  if (attribute == nullptr || m_categories.IsEmpty())
    return -1;
  return attribute->Categories().IndexOfElement(m_categories.GetAt(0));
}

// Deletes the coefficient rows one at a time before the literal's own row. A category leaves the
// list only after its coefficient has gone, so after a failure m_categories still names what is
// left and a second call can carry on from there.
bool CQZFTLiteral::Remove() {
  CDBFTLiteral* row = GetLiteralRecord();
  while (row != nullptr && !m_categories.IsEmpty()) {
    const CQZCategory* category = m_categories.GetCategory(0);
    // Walks a snapshot because removing a coefficient changes the row's own collection.
    for (CDBFTCoefficient* coefficient : row->Coefficients().Snapshot()) {
      if (coefficient->GetCategory() != category->GetCategoryRecord())
        continue;
      if (!coefficient->Remove())
        return false;
      break;
    }
    m_categories.RemoveAt(0);
  }
  return CDBWrap::Remove();
}

bool CQZFTLiteral::IsRegistered() const {
  // A literal without a cedent is never registered; otherwise the cedent's list decides.
  return m_owner != nullptr && m_owner->Literals().IndexOfElement(this) != -1;
}

bool CQZFTLiteral::GetTagValue(std::string& text, std::string_view name) {
  if (name.empty() || EqualsNoCase(name, "Name")) {
    text = GetText();
    return true;
  }
  return CDBWrap::GetTagValue(text, name);
}

bool CQZFTLiteral::GetTagArray(TagArray*& array, std::string_view name) {
  if (CDBWrap::GetTagArray(array, name))
    return true;
  if (!EqualsNoCase(name, "Coefficient"))
    return false;
  // The tag asks for coefficients but gets the category objects, as a pointer to the member, which
  // stays valid only as long as the literal.
  array = &m_categories;
  return true;
}

bool CQZFTLiteral::GetReferencedObjects(CQZObjectArray& list) {
  (void)CDBWrap::GetReferencedObjects(list);
  // The settings are added to what the base class reports. The results of both calls are ignored,
  // and the answer is true in any case.
  if (m_settings != nullptr)
    (void)list.Append(m_settings);
  return true;
}

// The cedent's list comes first and the base class last. The partial cedent is an optional middle
// step: if it is not reached or finds nothing, the literal is still registered with its cedent.
void CQZFTLiteral::Register() {
  if (m_owner != nullptr) {
    ListIn(m_owner->Literals());
    CQZHypothesis* hypothesis = m_owner->GetOwner();
    CQZTaskTop* task = hypothesis == nullptr ? nullptr : hypothesis->GetTask();
    // While the task is generating, literals are not tied to partial cedents, so m_cedentPart is
    // not set here.
    if (task != nullptr && !task->IsGenerationInProgress() && m_settings != nullptr) {
      CSortQZFTCedentPartOrderArray& parts =
          hypothesis->GetCedentPartList(m_owner->GetCedentType(), m_owner->GetActionStateType());
      // The partial cedents of this cedent type and action state must be in the list by now,
      // because the lookup is not repeated later.
      m_cedentPart = parts.FindBySettings(m_settings->GetCedent());
      if (m_cedentPart != nullptr)
        ListIn(m_cedentPart->Literals());
    }
  }
  CDBWrap::Register();
}

void CQZFTLiteral::Unregister() {
  if (m_owner != nullptr)
    UnlistFrom(m_owner->Literals());
  // Uses the pointer remembered by Register instead of a new lookup, so the literal leaves the
  // right part even if the task's generation state has changed since. Clearing it prevents a
  // second removal.
  if (m_cedentPart != nullptr) {
    UnlistFrom(m_cedentPart->Literals());
    m_cedentPart = nullptr;
  }
  CDBWrap::Unregister();
}

// Rebuilds m_categories from the coefficient rows by finding each row's category object in the
// attribute. It fails at the first coefficient that cannot be resolved, and the categories entered
// before it stay.
bool CQZFTLiteral::LinkAfterLoad() {
  if (!CDBWrap::LinkAfterLoad())
    return false;
  CQZAttribute* attribute = GetAttribute();
  for (CDBFTCoefficient* coefficient : GetLiteralRecord()->Coefficients().Snapshot()) {
    // Rows that are not valid are passed over and do not count as an error.
    if (!coefficient->IsValid())
      continue;
    auto* category = attribute == nullptr
                         ? nullptr
                         : static_cast<CQZCategory*>(attribute->Categories().FindByRecord(coefficient->GetCategory()));
    // The X category is reached through its own accessor, so it is tried separately when the
    // attribute's category list has no match.
    if (category == nullptr && attribute != nullptr && attribute->GetXCategory() != nullptr &&
        attribute->GetXCategory()->GetCategoryRecord() == coefficient->GetCategory())
      category = attribute->GetXCategory();
    // A literal without an attribute also ends here at its first valid coefficient, since there is
    // nothing to search in.
    if (category == nullptr) {
      LogError("The coefficient (ID= " + std::to_string(coefficient->GetID()) + ") of the literal (ID= " +
               std::to_string(GetLiteralRecord()->GetID()) + ") names no category of its attribute.");
      return false;
    }
    (void)m_categories.InsertElement(category);
  }
  return true;
}

// The row is made first and the list is changed only when that has worked, so a failure leaves
// m_categories as it was. The category must not be null.
bool CQZFTLiteral::AddCategory(CQZCategory* category) {
  auto coefficient = std::make_unique<CDBFTCoefficient>(CDBFTCoefficient::NewID(), GetLiteralRecord(),
                                                        category->GetCategoryRecord());
  // A row whose INSERT failed is unlinked and freed by AddNewRow.
  if (AddNewRow(std::move(coefficient)) == nullptr)
    return false;
  (void)m_categories.InsertElement(category);
  return true;
}

// Stops at the first category that cannot be added and keeps those already copied. The source must
// be another literal, because AddCategory inserts into this literal's list while the source's list
// is being walked.
bool CQZFTLiteral::CopyCategories(const CQZFTLiteral& source) {
  for (const CDBWrap* category : source.m_categories)
    if (!AddCategory(static_cast<CQZCategory*>(const_cast<CDBWrap*>(category))))
      return false;
  return true;
}

// Pairs each name with its position in the attribute's list. Position -1 marks a category that has
// none there, or a literal without an attribute.
std::vector<ListedCategory> CQZFTLiteral::GetListedCategories() const {
  const CQZAttribute* attribute = GetAttribute();
  std::vector<ListedCategory> listed;
  for (const CDBWrap* element : m_categories) {
    const auto* category = static_cast<const CQZCategory*>(element);
    listed.push_back({category->GetCategoryName(),
                      attribute == nullptr ? -1 : attribute->Categories().IndexOfElement(category)});
  }
  return listed;
}

// Without an attribute the default CategoryOrder is returned, so the text functions still get a
// usable value.
CategoryOrder CQZFTLiteral::GetCategoryOrder() const {
  const CQZAttribute* attribute = GetAttribute();
  CategoryOrder order;
  if (attribute != nullptr)
    order = {attribute->HasOrderedCategories(), attribute->GetCategoryCount()};
  return order;
}

std::string CQZFTLiteral::CategoriesText() const {
  return CategoryListText(GetListedCategories(), GetCategoryOrder());
}

bool CQZFTLiteral::ShowsName() const {
  const CQZAttribute* attribute = GetAttribute();
  return attribute != nullptr && attribute->GetAttributeRecord() != nullptr &&
         attribute->GetAttributeRecord()->GetShowName();
}

bool CQZFTLiteral::HidesCoefficient() const {
  const CDBFTLiteralSettings* row = SettingsRow(*this);
  // Missing settings mean that the coefficient is shown.
  return row != nullptr && row->GetHideCoefficient();
}

// Puts together the negation sign, the name and the categories in brackets, each only if it
// applies. For a name Age and the category text "young" the result is "Age(young)", or "(young)"
// when the attribute does not show its name.
std::string CQZFTLiteral::GetText() const {
  std::string text = GetNegation() ? std::string(kNegationSign) : std::string();
  if (ShowsName())
    text += GetAttributeName();
  if (!HidesCoefficient())
    text += "(" + CategoriesText() + ")";
  return text;
}

// The show and hide settings are ignored here: name, sign and categories are written in every
// case. Each position is given as -1 instead of being looked up.
std::string CQZFTLiteral::GetJson() const {
  std::vector<ListedCategory> listed;
  for (const CDBWrap* element : m_categories)
    listed.push_back({static_cast<const CQZCategory*>(element)->GetCategoryName(), -1});
  return "{\"Attribute\":\"" + JsonEscape(GetAttributeName()) + "\",\"Negation\":" + (GetNegation() ? "1" : "0") +
         ",\"Categories\":[" + CategoryListJson(listed) + "]}";
}

void CQZFTLiteral::GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const {
  AddHighlightParts(list, key, ShowsName(), HidesCoefficient());
}

// Takes the two display choices as arguments so that a linked sequence in CQZFTCedentPart can
// override the literal's own settings. The order of the items matches GetText.
void CQZFTLiteral::AddHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key, bool showName,
                                     bool hideCoefficient) const {
  if (GetNegation())
    list.Add(list.MakeItem(key, std::string(kNegationSign)));
  if (showName) {
    EXTLISTBOXHILITESTRUCT name = list.MakeItem(key, GetAttributeName());
    name.style = list.m_attributeStyle;
    list.Add(std::move(name));
  }
  if (!hideCoefficient)
    AddCoefficientParts(list, key);
}

void CQZFTLiteral::AddCoefficientParts(CSExtListBoxHiliteArray& list, intptr_t key) const {
  list.Add(list.MakeItem(key, "("));
  AddCategoryListHighlights(GetListedCategories(), GetCategoryOrder(), list, key);
  list.Add(list.MakeItem(key, ")"));
}

// Starts from a card with no rows, ORs in the card of each category and flips the result last if
// the literal is negative. With four rows, 1100 and 0010 give 1110, and negated 0001. The caller
// owns the card.
std::unique_ptr<CKartaVlastnosti> CQZFTLiteral::GetKarta() const {
  CQZAttribute* attribute = GetAttribute();
  CardPools* pools = LiteralCardPools();
  // The attribute's bit strings have to be ready before the category cards are read below, so a
  // failure here ends the work before a card is taken from the pools.
  if (attribute == nullptr || pools == nullptr || !attribute->EnsureBitStrings())
    return nullptr;
  auto card = CKartaVlastnosti::Create(*pools, CKartaVlastnosti::kKindBit, attribute->GetRecordCount(), false);
  if (card == nullptr)
    return nullptr;
  for (const CDBWrap* element : m_categories) {
    const CKartaVlastnosti* categoryCard = static_cast<const CQZCategory*>(element)->GetKarta();
    if (categoryCard == nullptr) {
      // Only the card made here is given back. The category cards are borrowed for reading and are
      // not released on any path.
      CKartaVlastnosti::Release(*pools, std::move(card));
      return nullptr;
    }
    card->Or(*categoryCard);
  }
  // Has to come after the loop: flipping earlier would let later categories add rows that the
  // negation must exclude. A negative literal without categories ends up with every row.
  if (GetNegation())
    card->Not();
  return card;
}

// Gives the answer of GetKarta for a single row without building a card.
bool CQZFTLiteral::ContainsRow(int32_t row) const {
  CQZAttribute* attribute = GetAttribute();
  // Without an attribute or its bit strings the answer is false for a negative literal too, as the
  // negation is not applied on this path.
  if (attribute == nullptr || !attribute->EnsureBitStrings())
    return false;
  const bool held = std::any_of(m_categories.begin(), m_categories.end(), [&](const CDBWrap* element) {
    return static_cast<const CQZCategory*>(element)->IsRowSet(row);
  });
  // Negation turns the answer round: a row found in a category gives true for a positive literal
  // and false for a negative one.
  return held != GetNegation();
}

// Compares category objects by address and position, so both lists must keep the same order. The
// settings are not compared: literals from different settings are equal if attribute, sign and
// categories agree.
bool CQZFTLiteral::IsEqual(const CQZFTLiteral& other) const {
  if (GetAttribute() != other.GetAttribute() || GetNegation() != other.GetNegation() ||
      m_categories.GetSize() != other.m_categories.GetSize())
    return false;
  for (int32_t i = 0; i < m_categories.GetSize(); ++i)
    if (m_categories.GetAt(i) != other.m_categories.GetAt(i))
      return false;
  return true;
}

// A strict subset: {1} passes against {1, 2}, but {1, 2} against itself fails on the size test.
// Attribute and sign must agree, and an empty set passes against any set that is not empty.
bool CQZFTLiteral::IsCategorySubsetOf(const CQZFTLiteral& other) const {
  if (GetAttribute() != other.GetAttribute() || GetNegation() != other.GetNegation() ||
      m_categories.GetSize() >= other.m_categories.GetSize())
    return false;
  return std::all_of(m_categories.begin(), m_categories.end(),
                     [&](const CDBWrap* category) { return other.m_categories.IndexOfElement(category) != -1; });
}

// Orders by the partial cedent's Ord, then by the setting's Ord: (1, 5) comes before (2, 1). Equal
// pairs go to the base comparison.
int CSortQZFTLiteralOrderArray::Compare(const CDBWrap* a, const CDBWrap* b) const {
  const auto& x = *static_cast<const CQZFTLiteral*>(a);
  const auto& y = *static_cast<const CQZFTLiteral*>(b);
  const auto xs = DefinitionOrds(x);
  const auto ys = DefinitionOrds(y);
  if (xs != ys)
    return xs < ys ? -1 : 1;
  return CSortDBWrapArray::Compare(a, b);
}

// Returns the first match in list order, so further literals of the same attribute are not seen.
CQZFTLiteral* CSortQZFTLiteralOrderArray::FindByAttribute(const CQZAttribute* attribute) const {
  for (int32_t i = 0; i < GetSize(); ++i)
    if (GetLiteral(i)->GetAttribute() == attribute)
      return GetLiteral(i);
  return nullptr;
}

// A one-way test: this list may have literals that `other` lacks, and the order is irrelevant. An
// empty `other` is always held.
bool CSortQZFTLiteralOrderArray::Holds(const CSortQZFTLiteralOrderArray& other) const {
  for (int32_t i = 0; i < other.GetSize(); ++i) {
    const CQZFTLiteral& wanted = *other.GetLiteral(i);
    bool found = false;
    for (int32_t j = 0; j < GetSize() && !found; ++j)
      found = GetLiteral(j)->IsEqual(wanted);
    if (!found)
      return false;
  }
  return true;
}

// The size test rules out equal lists: {A, B, C} extends {A, B}, but {A, B} does not extend
// itself.
bool CSortQZFTLiteralOrderArray::StrictlyExtends(const CSortQZFTLiteralOrderArray& other) const {
  return other.GetSize() < GetSize() && Holds(other);
}

// This list is the wider side: each literal of `covered` needs an equal literal here or one with
// more categories. Literals here that match nothing are allowed; callers that want equal counts
// test them first.
bool CSortQZFTLiteralOrderArray::CoversByCategories(const CSortQZFTLiteralOrderArray& covered, bool needSubset) const {
  bool subsetSeen = false;
  for (int32_t i = 0; i < covered.GetSize(); ++i) {
    const CQZFTLiteral& literal = *covered.GetLiteral(i);
    bool matched = false;
    for (int32_t j = 0; j < GetSize() && !matched; ++j) {
      if (literal.IsEqual(*GetLiteral(j))) {
        matched = true;
      } else if (literal.IsCategorySubsetOf(*GetLiteral(j))) {
        matched = true;
        // Equal literals do not set this flag, so it records that at least one literal really has
        // fewer categories.
        subsetSeen = true;
      }
    }
    if (!matched)
      return false;
  }
  // With needSubset, A(1), B(2) is covered by A(1, 2), B(2) because A is narrower, but not by an
  // identical list. An empty `covered` passes only without needSubset.
  return !needSubset || subsetSeen;
}

} // namespace zelkor
