// The metabase's parameter table: besides the dialect parameters, the
// structure version, the data source of the analysed data, limits, geodata
// and Verbalix settings, the last-change stamps (local times) and the two
// generation locks that keep two processes from generating from one
// metabase at once (their stamps in UTC).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "db/CDBParams.h"

namespace zelkor {

// The structure version this program reads and writes.
inline constexpr int32_t kMetabaseVersion = 157;

class CSortDBParamsMBArray : public CSortDBParamsArray {
public:
  // Seconds since the epoch.
  using Clock = std::function<int64_t()>;
  using TokenSource = std::function<int32_t()>;

  // The system clock, tokens from std::random_device.
  explicit CSortDBParamsMBArray(CDBObjectDatabase* database = nullptr);

  // The base Load, then the missing metabase parameters, each added at once.
  [[nodiscard]] bool Load() override;

  // Tests drive the lock protocol and the stamps with their own time and
  // tokens; the holder stamps and tokens are drawn again from them.
  void SetClock(Clock clock);
  void SetTokenSource(TokenSource source);

  [[nodiscard]] bool SetDataDSN(const std::string& dsn);
  int32_t GetHypothesesCountMax() const { return LongOf("HypothesesCountMax", 1000); }
  int32_t GetWeekStartIndex() const { return LongOf("WeekStartIndex", 0); }
  int32_t GetCategoryCountMax() const { return LongOf("CategoryCountMax", 10000); }

  // True when the task may be generated now; a refusal is reported.
  bool CheckTaskGenLock(int32_t taskID) { return CheckLock(m_taskLock, taskID); }
  // Takes or keeps the lock for the task. False (reported as a refusal)
  // when another process holds the stored lock, also when this process saw
  // it held and was refused before.
  bool RefreshTaskGenLock(int32_t taskID) { return RefreshLock(m_taskLock, taskID); }
  // This process stamped the lock for the task within the refresh interval
  // (as it last wrote or read the row): no other process may take a live
  // lock, so the stored row need not be read to know it is still held.
  bool HoldsFreshTaskGenLock(int32_t taskID) const { return HoldsFreshLock(m_taskLock, taskID); }
  // Frees the lock when this process holds it.
  void ReleaseTaskGenLock() { ReleaseLock(m_taskLock); }
  // Inside a transaction the caller began: writes the stored lock row as
  // this process holds it, unchanged, so that until the transaction ends
  // no other process can write it (a server locks the written row, SQLite
  // the whole file) and none can take the lock however long the
  // transaction runs, past the lock's live span too. False when the stored
  // row no longer names the task with this process's token: another
  // process took the lock meanwhile.
  [[nodiscard]] bool PinTaskGenLock(int32_t taskID) { return PinLock(m_taskLock, taskID); }
  bool CheckRMCaseGenLock(int32_t caseID) { return CheckLock(m_caseLock, caseID); }
  bool RefreshRMCaseGenLock(int32_t caseID) { return RefreshLock(m_caseLock, caseID); }
  void ReleaseRMCaseGenLock() { ReleaseLock(m_caseLock); }

  // Sets the stamp row to now and saves it; false when it is missing or
  // the save failed.
  bool TouchStamp(std::string_view stampName);

private:
  struct GenLock {
    std::string_view rowName;
    bool isCase;
    SDateTime holderStamp;
    int32_t holderToken = 0;
  };

  int32_t LongOf(std::string_view name, int32_t fallback) const;
  // Now as the lock rows' stamps hold it: in UTC, whatever this process's
  // time zone. The change stamps stay local times.
  SDateTime LockNow() const;
  bool LockSkipped() const;
  CDBParams* LockRow(const GenLock& lock) const { return FindByName(lock.rowName); }
  void ReadLock(GenLock& lock);
  bool CheckLock(GenLock& lock, int32_t id);
  bool RefreshLock(GenLock& lock, int32_t id);
  void ReleaseLock(GenLock& lock);
  bool PinLock(const GenLock& lock, int32_t id);
  // New holder stamp and token, into the row in memory.
  void RenewLockStamp(GenLock& lock, CDBParams& row);
  // One conditional UPDATE from the values last seen to the new ones; true
  // when it changed the row.
  bool WriteLock(GenLock& lock, CDBParams& row, int32_t id);
  bool IsHeldByThisProcess(const GenLock& lock, const CDBParams& row) const;
  bool HoldsFreshLock(const GenLock& lock, int32_t id) const;
  // A lock row names a task or case and was stamped within the live span.
  bool IsLockLive(const CDBParams& row) const;
  // This process may replace the row: it holds it, or the lock is free or
  // lapsed.
  bool MayTakeLock(const GenLock& lock, const CDBParams& row) const;
  void ReportHeldLock(const GenLock& lock, const CDBParams& row, int32_t id) const;

  Clock m_clock;
  TokenSource m_tokens;
  GenLock m_taskLock{"TaskGenLock", false, {}, 0};
  GenLock m_caseLock{"RMCaseGenLock", true, {}, 0};
};

// The stamps of the process-wide metabase.
void TouchLastMetaTaskChange();
void TouchLastMetaControlPanelChange();
void TouchLastMetaRMCaseChange();

} // namespace zelkor
