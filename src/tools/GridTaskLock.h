// The metabase's task generation lock held by one step of the pooler (its
// prepare, its store, a whole run), so that no other process runs, prepares
// or stores a task of the metabase meanwhile: a second such step is refused
// with the lock's message instead of interleaving its rows with this one's.
// Taken when made, given back when it goes (a run's store, the run's last
// step, gives back the run's lock).
#pragma once

#include <cstdint>

namespace zelkor {

class CSortDBParamsMBArray;

class GridTaskLock {
public:
  // Takes the lock for the task; the refusal (another process holds it) is
  // logged by the parameters table.
  GridTaskLock(CSortDBParamsMBArray& params, int32_t taskID);
  ~GridTaskLock();
  GridTaskLock(const GridTaskLock&) = delete;
  GridTaskLock& operator=(const GridTaskLock&) = delete;

  bool IsHeld() const { return m_held; }
  // Keeps the lock alive over a long step (the row is written only when
  // its stamp is older than the refresh interval); false, logged, when
  // another process has taken it.
  [[nodiscard]] bool Refresh();
  // The lock row pinned inside the caller's transaction: no other process
  // can take the lock until the transaction ends. False, logged, when
  // another process took it meanwhile.
  [[nodiscard]] bool Pin();

private:
  // False, logged once, when a step found the lock taken by another process.
  bool Kept(bool stillHeld);

  CSortDBParamsMBArray& m_params;
  int32_t m_taskID;
  bool m_held;
};

} // namespace zelkor
