// Task pooler queue entries (taTaskWaitie): one row per task waiting for
// the task pooler, which runs outside this system. Rows are only loaded.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/values/DateTime.h"
#include "db/DBTableUnit.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

inline constexpr DBTableInfo kTaTaskWaitie{"taTaskWaitie", 600, -1, TableKind::System};

class CDBTaskWaitie : public DBTableRow<CDBTaskWaitie, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTaTaskWaitie;
  static std::span<const ColumnSpec> OwnColumns();

  CDBTaskWaitie() = default;

  // True when the entry names no task.
  bool HasNoTask() const { return m_task == nullptr; }
  CDBTask* GetTask() const { return m_task; }
  const SDateTime& GetTimeStamp() const { return m_timeStamp; }
  int32_t GetStubTaskID() const { return m_stubTaskID; }
  const std::string& GetStubTaskName() const { return m_stubTaskName; }

private:
  friend DBTableRow;

  CDBTask* m_task = nullptr;
  SDateTime m_timeStamp{};
  int32_t m_stubTaskID = 0;
  std::string m_stubTaskName;
};

class CSortDBTaskWaitieArray : public DBTableArray<CDBTaskWaitie> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
