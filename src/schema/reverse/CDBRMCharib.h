// Characteristics of a reverse case (rmRMCharib): one generated column,
// bound to a data column of the case's matrix, with its kind, value range,
// distribution and assignment; and the allowed values of a characteristic
// with their frequencies (rmRMCharibEnumValue).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "db/CDBObjectList.h"
#include "db/DBTableUnit.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/reverse/CDBRMCase.h"
#include "schema/system/CDBValue.h"

namespace zelkor {

class CDBRMCharibEnumValue;

inline constexpr DBTableInfo kRmRMCharib{"rmRMCharib", 701};

class CDBRMCharib : public DBTableRow<CDBRMCharib, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kRmRMCharib;
  static std::span<const ColumnSpec> OwnColumns();
  // The data column and the two lookup columns count the characteristic.
  static std::span<const CountedRef> CountedRefs();
  // Listed by its case.
  static std::span<const ParentLink> ParentLinks();

  CDBRMCharib() = default;
  // A new characteristic of the case generating `column` (which must be
  // given): a range for a cardinal kind of values, else an enumeration, three
  // decimal places for floats, the column's value range and a Gaussian
  // distribution centred in it.
  CDBRMCharib(int32_t id, CDBRMCase* rmCase, CDBDataColumn* column, int32_t ord);

  // A new, unattached copy for `target` at `ord` under the next free key,
  // with every setting of this one; its values are copied after its Add.
  std::unique_ptr<CDBRMCharib> Clone(CDBRMCase* target, int32_t ord) const;
  // Adds a copy of every value of `source`, each with a copy of its stored
  // value; false at the first Add that fails, the copies before it stay.
  [[nodiscard]] bool CopyValuesFrom(CDBRMCharib& source);

  // The case and the data column set and valid.
  bool IsValid() const override;

  // Without a set TRUE, else as its case answers.
  bool BelongsToSet(const CDBObject* set) const override;

  CDBRMCase* GetCase() const { return m_case; }
  CDBDataColumn* GetDataColumn() const { return m_dataColumn; }
  CDBObjectList* GetCharibType() const { return m_charibType; }
  int32_t GetFloatPrec() const { return m_floatPrec; }
  double GetValueMin() const { return m_valueMin; }
  double GetValueMax() const { return m_valueMax; }
  double GetDistributionGaussMean() const { return m_distributionGaussMean; }
  double GetDistributionGaussStDev() const { return m_distributionGaussStDev; }
  CDBDataColumn* GetLookupAttributeSrc() const { return m_lookupSrc; }
  CDBDataColumn* GetLookupAttributeDest() const { return m_lookupDest; }
  int32_t GetOrd() const { return m_ord; }
  DBChildList<CDBRMCharibEnumValue>& Values() { return m_values; }

private:
  friend DBTableRow;

  CDBRMCase* m_case = nullptr;
  CDBDataColumn* m_dataColumn = nullptr;
  CDBObjectList* m_charibType = nullptr;
  int32_t m_floatPrec = 0;
  CDBObjectList* m_assignType = nullptr;
  double m_valueMin = 0.0;
  double m_valueMax = 0.0;
  double m_mutationModifyDelta = 0.0;
  CDBObjectList* m_distributionType = nullptr;
  CDBObjectList* m_diversityType = nullptr;
  bool m_dataFixed = false;
  bool m_distributionFixed = false;
  double m_distributionGaussMean = 0.0;
  double m_distributionGaussStDev = 0.0;
  bool m_distributionCheckTimeout = false;
  std::string m_formula;
  bool m_lookupValue = false;
  std::string m_lookupFormula;
  CDBDataColumn* m_lookupSrc = nullptr;
  CDBDataColumn* m_lookupDest = nullptr;
  int32_t m_randomizationIndividualsPerc = 0;
  int32_t m_randomizationRowsPerc = 0;
  bool m_includeInExport = false;
  int32_t m_ord = 0;
  std::string m_description;
  std::string m_notice;

  DBChildList<CDBRMCharibEnumValue> m_values;
};

class CSortDBRMCharibArray : public DBTableArray<CDBRMCharib> {
public:
  using DBTableArray::DBTableArray;
};

inline constexpr DBTableInfo kRmRMCharibEnumValue{"rmRMCharibEnumValue", 702};

class CDBRMCharibEnumValue : public DBTableRow<CDBRMCharibEnumValue, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kRmRMCharibEnumValue;
  static std::span<const ColumnSpec> OwnColumns();
  // Listed by its characteristic.
  static std::span<const ParentLink> ParentLinks();

  CDBRMCharibEnumValue() = default;
  // A new value of the characteristic: frequency -1, not random, Notice "-".
  CDBRMCharibEnumValue(int32_t id, CDBRMCharib* charib, CDBValue* value)
      : DBTableRow(id), m_charib(charib), m_value(value), m_frequency(-1), m_notice("-") {}

  // Without an owner TRUE, else as its characteristic answers.
  bool BelongsTo(const CDBObject* owner, bool deep) const override;

  // Without a set TRUE, else as its characteristic answers.
  bool BelongsToSet(const CDBObject* set) const override;

  CDBRMCharib* GetCharib() const { return m_charib; }
  CDBValue* GetValue() const { return m_value; }
  int32_t GetFrequency() const { return m_frequency; }
  void SetFrequency(int32_t frequency) { m_frequency = frequency; }
  bool IsRandomValue() const { return m_randomValue; }
  void SetRandomValue(bool random) { m_randomValue = random; }
  const std::string& GetNotice() const { return m_notice; }
  void SetNotice(std::string notice) { m_notice = std::move(notice); }

private:
  friend DBTableRow;

  CDBRMCharib* m_charib = nullptr;
  CDBValue* m_value = nullptr;
  int32_t m_frequency = 0;
  bool m_randomValue = false;
  std::string m_notice;
};

class CSortDBRMCharibEnumValueArray : public DBTableArray<CDBRMCharibEnumValue> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
