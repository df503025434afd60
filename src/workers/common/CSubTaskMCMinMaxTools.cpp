/*
 * Enumerates the sub-tasks of a clustering task as an odometer over value ranges. Init builds the
 * ranges, MoveTo and Next set the current values, and Apply writes those values into the settings
 * rows. Only the first m_arraySize parameters turn, while the others stay at their minimum.
 * CountSubTasks runs the same walk and so loses the current position; MoveTo must follow it.
 */
#include "workers/common/CSubTaskMCMinMaxTools.h"

#include <algorithm>

#include "schema/tasks/CDBMCCedentSettings.h"
#include "tasks/CQZTaskMC.h"

namespace zelkor {

// For another kind of task the cast gives null, and Init then returns false.
CSubTaskMCMinMaxTools::CSubTaskMCMinMaxTools(CQZTask* task)
    : CSubTaskTools(task), m_mcTask(dynamic_cast<CQZTaskMC*>(task)) {}

bool CSubTaskMCMinMaxTools::Init() {
  m_params.clear();
  m_initialised = false;
  if (m_mcTask == nullptr || m_mcTask->GetProcedureRecord() == nullptr)
    return false;
  const CSortQZMCCedentSettingsOrderArray& cedents = m_mcTask->GetCedentSettingsArray();
  for (int32_t i = 0; i < cedents.GetSize(); ++i) {
    CQZMCCedentSettings* cedent = cedents.GetCedent(i);
    CDBMCCedentSettings* row = cedent->GetCedentRecord();
    m_params.push_back({row->GetMinLen(), cedent->GetMaxLengthEffective(), 0, row});
  }
  const CDBTaskMC* procedure = m_mcTask->GetProcedureRecord();
  // The cluster count must stay last: IsConsistent and Apply find it by that position, and Apply's
  // cedent loop stops before its null row pointer.
  m_params.push_back({procedure->GetTargetClusterMin(), procedure->GetTargetClusterMax(), 0, nullptr});
  m_initialised = true;
  return true;
}

int32_t CSubTaskMCMinMaxTools::PrefixEnd() const { return std::min(m_arraySize, GetParamCount()); }

void CSubTaskMCMinMaxTools::Reset() {
  for (Param& param : m_params)
    param.value = param.min;
}

bool CSubTaskMCMinMaxTools::Advance() {
  for (int32_t i = 0; i < PrefixEnd(); ++i) {
    // Reaching parameter i means the one before it was at its maximum, so that one starts over.
    // Ranges 1..2 and 1..3 give (1,1), (2,1), (1,2), (2,2), (1,3), (2,3). The failing step after
    // that leaves (1,3), so a new walk must begin with MoveTo.
    if (i > 0)
      m_params[static_cast<size_t>(i - 1)].value = m_params[static_cast<size_t>(i - 1)].min;
    Param& param = m_params[static_cast<size_t>(i)];
    if (param.value < param.max) {
      ++param.value;
      return true;
    }
  }
  return false;
}

// A cedent whose MinLen exceeds what it can hold makes no sub-task; the
// cluster count is judged once the walk covers every cedent.
bool CSubTaskMCMinMaxTools::IsConsistent() const {
  const int32_t cedentCount = GetParamCount() - 1;
  const int32_t end = std::max(PrefixEnd(), 0);
  for (int32_t i = 0; i < std::min(end, cedentCount); ++i) {
    const Param& param = m_params[static_cast<size_t>(i)];
    // Values start at min, so a range such as 3..2 fails here at every step and the walk yields no
    // sub-task.
    if (param.value < param.min || param.value > param.max)
      return false;
  }
  if (end < cedentCount)
    return true;
  const Param& clusters = m_params.back();
  return clusters.value >= clusters.min && clusters.value <= clusters.max;
}

bool CSubTaskMCMinMaxTools::MoveTo(int32_t n) {
  if (m_params.empty())
    return false;
  Reset();
  // The starting combination is tested before any step, and n counts consistent combinations from
  // 0.
  do {
    if (IsConsistent()) {
      if (n == 0)
        return true;
      --n;
    }
  } while (Advance());
  return false;
}

bool CSubTaskMCMinMaxTools::Next() {
  while (Advance())
    if (IsConsistent())
      return true;
  return false;
}

int32_t CSubTaskMCMinMaxTools::CountSubTasks() {
  if (!MoveTo(0))
    return 0;
  int32_t count = 1;
  while (Next())
    ++count;
  return count;
}

std::vector<int32_t> CSubTaskMCMinMaxTools::GetValues() const {
  std::vector<int32_t> values;
  for (const Param& param : m_params)
    values.push_back(param.value);
  return values;
}

bool CSubTaskMCMinMaxTools::Apply(int32_t, int32_t, int32_t, int32_t& count) {
  count = 1;
  const int32_t paramCount = GetParamCount();
  if (m_mcTask == nullptr || m_arraySize < 1 || m_arraySize > paramCount)
    return false;
  int32_t written = 0;
  for (int32_t i = 0; i < std::min(m_arraySize, paramCount - 1); ++i, ++written) {
    const Param& param = m_params[static_cast<size_t>(i)];
    param.cedent->SetLengths(param.value, param.value);
  }
  // With three cedents there are four parameters: size 3 writes the cedent rows only, size 4 the
  // cluster range too.
  if (written == paramCount - 1 && m_arraySize == paramCount) {
    CDBTaskMC* procedure = m_mcTask->GetProcedureRecord();
    procedure->SetTargetClusterMin(m_params.back().value);
    procedure->SetTargetClusterMax(m_params.back().value);
    ++written;
  }
  return written == m_arraySize;
}

} // namespace zelkor
