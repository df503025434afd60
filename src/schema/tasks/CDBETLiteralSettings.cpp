#include "schema/tasks/CDBETLiteralSettings.h"

#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBCategory.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBETCedentSettings.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

namespace {} // namespace

std::span<const ColumnSpec> CDBETLiteralSettings::OwnColumns() {
  using Row = CDBETLiteralSettings;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_cedent>("ETCedentDID", &TableOf<CDBETCedentSettings>),
      RefCol<&Row::m_attribute>("QuantityID", &TableOf<CDBAttribute>),
      RefCol<&Row::m_category>("CategoryID", &TableOf<CDBCategory>),
      RefCol<&Row::m_binarizeType>("QuantityBinarizeTypeID", &TableOf<CDBAttributeBinarizeType>),
      Col<&Row::m_notice>("Notice", DBColumnType::Memo),
  };
  return kColumns;
}

std::span<const CountedRef> CDBETLiteralSettings::CountedRefs() {
  static constexpr CountedRef kRefs[] = {
      Counts<&CDBETLiteralSettings::m_attribute>(),
      Counts<&CDBETLiteralSettings::m_category>(),
  };
  return kRefs;
}

CDBETLiteralSettings::CDBETLiteralSettings(int32_t id, CDBETCedentSettings* cedent, CDBAttribute* attribute,
                                           CDBObjectList* binarizeType, int32_t ord)
    : DBTableRow(id, ord), m_cedent(cedent), m_attribute(attribute), m_binarizeType(binarizeType), m_notice("-") {}

std::unique_ptr<CDBETLiteralSettings> CDBETLiteralSettings::Clone(CDBETCedentSettings* cedent) const {
  auto copy = std::make_unique<CDBETLiteralSettings>(NewID(), cedent, m_attribute, m_binarizeType, GetOrd());
  copy->m_category = m_category;
  copy->m_notice = m_notice;
  return copy;
}

CDBTask* CDBETLiteralSettings::GetTask() const { return m_cedent == nullptr ? nullptr : m_cedent->GetTask(); }

void CDBETLiteralSettings::LinkToParent() {
  DBTableRow::LinkToParent();
  if (m_cedent != nullptr)
    m_cedent->AddLiteral(this);
  if (CDBTask* task = GetTask(); task != nullptr && m_attribute != nullptr)
    task->AddAttributeRef(m_attribute);
}

void CDBETLiteralSettings::UnlinkFromParent() {
  if (m_cedent != nullptr)
    m_cedent->RemoveLiteral(this);
  if (CDBTask* task = GetTask(); task != nullptr && m_attribute != nullptr)
    task->ReleaseAttributeRef(m_attribute);
  DBTableRow::UnlinkFromParent();
}

bool CDBETLiteralSettings::IsValid() const {
  if (!DBTableRow::IsValid() || m_cedent == nullptr || !m_cedent->IsValid())
    return false;
  return m_attribute == nullptr || m_attribute->IsValid();
}

bool CDBETLiteralSettings::CanDelete(const WindowContext* context) {
  CDBTask* task = GetTask();
  if (task == nullptr || task->IsBeingDeleted() || task->Hypotheses().IsEmpty())
    return true;
  return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                        "Cannot remove quantity from cedent, when there are some hypotheses generated!");
}

bool CDBETLiteralSettings::BelongsTo(const CDBObject* owner, bool throughParents) const {
  return owner == nullptr || (m_cedent != nullptr && m_cedent->BelongsTo(owner, throughParents));
}

bool CDBETLiteralSettings::BelongsToSet(const CDBObject* set) const {
  return set == nullptr || (m_cedent != nullptr && m_cedent->BelongsToSet(set));
}

void CDBETLiteralSettings::SetQuantity(CDBAttribute* attribute) {
  MoveAttributeRef(*this, m_attribute, attribute, GetTask());
}

void CDBETLiteralSettings::SetCategory(CDBCategory* category) { (void)MoveCountedRef(*this, m_category, category); }

} // namespace zelkor
