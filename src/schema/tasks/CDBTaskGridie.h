// Grid pooler queue entries (taTaskGridie): one row per task on the grid
// with its progress, kept by the grid pooler outside this system. Rows are
// only loaded.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/values/DateTime.h"
#include "db/DBTableUnit.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

inline constexpr DBTableInfo kTaTaskGridie{"taTaskGridie", 601, -1, TableKind::System};

class CDBTaskGridie : public DBTableRow<CDBTaskGridie, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTaTaskGridie;
  static std::span<const ColumnSpec> OwnColumns();

  CDBTaskGridie() = default;

  // True when the entry names no task.
  bool HasNoTask() const { return m_task == nullptr; }
  CDBTask* GetTask() const { return m_task; }
  const SDateTime& GetTimeStamp() const { return m_timeStamp; }
  int32_t GetJobsCompletedProc() const { return m_jobsCompletedProc; }
  int32_t GetPartialResultsCount() const { return m_partialResultsCount; }
  int32_t GetStubTaskID() const { return m_stubTaskID; }
  const std::string& GetStubTaskName() const { return m_stubTaskName; }

private:
  friend DBTableRow;

  CDBTask* m_task = nullptr;
  SDateTime m_timeStamp{};
  int32_t m_jobsCompletedProc = 0;
  int32_t m_partialResultsCount = 0;
  int32_t m_stubTaskID = 0;
  std::string m_stubTaskName;
};

class CSortDBTaskGridieArray : public DBTableArray<CDBTaskGridie> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
