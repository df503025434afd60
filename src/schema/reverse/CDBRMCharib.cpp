/*
 * Stores the generated columns of a reverse case and the values each may take, and copies both. A
 * new characteristic takes its first settings from the kind and range of its data column. Copying
 * has two steps: Clone makes a detached characteristic with the settings, and once that is added,
 * CopyValuesFrom fills it, because each value row points back at its characteristic. Membership in
 * a set is answered upwards, from value to characteristic to case.
 */
#include "schema/reverse/CDBRMCharib.h"

#include <cassert>

#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

namespace {

// The kind of values of a column, when its list row is a value kind.
const CDBValueSubType* ValueKindOf(const CDBDataColumn* column) {
  // A missing column and a column without a list row both end as null, so the constructor below
  // has one case to handle.
  const CDBObjectList* row = column == nullptr ? nullptr : column->GetValueSubType();
  // The getter returns the general list type, so the type code must show that the row is a value
  // kind before the unchecked static_cast; a row of another list gives null.
  if (row == nullptr || row->GetObjectType() != kTsValueSubType.typeCode)
    return nullptr;
  return static_cast<const CDBValueSubType*>(row);
}

} // namespace

// ---- characteristics -----------------------------------------------------

std::span<const ColumnSpec> CDBRMCharib::OwnColumns() {
  using Row = CDBRMCharib;
  // Clone leaves out three of these columns by name, so a new name for RMCaseID, AttributeID or
  // Ord must be repeated in its list. A setting added here is copied by Clone without further
  // code.
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_case>("RMCaseID", &TableOf<CDBRMCase>),
      RefCol<&Row::m_dataColumn>("AttributeID", &TableOf<CDBDataColumn>),
      RefCol<&Row::m_charibType>("RMCharibTypeID", &TableOf<CDBRMCharibType>),
      Col<&Row::m_floatPrec>("FloatPrec", DBColumnType::Long),
      RefCol<&Row::m_assignType>("RMAssignTypeID", &TableOf<CDBRMAssignType>),
      Col<&Row::m_valueMin>("ValueMin", DBColumnType::Double),
      Col<&Row::m_valueMax>("ValueMax", DBColumnType::Double),
      Col<&Row::m_mutationModifyDelta>("MutationModifyDelta", DBColumnType::Double),
      RefCol<&Row::m_distributionType>("RMDistributionTypeID", &TableOf<CDBRMDistributionType>),
      RefCol<&Row::m_diversityType>("RMDiversityTypeID", &TableOf<CDBRMDiversityType>),
      Col<&Row::m_dataFixed>("DataFixed", DBColumnType::Boolean),
      Col<&Row::m_distributionFixed>("DistributionFixed", DBColumnType::Boolean),
      Col<&Row::m_distributionGaussMean>("DistributionGaussMean", DBColumnType::Double),
      Col<&Row::m_distributionGaussStDev>("DistributionGaussStDev", DBColumnType::Double),
      Col<&Row::m_distributionCheckTimeout>("DistributionCheckTimeout", DBColumnType::Boolean),
      Col<&Row::m_formula>("Formula", DBColumnType::Text),
      Col<&Row::m_lookupValue>("LookupValueFlag", DBColumnType::Boolean),
      Col<&Row::m_lookupFormula>("LookupFormula", DBColumnType::Text),
      RefCol<&Row::m_lookupSrc>("LookupAttributeSrcID", &TableOf<CDBDataColumn>),
      RefCol<&Row::m_lookupDest>("LookupAttributeDestID", &TableOf<CDBDataColumn>),
      Col<&Row::m_randomizationIndividualsPerc>("RandomizationIndividualsPerc", DBColumnType::Long),
      Col<&Row::m_randomizationRowsPerc>("RandomizationRowsPerc", DBColumnType::Long),
      Col<&Row::m_includeInExport>("IncludeInExportFlag", DBColumnType::Boolean),
      Col<&Row::m_ord>("Ord", DBColumnType::Long),
      Col<&Row::m_description>("Description", DBColumnType::Memo),
      Col<&Row::m_notice>("Notice", DBColumnType::Memo),
  };
  return kColumns;
}

std::span<const CountedRef> CDBRMCharib::CountedRefs() {
  // The owning case is absent because it is tied in through ParentLinks; only the references to
  // data columns are counted.
  static constexpr CountedRef kRefs[] = {
      Counts<&CDBRMCharib::m_dataColumn>(),
      Counts<&CDBRMCharib::m_lookupSrc>(),
      Counts<&CDBRMCharib::m_lookupDest>(),
  };
  return kRefs;
}

std::span<const ParentLink> CDBRMCharib::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBRMCharib::m_case, &CDBRMCase::Charibs>()};
  return kLinks;
}

