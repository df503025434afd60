// Clustering literals (tdMCLiteralD): one attribute of a clustering cedent,
// with how the attribute's value of a cluster centre is computed, whether
// category fractions are used, and its weight in the distance. The
// attribute counts the literal and is held in the task's attributes in use.
#pragma once

#include <cstdint>
#include <span>

#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBMCCedentSettings.h"

namespace zelkor {

inline constexpr DBTableInfo kTdMCLiteralD{"tdMCLiteralD", 443, 2};

class CDBMCLiteralSettings : public DBAttributeLiteralRow<CDBMCLiteralSettings, CDBMCCedentSettings> {
public:
  static constexpr const DBTableInfo& kTable = kTdMCLiteralD;
  static std::span<const ColumnSpec> OwnColumns();

  CDBMCLiteralSettings() = default;
  // A new literal: the centre is the modus for a nominal attribute and the
  // mean otherwise (also without an attribute), category fractions on,
  // weight 1, Notice "-".
  CDBMCLiteralSettings(int32_t id, CDBMCCedentSettings* cedent, CDBAttribute* attribute, int32_t ord);

  // When different, moves the counter and the task's reference from the old
  // attribute to the new one; the centre type stays. Before the row is
  // added only the member changes: Add counts it. The caller saves.
  void SetQuantity(CDBAttribute* attribute);

  CDBMCCenterType* GetCenterType() const { return m_centerType; }
  void SetCenterType(CDBMCCenterType* centerType) { m_centerType = centerType; }
  bool GetCategoryFraction() const { return m_categoryFraction; }
  void SetCategoryFraction(bool on) { m_categoryFraction = on; }
  double GetWeight() const { return m_weight; }
  void SetWeight(double weight) { m_weight = weight; }

private:
  CDBMCCenterType* m_centerType = nullptr;
  bool m_categoryFraction = false;
  double m_weight = 0;
};

class CSortDBMCLiteralSettingsArray : public DBTableArray<CDBMCLiteralSettings> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
