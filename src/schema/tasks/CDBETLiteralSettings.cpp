/*
 * Maps tree literals to their columns, clones them and moves their counted references. Attribute
 * and category are both counted, so changing either on an existing row goes through a helper that
 * moves the count instead of a plain assignment.
 */
#include "schema/tasks/CDBETLiteralSettings.h"

#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBCategory.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBETCedentSettings.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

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

// The cedent and the binarize type are left out, so they gain no count from a literal.
std::span<const CountedRef> CDBETLiteralSettings::CountedRefs() {
  static constexpr CountedRef kRefs[] = {
      Counts<&CDBETLiteralSettings::m_attribute>(),
      Counts<&CDBETLiteralSettings::m_category>(),
  };
  return kRefs;
}

CDBETLiteralSettings::CDBETLiteralSettings(int32_t id, CDBETCedentSettings* cedent, CDBAttribute* attribute,
                                           CDBObjectList* binarizeType, int32_t ord)
    : DBAttributeLiteralRow(id, cedent, attribute, ord), m_binarizeType(binarizeType) {}

// The copy gets a new ID but keeps the order number. Its category is assigned directly, not
// through SetCategory, because the new row is not attached yet and counts its references only when
// added; the caller must add it.
std::unique_ptr<CDBETLiteralSettings> CDBETLiteralSettings::Clone(CDBETCedentSettings* cedent) const {
  auto copy = std::make_unique<CDBETLiteralSettings>(NewID(), cedent, m_attribute, m_binarizeType, GetOrd());
  copy->m_category = m_category;
  copy->m_notice = m_notice;
  return copy;
}

void CDBETLiteralSettings::SetQuantity(CDBAttribute* attribute) {
  MoveAttributeRef(*this, m_attribute, attribute, GetTask());
}

void CDBETLiteralSettings::SetCategory(CDBCategory* category) {
  (void)MoveCountedRef(*this, m_category, category); // an unattached row counts at its Add
}

} // namespace zelkor
