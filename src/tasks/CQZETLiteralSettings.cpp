/*
 * Keeps a tree literal's chosen category, its row and its list of working categories in step.
 * ChooseCategory is the common path for a change: it sets the pointer, writes the row and calls
 * RebuildCategories, which derives the list again. The list only borrows its entries; the combined
 * category of all the others is owned by the literal itself. A loaded literal has an empty list
 * until LinkAfterLoad or a change fills it.
 */
#include "tasks/CQZETLiteralSettings.h"

#include "model/description/CQZCategoryAllOthers.h"
#include "tasks/AttributeCedentSettingsImpl.h"
#include "tasks/CQZTaskET.h"

namespace zelkor {

template class AttributeLiteralSettings<ETDefinition>;
template class AttributeLiteralList<ETDefinition>;
template class AttributeCedentSettings<ETDefinition>;
template class AttributeCedentList<ETDefinition>;

// The cedent is dereferenced and must not be null; the attribute may be.
CQZETLiteralSettings::CQZETLiteralSettings(Cedent* cedent, CQZAttribute* attribute, CDBObjectList* binarizeType,
                                           int32_t ord)
    : AttributeLiteralSettings(
          cedent, attribute,
          std::make_unique<Row>(Row::NewID(), cedent->GetCedentRecord(),
                                attribute == nullptr ? nullptr : attribute->GetAttributeRecord(), binarizeType,
                                ord == -1 ? attribute_settings::NextOrd(cedent->GetLiterals()) : ord)) {
  RebuildCategories();
}

CQZETLiteralSettings::CQZETLiteralSettings(Cedent* cedent, Row* record) : AttributeLiteralSettings(cedent, record) {
  if (GetAttribute() != nullptr && record->GetCategory() != nullptr)
    m_category = GetAttribute()->FindCategoryByRecord(record->GetCategory());
}

// Members are destroyed in reverse order, so m_allOthers would go before the list that points to
// it; emptying the list first avoids a dangling entry.
CQZETLiteralSettings::~CQZETLiteralSettings() { m_categories.RemoveAll(); }

void CQZETLiteralSettings::SetCategory(CQZCategory* category) {
  if (category == m_category)
    return;
  ChooseCategory(category);
}

void CQZETLiteralSettings::ChooseCategory(CQZCategory* category) {
  m_category = category;
  GetLiteralRecord()->SetCategory(category == nullptr ? nullptr : category->GetCategoryRecord());
  RebuildCategories();
}

void CQZETLiteralSettings::RebuildCategories() {
  // Emptied before m_allOthers is replaced or reset below, since the list may still point to it.
  m_categories.RemoveAll();
  // For an attribute of 5 categories, a chosen one gives a list of 2 entries, itself and all the
  // others; without a choice the list has all 5.
  if (m_category != nullptr) {
    (void)m_categories.Add(m_category);
    AddAllOthersCategory();
    return;
  }
  m_allOthers.reset();
  if (GetAttribute() == nullptr)
    return;
  const CSortQZCategoryOrderArray& categories = GetAttribute()->Categories();
  for (int32_t i = 0; i < categories.GetSize(); ++i)
    (void)m_categories.Add(categories.GetCategory(i));
}

// Needs a chosen category, which it dereferences; RebuildCategories calls it only then.
void CQZETLiteralSettings::AddAllOthersCategory() {
  m_allOthers.reset();
  if (GetAttribute() == nullptr)
    return;
  m_allOthers = std::make_unique<CQZCategoryAllOthers>(*GetAttribute(), *m_category);
  (void)m_categories.Add(m_allOthers.get());
}

void CQZETLiteralSettings::AttributeChanged(CQZAttribute*, bool rebinding) {
  CQZCategory* follower = nullptr;
  if (rebinding && m_category != nullptr && GetAttribute() != nullptr)
    follower = GetAttribute()->Categories().FindByName(m_category->GetCategoryName());
  // Calls ChooseCategory rather than SetCategory, which would return early when both old and new
  // choice are null and leave the former attribute's categories in the list.
  ChooseCategory(follower);
}

std::string CQZETLiteralSettings::GetText() const {
  if (GetAttribute() == nullptr)
    return "?";
  if (m_category != nullptr)
    return GetAttribute()->GetName() + "( " + m_category->GetCategoryName() + ")";
  return AttributeLiteralSettings::GetText();
}

bool CQZETLiteralSettings::GetTagValue(std::string& text, std::string_view name) {
  if (EqualsNoCase(name, "IsOneCategory")) {
    text = CQZTask::YesNoText(m_category != nullptr);
    return true;
  }
  return AttributeLiteralSettings::GetTagValue(text, name);
}

bool CQZETLiteralSettings::LinkAfterLoad() {
  Register();
  RebuildCategories();
  return true;
}

} // namespace zelkor
