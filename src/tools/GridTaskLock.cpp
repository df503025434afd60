#include "tools/GridTaskLock.h"

#include <string>

#include "core/files/AppLog.h"
#include "db/CSortDBParamsMBArray.h"

namespace zelkor {

GridTaskLock::GridTaskLock(CSortDBParamsMBArray& params, int32_t taskID)
    : m_params(params), m_taskID(taskID),
      m_held(m_params.CheckTaskGenLock(taskID) && m_params.RefreshTaskGenLock(taskID)) {}

// A lock this process held already (read the task's data, say) goes too:
// left behind, it would refuse the next step of any task within its span.
GridTaskLock::~GridTaskLock() {
  if (m_held)
    m_params.ReleaseTaskGenLock();
}

// A lock never taken, or whose loss was reported, is not asked for again.
bool GridTaskLock::Refresh() { return m_held && Kept(m_params.RefreshTaskGenLock(m_taskID)); }

bool GridTaskLock::Pin() { return m_held && Kept(m_params.PinTaskGenLock(m_taskID)); }

bool GridTaskLock::Kept(bool stillHeld) {
  if (stillHeld)
    return true;
  LogError("The generation lock of the task " + std::to_string(m_taskID) +
           " was taken by another process: this step stops.");
  m_held = false;
  return false;
}

} // namespace zelkor
