#include "db/CSortDBParamsMBArray.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"

#include <cmath>
#include <random>

#include "core/files/AppLog.h"
#include "db/CDBMetabase.h"
#include "db/ColumnValues.h"
#include "db/DatabaseSwitches.h"

namespace zelkor {

namespace {

// How long a lock stays live after its holder's last write, and how often
// the holder rewrites it.
constexpr int32_t kLockLiveSeconds = 15;
constexpr int32_t kLockRefreshSeconds = 9;

int32_t RandomToken() {
  std::random_device device;
  std::uniform_int_distribution<int32_t> tokens(0, INT32_MAX);
  return tokens(device);
}

// 1 January of the current year at the current time.
SDateTime StartOfYear(SDateTime now) {
  now.month = 1;
  now.day = 1;
  return now;
}

enum class Default { Str, Long, Bool, Now, YearStart, Lock };

struct MetabaseParam {
  std::string_view name;
  Default kind;
  std::string_view text = {};
  int32_t number = 0;
};

// In the order in which missing rows are made.
constexpr MetabaseParam kMetabaseParams[] = {
    {"VersionDB", Default::Long, {}, kMetabaseVersion},
    {"DSN", Default::Str, "Zelkor DataMining Data"},
    {"LastMetaChange", Default::Now},
    {"LastMetaTaskChange", Default::YearStart},
    {"LastMetaControlPanelChange", Default::YearStart},
    {"LastMetaLaqChange", Default::YearStart},
    {"LastMetaRMCaseChange", Default::YearStart},
    {"TaskGenLock", Default::Lock},
    {"RMCaseGenLock", Default::Lock},
    {"HypothesesCountMax", Default::Long, {}, 1000},
    {"WeekStartIndex", Default::Long, {}, 0},
    {"CategoryCountMax", Default::Long, {}, 10000},
    {"GeodataGISCoordType", Default::Long, {}, 1},
    {"GeodataMapaMirrorX", Default::Bool, {}, 0},
    {"GeodataMapaMirrorY", Default::Bool, {}, 1},
    {"GeodataMapaCylindricalProjection", Default::Bool, {}, 1},
    {"GeodataMapsBasePath", Default::Str, "Maps"},
    {"Verbalix_Domain", Default::Str, ""},
    {"Verbalix_Express", Default::Str, ""},
    {"Verbalix_Lang", Default::Str, ""},
};

} // namespace

CSortDBParamsMBArray::CSortDBParamsMBArray(CDBObjectDatabase* database)
    : CSortDBParamsArray(database), m_clock(&GetSecondsSinceEpoch), m_tokens(&RandomToken) {
  for (GenLock* lock : {&m_taskLock, &m_caseLock}) {
    lock->holderStamp = LockNow();
    lock->holderToken = m_tokens();
  }
}

void CSortDBParamsMBArray::SetClock(Clock clock) {
  m_clock = std::move(clock);
  m_taskLock.holderStamp = LockNow();
  m_caseLock.holderStamp = LockNow();
}

void CSortDBParamsMBArray::SetTokenSource(TokenSource source) {
  m_tokens = std::move(source);
  m_taskLock.holderToken = m_tokens();
  m_caseLock.holderToken = m_tokens();
}

bool CSortDBParamsMBArray::Load() {
  if (!CSortDBParamsArray::Load())
    return false;
  int32_t nextID = NewID();
  const SDateTime now = LocalDateTimeOf(m_clock());
  for (const MetabaseParam& param : kMetabaseParams) {
    auto row = MakeIfMissing(param.name, nextID);
    if (!row)
      continue;
    switch (param.kind) {
      case Default::Str: row->strValue = param.text; break;
      case Default::Long: row->longValue = param.number; break;
      case Default::Bool: row->boolValue = param.number != 0; break;
      case Default::Now: row->dateValue = now; break;
      case Default::YearStart: row->dateValue = StartOfYear(now); break;
      case Default::Lock: {
        const GenLock& lock = param.name == m_taskLock.rowName ? m_taskLock : m_caseLock;
        row->longValue = -1;
        row->dateValue = StartOfYear(lock.holderStamp);
        row->doubleValue = lock.holderToken;
        break;
      }
    }
    AddMadeRow(std::move(row));
  }
  return true;
}

int32_t CSortDBParamsMBArray::LongOf(std::string_view name, int32_t fallback) const {
  const CDBParams* row = FindByName(name);
  return row != nullptr ? row->longValue : fallback;
}

bool CSortDBParamsMBArray::SetDataDSN(const std::string& dsn) {
  CDBParams* row = FindByName("DSN");
  if (row == nullptr)
    return false;
  row->strValue = dsn;
  return row->Save();
}

bool CSortDBParamsMBArray::TouchStamp(std::string_view stampName) {
  CDBParams* row = FindByName(stampName);
  if (row == nullptr)
    return false;
  row->dateValue = LocalDateTimeOf(m_clock());
  return row->Save();
}

// Every process that shares the metabase must judge a lock by the same
// clock: a local time looks hours old or hours ahead to a process in
// another zone, and jumps back an hour at the change to winter time. UTC
// keeps the row's date-and-time column and needs no zone setting.
SDateTime CSortDBParamsMBArray::LockNow() const { return UTCDateTimeOf(m_clock()); }

bool CSortDBParamsMBArray::LockSkipped() const {
  return !IsThreadGateOpen() || !ModuleEnvironment::Current().DatabaseAccessEnabled;
}

void CSortDBParamsMBArray::ReadLock(GenLock& lock) {
  CDBParams* row = LockRow(lock);
  if (row == nullptr || LockSkipped())
    return;
  (void)row->ReadLongColumn("longValue", row->longValue);       // each of these three keeps what it was when unread
  (void)row->ReadDoubleColumn("doubleValue", row->doubleValue); // unread: it keeps what it was
  (void)row->ReadDateTimeColumn("dateValue", row->dateValue);   // unread: it keeps what it was
}

bool CSortDBParamsMBArray::IsHeldByThisProcess(const GenLock& lock, const CDBParams& row) const {
  return row.dateValue == lock.holderStamp && std::llround(row.doubleValue) == lock.holderToken;
}

bool CSortDBParamsMBArray::HoldsFreshLock(const GenLock& lock, int32_t id) const {
  const CDBParams* row = LockRow(lock);
  if (row == nullptr || row->longValue != id || !IsHeldByThisProcess(lock, *row))
    return false;
  const SDateTime due = AddSecondsToDateTime(row->dateValue, kLockRefreshSeconds);
  return CompareDateTimes(due, LockNow()) != DateTimeLess;
}

bool CSortDBParamsMBArray::CheckLock(GenLock& lock, int32_t id) {
  if (LockSkipped() || id == -1)
    return true;
  ReadLock(lock);
  CDBParams* row = LockRow(lock);
  if (row == nullptr)
    return true;
  if (!IsLockLive(*row))
    return true;
  if (row->longValue == id && IsHeldByThisProcess(lock, *row))
    return true;
  ReportHeldLock(lock, *row, id);
  return false;
}

void CSortDBParamsMBArray::ReportHeldLock(const GenLock& lock, const CDBParams& row, int32_t id) const {
  const bool sameID = row.longValue == id;
  if (lock.isCase) {
    // The case lock's refusal is shown only.
    if (!LoadOptions::Current().Quiet)
      ShowErrorMessage(sameID ? "Generating of selected case is already running! Please check the date-format "
                                "setting in the QZ Admin if you have the U.S. format in Windows."
                              : "Simultaneous running of different casess from the same metabase is not allowed "
                                "due to performance reasons! Also check proper setting of the DATE format!");
    return;
  }
  const std::string message =
      sameID ? "The selected task is already running! Please check the date-format setting in the QZ Workspace "
               "module if you have the U.S. format in Windows."
             : "Simultaneous running of different tasks from the same metabase is not allowed due to performance "
               "reasons! Also check proper setting of the date/time format!";
  LogError(message);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(message);
  LogError("\tCheck DB: " + row.dateValue.Format() + ", " + std::to_string(row.longValue) +
           " - Task: " + LockNow().Format() + ", " + std::to_string(id));
}

void CSortDBParamsMBArray::RenewLockStamp(GenLock& lock, CDBParams& row) {
  lock.holderStamp = LockNow();
  lock.holderToken = m_tokens();
  row.dateValue = lock.holderStamp;
  row.doubleValue = lock.holderToken;
}

bool CSortDBParamsMBArray::WriteLock(GenLock& lock, CDBParams& row, int32_t id) {
  CDBObjectDatabase* database = GetDatabase();
  if (database == nullptr)
    return false;
  // The row changes only while it still holds what this process last saw,
  // so of two processes writing at once only one wins.
  const int32_t seenID = row.longValue;
  const double seenToken = row.doubleValue;
  const SDateTime seenStamp = row.dateValue;
  row.longValue = id;
  RenewLockStamp(lock, row);
  const std::string sql =
      "UPDATE " + row.TableNameSQL() + " SET longValue = " + std::to_string(id) +
      ", dateValue = " + FormatDateTimeLiteral(*database, row.dateValue) +
      ", doubleValue = " + FormatDoubleLiteral(row.doubleValue) + " WHERE ParamsID = " + std::to_string(row.GetID()) +
      " AND longValue = " + std::to_string(seenID) + " AND doubleValue = " + FormatDoubleLiteral(seenToken);
  int64_t changed = 0;
  if (database->ExecuteWithRetries(sql, &changed) && changed == 1)
    return true;
  row.longValue = seenID;
  row.doubleValue = seenToken;
  row.dateValue = seenStamp;
  return false;
}

bool CSortDBParamsMBArray::IsLockLive(const CDBParams& row) const {
  const SDateTime lapse = AddSecondsToDateTime(LockNow(), -kLockLiveSeconds);
  return row.longValue != -1 && CompareDateTimes(row.dateValue, lapse) != DateTimeLess;
}

bool CSortDBParamsMBArray::MayTakeLock(const GenLock& lock, const CDBParams& row) const {
  return IsHeldByThisProcess(lock, row) || !IsLockLive(row);
}

bool CSortDBParamsMBArray::RefreshLock(GenLock& lock, int32_t id) {
  if (LockSkipped() || id == -1)
    return true;
  CDBParams* row = LockRow(lock);
  if (row == nullptr)
    return true;
  // Only the holder skips the database: the row in memory may also hold
  // what a refusal read, which is another process's live lock.
  if (HoldsFreshLock(lock, id))
    return true;
  // Another process's lock seen earlier may have been freed since.
  if (!MayTakeLock(lock, *row))
    ReadLock(lock);
  // The conditional write only replaces the row as it was judged here.
  if (MayTakeLock(lock, *row) && WriteLock(lock, *row, id))
    return true;
  ReadLock(lock);
  ReportHeldLock(lock, *row, id);
  return false;
}

bool CSortDBParamsMBArray::PinLock(const GenLock& lock, int32_t id) {
  CDBParams* row = LockRow(lock);
  CDBObjectDatabase* database = GetDatabase();
  if (LockSkipped() || id == -1 || row == nullptr)
    return true;
  if (database == nullptr || !IsHeldByThisProcess(lock, *row) || row->longValue != id)
    return false;
  const std::string sql = "UPDATE " + row->TableNameSQL() + " SET longValue = " + std::to_string(id) +
                          " WHERE ParamsID = " + std::to_string(row->GetID()) + " AND longValue = " +
                          std::to_string(id) + " AND doubleValue = " + FormatDoubleLiteral(lock.holderToken);
  int64_t changed = 0;
  return database->ExecuteWithRetries(sql, &changed) && changed == 1;
}

void CSortDBParamsMBArray::ReleaseLock(GenLock& lock) {
  if (LockSkipped())
    return;
  ReadLock(lock);
  CDBParams* row = LockRow(lock);
  if (row == nullptr || !IsHeldByThisProcess(lock, *row))
    return;
  (void)WriteLock(lock, *row, -1); // a lock not freed lapses by itself; a newer holder's is left alone
}

namespace {

void TouchGlobalStamp(std::string_view name) {
  if (CDBMetabase* metabase = GetGlobalMetabase())
    (void)metabase->GetParams().TouchStamp(name); // a failed UPDATE is reported by the row; a stamp only hints
}

} // namespace

void TouchLastMetaTaskChange() { TouchGlobalStamp("LastMetaTaskChange"); }
void TouchLastMetaControlPanelChange() { TouchGlobalStamp("LastMetaControlPanelChange"); }
void TouchLastMetaRMCaseChange() { TouchGlobalStamp("LastMetaRMCaseChange"); }

} // namespace zelkor
