// Tree literals (tdETLiteralD): one attribute of a tree cedent with the way
// it is turned into two-category attributes for the splits and, for a class
// attribute whose target is one category, that category. The attribute and
// the category count the literal.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "db/CDBObjectList.h"
#include "schema/tasks/CDBETCedentSettings.h"

namespace zelkor {

class CDBCategory;

inline constexpr DBTableInfo kTdETLiteralD{"tdETLiteralD", 441, 2};

class CDBETLiteralSettings : public DBAttributeLiteralRow<CDBETLiteralSettings, CDBETCedentSettings> {
public:
  static constexpr const DBTableInfo& kTable = kTdETLiteralD;
  static std::span<const ColumnSpec> OwnColumns();
  static std::span<const CountedRef> CountedRefs();

  CDBETLiteralSettings() = default;
  // A new literal: no category, Notice "-". `binarizeType` is a row of
  // tsQuantityBinarizeType.
  CDBETLiteralSettings(int32_t id, CDBETCedentSettings* cedent, CDBAttribute* attribute, CDBObjectList* binarizeType,
                       int32_t ord);

  // A new literal of `cedent` with this one's attribute, category,
  // binarization, Ord and Notice; not added.
  std::unique_ptr<CDBETLiteralSettings> Clone(CDBETCedentSettings* cedent) const;

  // The setters change the row in memory and move the counters of the rows
  // they exchange (and the task's reference of the attribute); before the
  // row is added only the member changes: Add counts it. The caller saves.
  void SetQuantity(CDBAttribute* attribute);
  void SetCategory(CDBCategory* category);

  CDBCategory* GetCategory() const { return m_category; }
  CDBObjectList* GetBinarizeType() const { return m_binarizeType; }
  void SetBinarizeType(CDBObjectList* binarizeType) { m_binarizeType = binarizeType; }

private:
  CDBCategory* m_category = nullptr;
  CDBObjectList* m_binarizeType = nullptr;
};

class CSortDBETLiteralSettingsArray : public DBTableArray<CDBETLiteralSettings> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
