/*
 * Groups literals inside one partial cedent. The parent link puts the class into that cedent's
 * class list, while literals come and go through AddLiteral and RemoveLiteral, which the literal
 * calls when it is linked, unlinked or given another class. The resulting list decides whether the
 * class can be deleted.
 */
#include "schema/tasks/CDBFTEquivalenceClass.h"

#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

std::span<const ColumnSpec> CDBFTEquivalenceClass::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&CDBFTEquivalenceClass::m_cedent>("CedentDID", &TableOf<CDBFTCedentSettings>),
  };
  return kColumns;
}

std::span<const ParentLink> CDBFTEquivalenceClass::ParentLinks() {
  static constexpr ParentLink kLinks[] = {
      LinkInto<&CDBFTEquivalenceClass::m_cedent, &CDBFTCedentSettings::EquivalenceClasses>()};
  return kLinks;
}

CDBFTEquivalenceClass::CDBFTEquivalenceClass(int32_t id, std::string name, CDBFTCedentSettings* cedent)
    : DBTableRow(id, std::move(name)), m_cedent(cedent) {}

// Only the literal list matters here. Unlike partial cedents and literals, a class gets no
// exemption when its task is being deleted, so its literals have to be unlinked first.
bool CDBFTEquivalenceClass::CanDelete(const WindowContext* context) {
  if (m_literals.IsEmpty())
    return true;
  return RefuseDeletion(context, RefusalReport::BoxAlways,
                        "Class of equivalence cannot be deleted because it is not empty!");
}

void CDBFTEquivalenceClass::AddLiteral(CDBFTLiteralSettings* literal) { m_literals.Add(literal); }

void CDBFTEquivalenceClass::RemoveLiteral(const CDBFTLiteralSettings* literal) { m_literals.Remove(literal); }

bool CDBFTEquivalenceClass::BelongsTo(const CDBObject* owner, bool throughParents) const {
  return owner == nullptr || (m_cedent != nullptr && m_cedent->BelongsTo(owner, throughParents));
}

bool CDBFTEquivalenceClass::BelongsToSet(const CDBObject* set) const {
  return set == nullptr || (m_cedent != nullptr && m_cedent->BelongsToSet(set));
}

} // namespace zelkor
