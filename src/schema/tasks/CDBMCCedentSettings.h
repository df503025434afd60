// Clustering cedents (tdMCCedentD): a named group of the attributes an
// MCluster task clusters the rows by, with how many of them are taken
// together. The row lists its literals (tdMCLiteralD) and enters the cedent
// list of its task's clustering row.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "db/CDBObjectOrder.h"
#include "db/DBTableUnit.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

class CDBTask;
class CDBMCLiteralSettings;

inline constexpr DBTableInfo kTdMCCedentD{"tdMCCedentD", 442, 2};

class CDBMCCedentSettings : public DBTableRow<CDBMCCedentSettings, CDBObjectOrder> {
public:
  static constexpr const DBTableInfo& kTable = kTdMCCedentD;
  static std::span<const ColumnSpec> OwnColumns();

  CDBMCCedentSettings() = default;
  // A new cedent: MinLen 2, MaxLen 4, Notice "-".
  CDBMCCedentSettings(int32_t id, CDBTask* task, CDBCedentType* cedentType, std::string name, int32_t ord);

  // Into (out of) the cedent list of the task's clustering row, when the
  // task has one.
  void LinkToParent() override;
  void UnlinkFromParent() override;
  // Unless the task is being deleted or imported: refused for the last
  // cedent of the task, and while the task has hypotheses. Told only in a
  // box, never logged.
  bool CanDelete(const WindowContext* context = nullptr) override;
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override;
  bool BelongsToSet(const CDBObject* set) const override;

  // Relinks the row when the type changes; the caller saves.
  void SetCedentType(CDBCedentType* cedentType);
  void AddLiteral(CDBMCLiteralSettings* literal);
  void RemoveLiteral(const CDBMCLiteralSettings* literal);

  DBChildList<CDBMCLiteralSettings>& Literals() { return m_literals; }
  CDBTask* GetTask() const { return m_task; }
  CDBCedentType* GetCedentType() const { return m_cedentType; }
  const std::string& GetName() const { return m_name; }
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
  std::string m_name;
  int32_t m_minLen = 0;
  int32_t m_maxLen = 0;
  std::string m_notice;
  DBChildList<CDBMCLiteralSettings> m_literals;

public:
  // IsValid needs it set and valid.
  static constexpr auto kRequiredParent = &CDBMCCedentSettings::m_task;
};

class CSortDBMCCedentSettingsArray : public DBTableArray<CDBMCCedentSettings> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
