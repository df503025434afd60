// The divider of clustering tasks (TaskSubMode 3): each sub-task fixes the
// lengths of the leading clustering cedents and, when the whole list is
// divided, the target cluster count of the task.
#pragma once

#include <cstdint>
#include <vector>

#include "workers/common/CSubTaskTools.h"

namespace zelkor {

class CDBMCCedentSettings;
class CQZTaskMC;

class CSubTaskMCMinMaxTools : public CSubTaskTools {
public:
  // The task must be a clustering task; any other divides nothing.
  explicit CSubTaskMCMinMaxTools(CQZTask* task);

  // One parameter per clustering cedent (its MinLen to the smaller of its
  // MaxLen and its attribute count), then the target cluster count.
  bool Init() override;
  bool MoveTo(int32_t n) override;
  bool Next() override;
  // The first P cedent rows get MinLen = MaxLen = their values; with P
  // covering every parameter the procedure row's cluster range becomes the
  // count. False when P lies outside 1..parameter count.
  bool Apply(int32_t index, int32_t first, int32_t last, int32_t& count) override;
  int32_t CountSubTasks() override;

  int32_t GetParamCount() const override { return static_cast<int32_t>(m_params.size()); }
  // The current value of each parameter, in list order.
  std::vector<int32_t> GetValues() const;

private:
  struct Param {
    int32_t min = 0;
    int32_t max = 0;
    int32_t value = 0;
    // The cedent row; null for the cluster count (the last parameter).
    CDBMCCedentSettings* cedent = nullptr;
  };

  void Reset();
  // One odometer step over the prefix, the first parameter fastest.
  bool Advance();
  bool IsConsistent() const;
  int32_t PrefixEnd() const;

  CQZTaskMC* m_mcTask;
  std::vector<Param> m_params;
};

} // namespace zelkor
