/*
 * Keeps a literal's row, its links to attribute, categories and class, and the derived list of
 * categories it can take in step with each other. Each setter changes the link and the row
 * together, and those that touch the attribute or a fixed category also rebuild the list.
 * Registering puts the literal in its cedent's list and counts its attribute in the task, so the
 * attribute may change only while the literal is unlisted. RebindToMatrix uses the setters to move
 * the literal to another matrix and then saves.
 */
#include "tasks/CQZFTLiteralSettings.h"

#include "core/texts/Texts.h"
#include "model/CQZMetabase.h"
#include "model/CQZObjectArray.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataColumn.h"
#include "model/description/CQZDataTable.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBCategory.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTEquivalenceClass.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "tasks/AttributeLookup.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTEquivalenceClass.h"
#include "tasks/CQZTask.h"

namespace zelkor {

// Without a row the limits saved earlier stay as they are.
void CQZFTLiteralSettings::SaveLimits() {
  if (const CDBFTLiteralSettings* row = GetLiteralRecord())
    m_saved = {row->GetMinLen(), row->GetMaxLen()};
}

int32_t CQZFTLiteralSettings::GetSavedMaxLen() const {
  const CDBFTLiteralSettings* row = GetLiteralRecord();
  return m_saved.MaxOr(row == nullptr ? 0 : row->GetMaxLen());
}

namespace {

// The NOT sign before the category of a negative literal.
constexpr std::string_view kNotSign = "\xC2\xAC";
constexpr std::string_view kBeforeAfter = " -> ";
// IDs of the row's sign as GetText compares them; any other ID, or no sign, prints the category
// plain.
constexpr int32_t kNegative = 2;
constexpr int32_t kBoth = 3;
// Coefficient types with IDs 7 to 9, both ends included, are shown by GetText without a length
// range.
constexpr int32_t kFirstBooleanCoefficient = 7;
constexpr int32_t kLastBooleanCoefficient = 9;

// Searches just the given attribute, so without an attribute no category can be found, even if the
// row names one.
CQZCategory* FindCategoryOfRow(const CQZAttribute* attribute, const CDBCategory* row) {
  if (attribute == nullptr || row == nullptr)
    return nullptr;
  return static_cast<CQZCategory*>(attribute->Categories().FindByRecord(row));
}

std::string NameOrDash(const CDBWrap* object) { return object == nullptr ? "-" : object->GetName(); }

// The category's own name (its GetName is qualified by its attribute).
std::string OwnName(const CQZCategory* category) { return category->GetNameRecord()->GetName(); }

// The list is sorted by Ord, so the last literal has the highest: Ords 1 and 4 give 5.
int32_t NextLiteralOrd(const CQZFTCedentSettings* cedent) {
  const CSortQZFTLiteralSettingsOrderArray& literals = cedent->GetLiterals();
  if (literals.IsEmpty())
    return 1;
  return literals.GetLiteral(literals.GetSize() - 1)->GetLiteralRecord()->GetOrd() + 1;
}

} // namespace

CQZFTLiteralSettings::CQZFTLiteralSettings(CQZFTCedentSettings* cedent, CDBFTLiteralSettings* record)
    : CDBWrap(record), m_cedent(cedent) {
  // The attribute comes first because both category lookups search in it. m_categories stays empty
  // here and is filled by LinkAfterLoad.
  m_attribute = FindAttributeOfRow(record->GetQuantity());
  m_oneCategory = FindCategoryOfRow(m_attribute, record->GetCategory());
  m_oneCategoryAfter = FindCategoryOfRow(m_attribute, record->GetCategoryVarAfter());
  // The class wrapper is taken from the cedent's list, so the cedent's classes have to be loaded
  // before its literals.
  if (record->GetEquivalenceClass() != nullptr)
    m_equivalenceClass =
        static_cast<CQZFTEquivalenceClass*>(cedent->GetEquivalenceClasses().FindByRecord(record->GetEquivalenceClass()));
}

CQZFTLiteralSettings::CQZFTLiteralSettings(CQZFTCedentSettings* cedent, CQZAttribute* attribute, int32_t ord)
    : CDBWrap(std::make_unique<CDBFTLiteralSettings>(
          CDBFTLiteralSettings::NewID(), cedent->GetCedentRecord(),
          attribute == nullptr ? nullptr : attribute->GetAttributeRecord(), ord == -1 ? NextLiteralOrd(cedent) : ord)),
      m_cedent(cedent), m_attribute(attribute) {
  // No category is fixed yet, so this lists every category of the attribute, or none without an
  // attribute.
  RebuildCategories();
}

CDBFTLiteralSettings* CQZFTLiteralSettings::GetLiteralRecord() const {
  return static_cast<CDBFTLiteralSettings*>(GetRecord());
}

// Has to run after each change of the attribute or of a fixed category, since m_categories is a
// stored copy of what they imply.
void CQZFTLiteralSettings::RebuildCategories() {
  m_categories.RemoveAll();
  if (m_oneCategory != nullptr) {
    m_categories.Append(m_oneCategory);
    // The category after counts only together with a first one; alone it is ignored and the whole
    // attribute is listed.
    if (m_oneCategoryAfter != nullptr)
      m_categories.Append(m_oneCategoryAfter);
    return;
  }
  if (m_attribute == nullptr)
    return;
  for (int32_t i = 0; i < m_attribute->Categories().GetSize(); ++i)
    m_categories.Append(m_attribute->Categories().GetCategory(i));
}

std::string CQZFTLiteralSettings::GetAttributeText() const {
  if (m_attribute == nullptr)
    return {};
  // The occurrence counts from 0: the first literal on an attribute gets 0 and shows the bare
  // name, the second gets 1 and shows "#2". Without a task it is -1, which also gives the bare
  // name.
  const int32_t occurrence = m_cedent == nullptr || m_cedent->GetTask() == nullptr
                                 ? -1
                                 : m_cedent->GetTask()->GetAttributeOccurrence(this);
  if (occurrence > 0)
    return m_attribute->GetName() + "#" + std::to_string(occurrence + 1);
  return m_attribute->GetName();
}

// For an attribute "A", two fixed categories give "A( x -> y)", and one gives "A( x)", with a sign
// mark before x if the row's sign asks for it. Without a fixed category the coefficient's short
// name follows, as in "A (s), 1 - 3" for lengths 1 to 3.
std::string CQZFTLiteralSettings::GetText() const {
  if (m_attribute == nullptr)
    return "?(*)";
  const std::string attribute = GetAttributeText();
  const CDBFTLiteralSettings* row = GetLiteralRecord();
  if (m_oneCategory != nullptr && m_oneCategoryAfter != nullptr)
    return attribute + "( " + OwnName(m_oneCategory) + std::string(kBeforeAfter) + OwnName(m_oneCategoryAfter) + ")";
  if (m_oneCategory != nullptr) {
    // A row without a sign is shown like sign 1, with no mark.
    const int32_t sign = row->GetGaceType() == nullptr ? 1 : row->GetGaceType()->GetID();
    if (sign == kNegative)
      return attribute + "( " + std::string(kNotSign) + OwnName(m_oneCategory) + ")";
    if (sign == kBoth)
      return attribute + "( ?" + OwnName(m_oneCategory) + ")";
    return attribute + "( " + OwnName(m_oneCategory) + ")";
  }
  const CDBFTCoefficientType* coefficient = row->GetCoefficientType();
  const std::string shortName = coefficient == nullptr ? std::string() : coefficient->GetShortName();
  const int32_t coefficientID = coefficient == nullptr ? -1 : coefficient->GetID();
  if (coefficientID >= kFirstBooleanCoefficient && coefficientID <= kLastBooleanCoefficient)
    return attribute + " (" + shortName + ")";
  return attribute + " (" + shortName + "), " + std::to_string(row->GetMinLen()) + " - " +
         std::to_string(row->GetMaxLen());
}

void CQZFTLiteralSettings::SetAttribute(CQZAttribute* attribute) {
  if (attribute == m_attribute)
    return;
  // Must come before m_attribute changes: Unregister takes one use off the attribute held at that
  // moment, and Register below adds one to the new attribute. In another order the task's counts
  // would drift.
  Unregister();
  m_attribute = attribute;
  GetLiteralRecord()->SetQuantity(attribute == nullptr ? nullptr : attribute->GetAttributeRecord());
  Register();
  RebuildCategories();
  AddChangeText("Attribute", NameOrDash(attribute));
}

void CQZFTLiteralSettings::SetOneCategory(CQZCategory* category) {
  if (category == m_oneCategory)
    return;
  m_oneCategory = category;
  GetLiteralRecord()->SetCategory(category == nullptr ? nullptr : category->GetCategoryRecord());
  RebuildCategories();
  AddChangeText("OneCategory", NameOrDash(category));
}

void CQZFTLiteralSettings::SetOneCategoryAfter(CQZCategory* category) {
  if (category == m_oneCategoryAfter)
    return;
  m_oneCategoryAfter = category;
  GetLiteralRecord()->SetCategoryVarAfter(category == nullptr ? nullptr : category->GetCategoryRecord());
  RebuildCategories();
  AddChangeText("OneCategoryVarAfter", NameOrDash(category));
}

void CQZFTLiteralSettings::SetCoefficientType(CDBFTCoefficientType* coefficientType) {
  // Compared with the row itself, because the wrapper keeps no coefficient member of its own.
  if (coefficientType == GetLiteralRecord()->GetCoefficientType())
    return;
  GetLiteralRecord()->SetCoefficientType(coefficientType);
  AddChangeText("CoefficientType", coefficientType == nullptr ? "-" : coefficientType->GetShortName());
}

void CQZFTLiteralSettings::SetEquivalenceClass(CQZFTEquivalenceClass* equivalenceClass) {
  if (equivalenceClass == m_equivalenceClass)
    return;
  m_equivalenceClass = equivalenceClass;
  GetLiteralRecord()->SetEquivalenceClass(equivalenceClass == nullptr ? nullptr : equivalenceClass->GetClassRecord());
  AddChangeText("ClassOfEquivalence", NameOrDash(equivalenceClass));
}

// Looks everything up first and changes the literal only afterwards, so a missing attribute or
// category leaves it as it was.
bool CQZFTLiteralSettings::RebindToMatrix(const CQZDataTable& matrix, COutputASCII& report) {
  const std::string name = m_attribute == nullptr ? std::string() : m_attribute->GetName();
  CQZMetabase* root = CQZMetabase::Current();
  CQZAttribute* attribute = root == nullptr ? nullptr : root->Attributes().FindByNameInMatrix(name, &matrix);
  if (attribute == nullptr) {
    report.AddIndentedLine("Attribute '" + name + "' not found in matrix '" + matrix.GetName() + "'!", 2);
    return false;
  }
  // Index 0 is the fixed category and index 1 the one after it; a slot that was empty stays null
  // and is not reported as missing.
  CQZCategory* categories[2] = {nullptr, nullptr};
  const CQZCategory* old[2] = {m_oneCategory, m_oneCategoryAfter};
  for (int i = 0; i < 2; ++i) {
    if (old[i] == nullptr)
      continue;
    // Searches by the category's own name, since its GetName also carries the attribute.
    categories[i] = attribute->Categories().FindByName(OwnName(old[i]));
    if (categories[i] == nullptr) {
      report.AddIndentedLine("No category '" + OwnName(old[i]) + "' found in attribute '" + attribute->GetName() +
                                 "' in matrix '" + matrix.GetName() + "'!",
                             2);
      return false;
    }
  }
  // The attribute goes first, so that the category lists rebuilt by the next two calls are based
  // on the new one. Setters given an unchanged value do nothing.
  SetAttribute(attribute);
  SetOneCategory(categories[0]);
  SetOneCategoryAfter(categories[1]);
  // The links and the row are already changed here, so a false from Save does not mean that the
  // literal is unchanged.
  return Save();
}

bool CQZFTLiteralSettings::GetTagValue(std::string& text, std::string_view name) {
  if (name.empty() || EqualsNoCase(name, "Name")) {
    text = GetText();
    return true;
  }
  return CDBWrap::GetTagValue(text, name);
}

// Adds the attribute to what the wrapper reports; the result is true whatever the calls return.
bool CQZFTLiteralSettings::GetReferencedObjects(CQZObjectArray& list) {
  (void)CDBWrap::GetReferencedObjects(list);
  if (m_attribute != nullptr)
    (void)list.Append(m_attribute);
  return true;
}

bool CQZFTLiteralSettings::IsRegistered() const {
  return m_cedent != nullptr && m_cedent->GetLiterals().IndexOfElement(this) != -1;
}

// Null without a cedent or an attribute, so a literal on no attribute is listed but never counted.
CQZTask* CQZFTLiteralSettings::CountingTask() const {
  return m_cedent == nullptr || m_attribute == nullptr ? nullptr : m_cedent->GetTask();
}

// The task counts the attribute once per listed literal: a second Register
// of a listed literal, or an Unregister of one not listed, counts nothing.
void CQZFTLiteralSettings::Register() {
  if (m_cedent != nullptr && !IsRegistered()) {
    ListIn(m_cedent->GetLiterals());
    // Checks the list again so that the attribute is counted only if the literal really got into
    // it.
    if (CQZTask* task = CountingTask(); task != nullptr && IsRegistered())
      task->AddUsedAttribute(m_attribute);
  }
  CDBWrap::Register();
}

void CQZFTLiteralSettings::Unregister() {
  // The check pairs each decrement with an earlier listing, so calling this twice takes off one
  // use, not two.
  if (m_cedent != nullptr && IsRegistered()) {
    UnlistFrom(m_cedent->GetLiterals());
    if (CQZTask* task = CountingTask())
      task->RemoveUsedAttribute(m_attribute);
  }
  CDBWrap::Unregister();
}

bool CQZFTLiteralSettings::LinkAfterLoad() {
  // Registering comes first, then the category list is filled, which the constructor over a loaded
  // row leaves empty.
  Register();
  RebuildCategories();
  return true;
}

// Hands on the cedent's parent ID, so a literal reports the task as its parent; -1 without a
// cedent.
int32_t CQZFTLiteralSettings::GetParentID() const { return m_cedent == nullptr ? -1 : m_cedent->GetParentID(); }

} // namespace zelkor
