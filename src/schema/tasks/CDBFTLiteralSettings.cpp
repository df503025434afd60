/*
 * Places a literal in its partial cedent's list and, if it has one, its equivalence class's list,
 * and holds one reference of its attribute at the task. Linking and unlinking treat the three
 * together, while the setters for attribute and class move one part of them. The task is reached
 * through the partial cedent, which also answers the ownership tests.
 */
#include "schema/tasks/CDBFTLiteralSettings.h"

#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBCategory.h"
#include "schema/system/BuiltInRows.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTEquivalenceClass.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

std::span<const ColumnSpec> CDBFTLiteralSettings::OwnColumns() {
  using Row = CDBFTLiteralSettings;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_cedent>("CedentDID", &TableOf<CDBFTCedentSettings>),
      RefCol<&Row::m_attribute>("QuantityID", &TableOf<CDBAttribute>),
      RefCol<&Row::m_literalType>("LiteralTypeID", &TableOf<CDBFTLiteralType>),
      RefCol<&Row::m_gaceType>("GaceTypeID", &TableOf<CDBFTGaceType>),
      RefCol<&Row::m_class>("EquivalenceClassID", &TableOf<CDBFTEquivalenceClass>),
      RefCol<&Row::m_coefficientType>("CoefficientTypeID", &TableOf<CDBFTCoefficientType>),
      Col<&Row::m_minLen>("MinLen", DBColumnType::Long),
      Col<&Row::m_maxLen>("MaxLen", DBColumnType::Long),
      Col<&Row::m_hideCoefficient>("HideCoefficient", DBColumnType::Boolean),
      RefCol<&Row::m_category>("CategoryID", &TableOf<CDBCategory>),
      RefCol<&Row::m_categoryVarAfter>("CategoryVarAfterID", &TableOf<CDBCategory>),
      Col<&Row::m_notice>("Notice", DBColumnType::Memo),
  };
  return kColumns;
}

// The attribute is tracked twice: by its own counter through this list, and by the task's
// references that LinkToParent and UnlinkFromParent keep. The equivalence class is not counted; it
// knows its literals from its list.
std::span<const CountedRef> CDBFTLiteralSettings::CountedRefs() {
  static constexpr CountedRef kRefs[] = {
      Counts<&CDBFTLiteralSettings::m_attribute>(),
      Counts<&CDBFTLiteralSettings::m_category>(),
      Counts<&CDBFTLiteralSettings::m_categoryVarAfter>(),
  };
  return kRefs;
}

CDBFTLiteralSettings::CDBFTLiteralSettings(int32_t id, CDBFTCedentSettings* cedent, CDBAttribute* attribute,
                                           int32_t ord)
    : DBTableRow(id, ord), m_cedent(cedent), m_attribute(attribute),
      m_literalType(FindDBFTLiteralType(CodeID(LiteralType::Basic))),
      m_gaceType(FindDBFTGaceType(CodeID(GaceType::Positive))),
      m_coefficientType(FindDBRow<CDBFTCoefficientType>(CodeID(CoefficientType::Subset), GetGlobalMetabaseTables())),
      m_minLen(1), m_maxLen(1), m_notice("-") {}

std::unique_ptr<CDBFTLiteralSettings> CDBFTLiteralSettings::Clone(CDBFTCedentSettings* cedent) const {
  auto copy = std::make_unique<CDBFTLiteralSettings>(NewID(), cedent, m_attribute, GetOrd());
  copy->m_literalType = m_literalType;
  copy->m_gaceType = m_gaceType;
  copy->m_coefficientType = m_coefficientType;
  copy->m_minLen = m_minLen;
  copy->m_maxLen = m_maxLen;
  copy->m_hideCoefficient = m_hideCoefficient;
  copy->m_category = m_category;
  copy->m_categoryVarAfter = m_categoryVarAfter;
  copy->m_notice = m_notice;
  if (m_class != nullptr && m_cedent != nullptr) {
    // The target has class rows of its own, so the class is matched by position. A class at
    // position 2 becomes the target's third class; if the target has only two, 2 < 2 fails and the
    // copy has no class. The target's classes must therefore be in place, in the same order,
    // before its literals are cloned.
    const int position = m_cedent->EquivalenceClasses().IndexOf(m_class);
    DBChildList<CDBFTEquivalenceClass>& targetClasses = cedent->EquivalenceClasses();
    if (position >= 0 && static_cast<size_t>(position) < targetClasses.GetSize())
      copy->m_class = targetClasses.GetAt(static_cast<size_t>(position));
  }
  return copy;
}

