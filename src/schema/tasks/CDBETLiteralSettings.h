// Tree literals (tdETLiteralD): one attribute of a tree cedent with the way
// it is turned into two-category attributes for the splits and, for a class
// attribute whose target is one category, that category. The attribute and
// the category count the literal.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "db/CDBObjectList.h"
#include "db/CDBObjectOrder.h"
#include "db/DBTableUnit.h"

namespace zelkor {

class CDBAttribute;
class CDBCategory;
class CDBETCedentSettings;
class CDBTask;

inline constexpr DBTableInfo kTdETLiteralD{"tdETLiteralD", 441, 2};

class CDBETLiteralSettings : public DBTableRow<CDBETLiteralSettings, CDBObjectOrder> {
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

  // Into the cedent's literals, and one reference of the attribute in the
  // task's attributes in use; the reverse.
  void LinkToParent() override;
  void UnlinkFromParent() override;
  // The cedent set and valid, and the attribute, when set, valid.
  bool IsValid() const override;
  // Refused while the task has hypotheses, unless it is being deleted.
  // Told only in a box.
  bool CanDelete(const WindowContext* context = nullptr) override;
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override;
  bool BelongsToSet(const CDBObject* set) const override;

  // The setters change the row in memory and move the counters of the rows
  // they exchange (and the task's reference of the attribute); before the
  // row is added only the member changes: Add counts it. The caller saves.
  void SetQuantity(CDBAttribute* attribute);
  void SetCategory(CDBCategory* category);

  CDBETCedentSettings* GetCedent() const { return m_cedent; }
  // The task of the cedent, or null.
  CDBTask* GetTask() const;
  CDBAttribute* GetQuantity() const { return m_attribute; }
  CDBCategory* GetCategory() const { return m_category; }
  CDBObjectList* GetBinarizeType() const { return m_binarizeType; }
  void SetBinarizeType(CDBObjectList* binarizeType) { m_binarizeType = binarizeType; }
  const std::string& GetNotice() const { return m_notice; }
  void SetNotice(std::string notice) { m_notice = std::move(notice); }

private:
  friend DBTableRow;

  CDBETCedentSettings* m_cedent = nullptr;
  CDBAttribute* m_attribute = nullptr;
  CDBCategory* m_category = nullptr;
  CDBObjectList* m_binarizeType = nullptr;
  std::string m_notice;
};

class CSortDBETLiteralSettingsArray : public DBTableArray<CDBETLiteralSettings> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
