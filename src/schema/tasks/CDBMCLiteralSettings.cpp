/*
 * Maps a clustering literal to its columns, gives a new one its defaults and moves its attribute
 * reference. The default centre type is worked out once, from the attribute given at construction.
 */
#include "schema/tasks/CDBMCLiteralSettings.h"

#include "schema/description/CDBAttribute.h"
#include "schema/system/BuiltInRows.h"
#include "schema/tasks/CDBMCCedentSettings.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

namespace {

// The modus for a nominal attribute, the mean for any other or none.
CDBMCCenterType* DefaultCenterType(const CDBAttribute* attribute) {
  // Without an attribute or a character type the pointer is null, so `nominal` is false and the
  // mean is taken.
  const CDBObjectList* character = attribute == nullptr ? nullptr : attribute->GetDataCharacterType();
  const bool nominal = character != nullptr && character->GetID() == static_cast<int32_t>(DataCharacterType::Nominal);
  const MCCenterType center = nominal ? MCCenterType::CatModus : MCCenterType::CatMean;
  return FindDBRow<CDBMCCenterType>(static_cast<int32_t>(center), GetGlobalMetabaseTables());
}

} // namespace

std::span<const ColumnSpec> CDBMCLiteralSettings::OwnColumns() {
  using Row = CDBMCLiteralSettings;
  // Cedent, attribute and notice are inherited members but must be listed here too, as this list
  // is the whole of the row's own columns.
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

CDBMCLiteralSettings::CDBMCLiteralSettings(int32_t id, CDBMCCedentSettings* cedent, CDBAttribute* attribute,
                                           int32_t ord)
    : DBAttributeLiteralRow(id, cedent, attribute, ord), m_centerType(DefaultCenterType(attribute)),
      m_categoryFraction(true), m_weight(1.0) {}

void CDBMCLiteralSettings::SetQuantity(CDBAttribute* attribute) {
  // Passing the task lets its list of attributes in use change together with the attribute's
  // counter.
  MoveAttributeRef(*this, m_attribute, attribute, GetTask());
}

} // namespace zelkor
