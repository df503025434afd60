// The task generation lock contended by several real processes, each with
// its own connection to one metabase. Every trial starts from a free lock;
// all processes check and take it at once, and a refused one tries to
// refresh once more. At most one may end up holding it.
//
// The count of trials is small here; scripts/lock-trials runs the full
// count through ZELKOR_LOCK_TRIALS.
//
// Then two processes in different time zones, or in one zone across its
// change of summer time, one after the other at given instants: the lock
// is judged alike in each.
#include "db/CSortDBParamsMBArray.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "db/CDBMetabase.h"
#include "schema/FreshMetabaseTest.h"
#include "support/DatabaseFixture.h"

namespace zelkor {
namespace {

constexpr int kProcesses = 8;
constexpr int kDefaultTrials = 25;

// Bytes on the pipes between the test and its processes.
constexpr char kGo = 'g';
constexpr char kQuit = 'q';
constexpr char kReady = 'r';
constexpr char kHeld = 'h';
constexpr char kRefused = 'n';

int TrialCount() {
  const char* text = std::getenv("ZELKOR_LOCK_TRIALS");
  const int trials = text != nullptr ? std::atoi(text) : 0;
  return trials > 0 ? trials : kDefaultTrials;
}

std::unique_ptr<CDBMetabase> Connect(const std::string& connect) {
  auto db = std::make_unique<CDBMetabase>();
  db->SetConnectString(connect);
  if (!db->DBInit() || !db->GetParams().Load())
    return nullptr;
  return db;
}

bool WriteByte(int fd, char byte) { return write(fd, &byte, 1) == 1; }

bool ReadByte(int fd, char& byte) { return read(fd, &byte, 1) == 1; }

// One contending process: takes the lock when told, answers whether it
// holds it, until told to quit. Never returns.
[[noreturn]] void RunContender(const std::string& connect, int32_t taskID, int goFd, int answerFd) {
  std::unique_ptr<CDBMetabase> db = Connect(connect);
  if (db == nullptr || !WriteByte(answerFd, kReady))
    _exit(2);
  CSortDBParamsMBArray& params = db->GetParams();
  char order = 0;
  while (ReadByte(goFd, order) && order == kGo) {
    bool held = params.CheckTaskGenLock(taskID) && params.RefreshTaskGenLock(taskID);
    if (!held)
      held = params.RefreshTaskGenLock(taskID);
    if (!WriteByte(answerFd, held ? kHeld : kRefused))
      _exit(2);
  }
  db.reset();
  _exit(order == kQuit ? 0 : 2);
}

struct Contender {
  pid_t pid = -1;
  int goFd = -1;
  int answerFd = -1;
};

class GenerationLockTrials : public test::FreshMetabaseTest {
protected:
  void TearDown() override {
    DatabaseFixture::TearDown();
    for (Contender& contender : m_contenders) {
      if (contender.goFd >= 0) {
        (void)WriteByte(contender.goFd, kQuit);
        close(contender.goFd);
      }
      if (contender.answerFd >= 0)
        close(contender.answerFd);
      int status = 0;
      if (contender.pid > 0) {
        EXPECT_EQ(waitpid(contender.pid, &status, 0), contender.pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "contender " << contender.pid;
      }
    }
  }

  // Starts the processes; half contend for task 20, half for task 21.
  void StartContenders() {
    for (int i = 0; i < kProcesses; ++i) {
      std::array<int, 2> go{}, answer{};
      ASSERT_EQ(pipe(go.data()), 0);
      ASSERT_EQ(pipe(answer.data()), 0);
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        // Only its own ends stay open, so each process sees the end of its
        // own pipe alone.
        for (const Contender& earlier : m_contenders) {
          close(earlier.goFd);
          close(earlier.answerFd);
        }
        close(go[1]);
        close(answer[0]);
        RunContender(m_fresh->ConnectString(), 20 + i % 2, go[0], answer[1]);
      }
      close(go[0]);
      close(answer[1]);
      m_contenders.push_back({pid, go[1], answer[0]});
      char ready = 0;
      ASSERT_TRUE(ReadByte(answer[0], ready));
      ASSERT_EQ(ready, kReady);
    }
  }

  // A free lock whose token none of the processes has seen.
  void FreeLock(int trial) {
    ASSERT_TRUE(m_db->ExecuteWithRetries("UPDATE tpParamsDB SET longValue = -1, doubleValue = " +
                                         std::to_string(-1 - trial) + " WHERE Name = 'TaskGenLock'"));
  }