CDBRMCharib::CDBRMCharib(int32_t id, CDBRMCase* rmCase, CDBDataColumn* column, int32_t ord)
    : DBTableRow(id), m_case(rmCase), m_dataColumn(column), m_assignType(FindDBRMAssignType(1)),
      m_mutationModifyDelta(1.0), m_distributionType(FindDBRMDistributionType(1)),
      m_diversityType(FindDBRMDiversityType(1)), m_distributionCheckTimeout(true), m_includeInExport(true), m_ord(ord),
      m_description("-"), m_notice("-") {
  // Where asserts are compiled out, a null column gives an enumeration with no decimals and the
  // range 0 to 0.
  assert(column != nullptr && "a characteristic generates a data column");
  const CDBValueSubType* kind = ValueKindOf(column);
  const bool cardinal = kind != nullptr && kind->GetCardinal();
  // Without a known kind the characteristic falls back to an enumeration, since only a cardinal
  // kind selects a range.
  m_charibType = FindDBRMCharibType(cardinal ? CodeID(RMCharibType::Range) : CodeID(RMCharibType::Enumeration));
  m_floatPrec = kind != nullptr && kind->GetID() == CodeID(ValueSubType::Float) ? 3 : 0;
  if (column != nullptr) {
    m_valueMin = column->GetValueMin();
    m_valueMax = column->GetValueMax();
  }
  // The mean and deviation need the range set just above. The range spans six deviations, three on
  // each side: 0 to 60 gives mean 30 and deviation 10.
  m_distributionGaussMean = (m_valueMin + m_valueMax) * 0.5;
  m_distributionGaussStDev = (m_valueMax - m_valueMin) / 6;
}

std::unique_ptr<CDBRMCharib> CDBRMCharib::Clone(CDBRMCase* target, int32_t ord) const {
  auto clone = std::make_unique<CDBRMCharib>(NewID(), target, m_dataColumn, ord);
  auto& source = const_cast<CDBRMCharib&>(*this); // the copy only reads it
  // The constructor has already set the three skipped columns for the target. Everything else it
  // derived from the data column, such as range and mean, is overwritten with the source's
  // settings.
  CopyColumnValues(source, *clone, OwnColumns(), {"RMCaseID", "AttributeID", "Ord"});
  return clone;
}

bool CDBRMCharib::CopyValuesFrom(CDBRMCharib& source) {
  // The loop walks a snapshot, not the live list, as adding the copies changes the list of this
  // characteristic, which may be the source itself.
  for (CDBRMCharibEnumValue* value : source.m_values.Snapshot()) {
    // A value row that did not load is not copied; the copy has none either.
    CDBValue* copiedValue = nullptr;
    if (const CDBValue* stored = value->GetValue()) {
      // The value is added before the row that refers to it, and each copy gets its own, so the
      // two characteristics share no value row.
      copiedValue = AddNewRow(stored->Clone());
      if (copiedValue == nullptr)
        return false;
    }
    auto copy = std::make_unique<CDBRMCharibEnumValue>(CDBRMCharibEnumValue::NewID(), this, copiedValue);
    copy->SetFrequency(value->GetFrequency());
    copy->SetRandomValue(value->IsRandomValue());
    copy->SetNotice(value->GetNotice());
    if (AddNewRow(std::move(copy)) == nullptr)
      return false;
  }
  return true;
}

// The lookup columns are optional and play no part in validity.
bool CDBRMCharib::IsValid() const { return DBTableRow::IsValid() && ParentsSetAndValid({m_case, m_dataColumn}); }

// ---- allowed values ------------------------------------------------------

std::span<const ColumnSpec> CDBRMCharibEnumValue::OwnColumns() {
  using Row = CDBRMCharibEnumValue;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_charib>("RMCharibID", &TableOf<CDBRMCharib>),
      RefCol<&Row::m_value>("ValueID", &TableOf<CDBValue>),
      Col<&Row::m_frequency>("Frequency", DBColumnType::Long),
      Col<&Row::m_randomValue>("RandomValue", DBColumnType::Boolean),
      Col<&Row::m_notice>("Notice", DBColumnType::Memo),
  };
  return kColumns;
}

std::span<const ParentLink> CDBRMCharibEnumValue::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBRMCharibEnumValue::m_charib, &CDBRMCharib::Values>()};
  return kLinks;
}

bool CDBRMCharibEnumValue::BelongsTo(const CDBObject* owner, bool deep) const {
  // A value without a characteristic belongs to no given owner, yet still passes when no owner is
  // asked for.
  return owner == nullptr || (m_charib != nullptr && m_charib->BelongsTo(owner, deep));
}

bool CDBRMCharib::BelongsToSet(const CDBObject* set) const {
  return set == nullptr || (m_case != nullptr && m_case->BelongsToSet(set));
}

bool CDBRMCharibEnumValue::BelongsToSet(const CDBObject* set) const {
  return set == nullptr || (m_charib != nullptr && m_charib->BelongsToSet(set));
}

} // namespace zelkor
