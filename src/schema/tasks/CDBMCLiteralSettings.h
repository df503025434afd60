// Clustering literals (tdMCLiteralD): one attribute of a clustering cedent,
// with how the attribute's value of a cluster centre is computed, whether
// category fractions are used, and its weight in the distance. The
// attribute counts the literal and is held in the task's attributes in use.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "db/CDBObjectOrder.h"
#include "db/DBTableUnit.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

class CDBAttribute;
class CDBMCCedentSettings;
class CDBTask;

inline constexpr DBTableInfo kTdMCLiteralD{"tdMCLiteralD", 443, 2};

class CDBMCLiteralSettings : public DBTableRow<CDBMCLiteralSettings, CDBObjectOrder> {
public:
  static constexpr const DBTableInfo& kTable = kTdMCLiteralD;
  static std::span<const ColumnSpec> OwnColumns();
  static std::span<const CountedRef> CountedRefs();

  CDBMCLiteralSettings() = default;
  // A new literal: the centre is the modus for a nominal attribute and the
  // mean otherwise (also without an attribute), category fractions on,
  // weight 1, Notice "-".
  CDBMCLiteralSettings(int32_t id, CDBMCCedentSettings* cedent, CDBAttribute* attribute, int32_t ord);

  // Into the cedent's literals, and one reference of the attribute in the
  // task's attributes in use; the reverse.
  void LinkToParent() override;
  void UnlinkFromParent() override;
  // The cedent set and valid, and the attribute, when set, valid.
  bool IsValid() const override;
  // Refused while the task has hypotheses, unless it is being deleted (being
  // imported does not lift it). Told only in a box, never logged.
  bool CanDelete(const WindowContext* context = nullptr) override;
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override;
  bool BelongsToSet(const CDBObject* set) const override;

  // When different, moves the counter and the task's reference from the old
  // attribute to the new one; the centre type stays. Before the row is
  // added only the member changes: Add counts it. The caller saves.
  void SetQuantity(CDBAttribute* attribute);

  CDBMCCedentSettings* GetCedent() const { return m_cedent; }
  // The task of the cedent, or null.
  CDBTask* GetTask() const;
  CDBAttribute* GetQuantity() const { return m_attribute; }
  CDBMCCenterType* GetCenterType() const { return m_centerType; }
  void SetCenterType(CDBMCCenterType* centerType) { m_centerType = centerType; }
  bool GetCategoryFraction() const { return m_categoryFraction; }
  void SetCategoryFraction(bool on) { m_categoryFraction = on; }
  double GetWeight() const { return m_weight; }
  void SetWeight(double weight) { m_weight = weight; }
  const std::string& GetNotice() const { return m_notice; }
  void SetNotice(std::string notice) { m_notice = std::move(notice); }

private:
  friend DBTableRow;

  CDBMCCedentSettings* m_cedent = nullptr;
  CDBAttribute* m_attribute = nullptr;
  CDBMCCenterType* m_centerType = nullptr;
  bool m_categoryFraction = false;
  double m_weight = 0;
  std::string m_notice;
};

class CSortDBMCLiteralSettingsArray : public DBTableArray<CDBMCLiteralSettings> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
