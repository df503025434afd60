// Cedent bags (tdFTCedentBagD): the length limits of the whole cedent of one
// cedent type in a task of the 4ft family.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "db/CDBObject.h"
#include "db/DBTableUnit.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

class CDBTask;

inline constexpr DBTableInfo kTdFTCedentBagD{"tdFTCedentBagD", 409, 2};

class CDBFTCedentBagSettings : public DBTableRow<CDBFTCedentBagSettings, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTdFTCedentBagD;
  static std::span<const ColumnSpec> OwnColumns();
  static std::span<const ParentLink> ParentLinks();

  CDBFTCedentBagSettings() = default;
  // A new bag: MinLen 0, MaxLen 5, Notice "-".
  CDBFTCedentBagSettings(int32_t id, CDBTask* task, CDBCedentType* cedentType);

  // A new bag of `task` and `cedentType` with this one's limits and notice;
  // not added.
  std::unique_ptr<CDBFTCedentBagSettings> Clone(CDBTask* task, CDBCedentType* cedentType) const;

  std::string GetDisplayName() const override;
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override;
  bool BelongsToSet(const CDBObject* set) const override;

  CDBTask* GetTask() const { return m_task; }
  CDBCedentType* GetCedentType() const { return m_cedentType; }
  int32_t GetMinLen() const { return m_minLen; }
  int32_t GetMaxLen() const { return m_maxLen; }
  void SetLengths(int32_t minLen, int32_t maxLen) {
    m_minLen = minLen;
    m_maxLen = maxLen;
  }
  const std::string& GetNotice() const { return m_notice; }
  void SetNotice(std::string notice) { m_notice = std::move(notice); }

private:
  friend DBTableRow;

  CDBTask* m_task = nullptr;
  CDBCedentType* m_cedentType = nullptr;
  int32_t m_minLen = 0;
  int32_t m_maxLen = 0;
  std::string m_notice;

public:
  // IsValid needs it set and valid.
  static constexpr auto kRequiredParent = &CDBFTCedentBagSettings::m_task;
};

class CSortDBFTCedentBagSettingsArray : public DBTableArray<CDBFTCedentBagSettings> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
