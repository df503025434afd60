#include "schema/tasks/CDBMCLiteralSettings.h"

#include "schema/description/CDBAttribute.h"
#include "schema/system/BuiltInRows.h"
#include "schema/tasks/CDBMCCedentSettings.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

namespace {

// The modus for a nominal attribute, the mean for any other or none.
CDBMCCenterType* DefaultCenterType(const CDBAttribute* attribute) {
  const CDBObjectList* character = attribute == nullptr ? nullptr : attribute->GetDataCharacterType();
  const bool nominal = character != nullptr && character->GetID() == static_cast<int32_t>(DataCharacterType::Nominal);
  const MCCenterType center = nominal ? MCCenterType::CatModus : MCCenterType::CatMean;
  return FindDBRow<CDBMCCenterType>(static_cast<int32_t>(center), GetGlobalMetabaseTables());
}

} // namespace

std::span<const ColumnSpec> CDBMCLiteralSettings::OwnColumns() {
  using Row = CDBMCLiteralSettings;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_cedent>("MCCedentDID", &TableOf<CDBMCCedentSettings>),
      RefCol<&Row::m_attribute>("QuantityID", &TableOf<CDBAttribute>),
      RefCol<&Row::m_centerType>("MCCenterTypeID", &TableOf<CDBMCCenterType>),
      Col<&Row::m_categoryFraction>("CategoryFractionFlag", DBColumnType::Boolean),
      Col<&Row::m_weight>("Weight", DBColumnType::Double),
      Col<&Row::m_notice>("Notice", DBColumnType::Memo),
  };
  return kColumns;
}

std::span<const CountedRef> CDBMCLiteralSettings::CountedRefs() {
  static constexpr CountedRef kRefs[] = {Counts<&CDBMCLiteralSettings::m_attribute>()};
  return kRefs;
}

CDBMCLiteralSettings::CDBMCLiteralSettings(int32_t id, CDBMCCedentSettings* cedent, CDBAttribute* attribute,
                                           int32_t ord)
    : DBTableRow(id, ord), m_cedent(cedent), m_attribute(attribute), m_centerType(DefaultCenterType(attribute)),
      m_categoryFraction(true), m_weight(1.0), m_notice("-") {}

CDBTask* CDBMCLiteralSettings::GetTask() const { return m_cedent == nullptr ? nullptr : m_cedent->GetTask(); }

void CDBMCLiteralSettings::LinkToParent() {
  DBTableRow::LinkToParent();
  if (m_cedent != nullptr)
    m_cedent->AddLiteral(this);
  if (CDBTask* task = GetTask(); task != nullptr && m_attribute != nullptr)
    task->AddAttributeRef(m_attribute);
}

void CDBMCLiteralSettings::UnlinkFromParent() {
  if (m_cedent != nullptr)
    m_cedent->RemoveLiteral(this);
  if (CDBTask* task = GetTask(); task != nullptr && m_attribute != nullptr)
    task->ReleaseAttributeRef(m_attribute);
  DBTableRow::UnlinkFromParent();
}

bool CDBMCLiteralSettings::IsValid() const {
  if (!DBTableRow::IsValid() || m_cedent == nullptr || !m_cedent->IsValid())
    return false;
  return m_attribute == nullptr || m_attribute->IsValid();
}

bool CDBMCLiteralSettings::CanDelete(const WindowContext* context) {
  CDBTask* task = GetTask();
  if (task == nullptr || task->IsBeingDeleted() || task->Hypotheses().IsEmpty())
    return true;
  return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                        "Cannot remove quantity from cedent, when there are some hypotheses generated!");
}

bool CDBMCLiteralSettings::BelongsTo(const CDBObject* owner, bool throughParents) const {
  return owner == nullptr || (m_cedent != nullptr && m_cedent->BelongsTo(owner, throughParents));
}

bool CDBMCLiteralSettings::BelongsToSet(const CDBObject* set) const {
  return set == nullptr || (m_cedent != nullptr && m_cedent->BelongsToSet(set));
}

void CDBMCLiteralSettings::SetQuantity(CDBAttribute* attribute) {
  MoveAttributeRef(*this, m_attribute, attribute, GetTask());
}

} // namespace zelkor