void CDBFTLiteralSettings::LinkToParent() {
  DBTableRow::LinkToParent();
  if (m_cedent != nullptr)
    m_cedent->Literals().Add(this);
  if (m_class != nullptr)
    m_class->AddLiteral(this);
  // A literal without an attribute, or whose partial cedent has no task, takes no reference;
  // UnlinkFromParent tests the same three conditions, so the two stay balanced.
  if (m_cedent != nullptr && m_cedent->GetTask() != nullptr && m_attribute != nullptr)
    m_cedent->GetTask()->AddAttributeRef(m_attribute);
}

// Works from the present members, so partial cedent, class and attribute must be the ones the row
// was linked with; otherwise another list is searched or another attribute's reference released.
// The base class goes last, the reverse of LinkToParent.
void CDBFTLiteralSettings::UnlinkFromParent() {
  if (m_cedent != nullptr)
    m_cedent->Literals().Remove(this);
  if (m_class != nullptr)
    m_class->RemoveLiteral(this);
  if (m_cedent != nullptr && m_cedent->GetTask() != nullptr && m_attribute != nullptr)
    m_cedent->GetTask()->ReleaseAttributeRef(m_attribute);
  DBTableRow::UnlinkFromParent();
}

bool CDBFTLiteralSettings::IsValid() const {
  if (!DBTableRow::IsValid() || m_cedent == nullptr || !m_cedent->IsValid())
    return false;
  // A literal may lack an attribute but may not point to an invalid one. Class and categories are
  // not looked at.
  return m_attribute == nullptr || m_attribute->IsValid();
}

// A literal without a task can go at once. Unlike the check of the partial cedent, this one gives
// no exemption during an import.
bool CDBFTLiteralSettings::CanDelete(const WindowContext* context) {
  CDBTask* task = m_cedent == nullptr ? nullptr : m_cedent->GetTask();
  if (task == nullptr || task->IsBeingDeleted() || task->Hypotheses().IsEmpty())
    return true;
  return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                        "Cannot remove quantity from cedent, when there are some hypotheses generated!");
}

bool CDBFTLiteralSettings::BelongsTo(const CDBObject* owner, bool throughParents) const {
  return owner == nullptr || (m_cedent != nullptr && m_cedent->BelongsTo(owner, throughParents));
}

bool CDBFTLiteralSettings::BelongsToSet(const CDBObject* set) const {
  return set == nullptr || (m_cedent != nullptr && m_cedent->BelongsToSet(set));
}

// The task is handed over because it keeps references of the attributes in use besides their
// counters; without a partial cedent it is null.
void CDBFTLiteralSettings::SetQuantity(CDBAttribute* attribute) {
  MoveAttributeRef(*this, m_attribute, attribute, m_cedent == nullptr ? nullptr : m_cedent->GetTask());
}

void CDBFTLiteralSettings::SetCategory(CDBCategory* category) {
  (void)MoveCountedRef(*this, m_category, category); // an unattached row counts at its Add
}

void CDBFTLiteralSettings::SetCategoryVarAfter(CDBCategory* category) {
  (void)MoveCountedRef(*this, m_categoryVarAfter, category); // true says only that the counters moved
}

void CDBFTLiteralSettings::SetGaceType(CDBFTGaceType* gaceType) { m_gaceType = gaceType; }

// The old class has to drop the literal while m_class still names it. Null just takes the literal
// out of its class. The new class should be one of the same partial cedent, because Clone looks it
// up there and otherwise leaves the copy without a class.
void CDBFTLiteralSettings::SetEquivalenceClass(CDBFTEquivalenceClass* equivalenceClass) {
  if (equivalenceClass == m_class)
    return;
  if (m_class != nullptr)
    m_class->RemoveLiteral(this);
  m_class = equivalenceClass;
  if (m_class != nullptr)
    m_class->AddLiteral(this);
}

} // namespace zelkor