  std::vector<Contender> m_contenders;
};

TEST_P(GenerationLockTrials, NeverHeldTwice) {
  ASSERT_NO_FATAL_FAILURE(StartContenders());
  const int trials = TrialCount();
  int heldTwice = 0;
  int heldByNone = 0;
  for (int trial = 0; trial < trials; ++trial) {
    ASSERT_NO_FATAL_FAILURE(FreeLock(trial));
    for (const Contender& contender : m_contenders)
      ASSERT_TRUE(WriteByte(contender.goFd, kGo));
    int holders = 0;
    for (const Contender& contender : m_contenders) {
      char answer = 0;
      ASSERT_TRUE(ReadByte(contender.answerFd, answer));
      holders += answer == kHeld ? 1 : 0;
    }
    heldTwice += holders > 1 ? 1 : 0;
    heldByNone += holders == 0 ? 1 : 0;
  }
  EXPECT_EQ(heldTwice, 0) << "of " << trials << " trials";
  EXPECT_EQ(heldByNone, 0) << "of " << trials << " trials: a free lock is always taken";
}

// One process with the TZ setting: at the instant (seconds since the
// epoch) it checks and takes the lock for the task and ends without freeing
// it, as a killed holder would. 0 when it took the lock, 1 when refused;
// -1 when it could not run.
int TakeLockInZone(const std::string& connect, const char* zone, int64_t instant, int32_t taskID) {
  const pid_t pid = fork();
  if (pid < 0)
    return -1;
  if (pid == 0) {
    setenv("TZ", zone, 1);
    tzset();
    std::unique_ptr<CDBMetabase> db = Connect(connect);
    if (db == nullptr)
      _exit(2);
    CSortDBParamsMBArray& params = db->GetParams();
    params.SetClock([instant] { return instant; });
    _exit(params.CheckTaskGenLock(taskID) && params.RefreshTaskGenLock(taskID) ? 0 : 1);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
    return -1;
  return WEXITSTATUS(status);
}

class GenerationLockZones : public test::FreshMetabaseTest {};

TEST_P(GenerationLockZones, EveryZoneJudgesTheLockAlike) {
  ASSERT_TRUE(Ready());
  // POSIX zone rules, which need no zone files: UTC, Asia/Tokyo,
  // America/New_York and Europe/Prague with their summer times.
  constexpr const char* kUTC = "UTC0";
  constexpr const char* kTokyo = "JST-9";
  constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
  constexpr const char* kPrague = "CET-1CEST,M3.5.0,M10.5.0/3";
  constexpr int64_t kMarch2026 = 1772704800;    // 5 March 2026 10:00:00 UTC
  constexpr int64_t kBeforeWinter = 1761440395; // 26 October 2025 00:59:55 UTC, 02:59:55 summer time in Prague
  constexpr int64_t kBeforeSummer = 1743296395; // 30 March 2025 00:59:55 UTC, 01:59:55 winter time in Prague
  const struct {
    const char* name;
    const char* holderZone;
    int64_t takenAt;
    const char* otherZone;
    int32_t secondsLater;
    bool otherTakesIt;
  } kCases[] = {
      {"a zone ahead sees a live lock", kUTC, kMarch2026, kTokyo, 5, false},
      {"a zone behind sees a live lock", kUTC, kMarch2026, kNewYork, 5, false},
      {"a zone behind takes a lapsed lock", kUTC, kMarch2026, kNewYork, 16, true},
      {"a zone ahead's lapsed lock is taken", kTokyo, kMarch2026, kUTC, 16, true},
      {"a lock taken before the clocks go back lapses", kPrague, kBeforeWinter, kPrague, 16, true},
      {"a lock taken before the clocks go forward stays live", kPrague, kBeforeSummer, kPrague, 5, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(m_db->ExecuteWithRetries("UPDATE tpParamsDB SET longValue = -1 WHERE Name = 'TaskGenLock'"));
    ASSERT_EQ(TakeLockInZone(m_fresh->ConnectString(), c.holderZone, c.takenAt, 20), 0);
    EXPECT_EQ(TakeLockInZone(m_fresh->ConnectString(), c.otherZone, c.takenAt + c.secondsLater, 21),
              c.otherTakesIt ? 0 : 1);
  }
}

ZELKOR_ON_BOTH_DRIVERS(GenerationLockTrials);
ZELKOR_ON_BOTH_DRIVERS(GenerationLockZones);

} // namespace
} // namespace zelkor
