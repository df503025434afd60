// A sub-task divider: cuts a task too large for one grid job into numbered
// sub-tasks and fixes the task's settings to one of them at a time. The
// base divides nothing; the job loop picks a divider by TaskSubMode.
#pragma once

#include <cstdint>

namespace zelkor {

class CQZTask;

class CSubTaskTools {
public:
  explicit CSubTaskTools(CQZTask* task) : m_task(task) {}
  virtual ~CSubTaskTools() = default;
  CSubTaskTools(const CSubTaskTools&) = delete;
  CSubTaskTools& operator=(const CSubTaskTools&) = delete;

  // Builds the divider's parameter list; false without a task, or (with
  // the reason in the task's generation message) when there is nothing to
  // divide.
  [[nodiscard]] virtual bool Init() { return m_task != nullptr; }
  // Positions on the (n+1)-th sub-task; false when there are fewer.
  [[nodiscard]] virtual bool MoveTo(int32_t) { return false; }
  // The next sub-task; false when none is left.
  [[nodiscard]] virtual bool Next() { return false; }
  // Fixes the task's settings to the current sub-task; count is the number
  // of sub-tasks it covers (always 1). False when the array size does not
  // fit the parameter list.
  [[nodiscard]] virtual bool Apply(int32_t index, int32_t first, int32_t last, int32_t& count);
  virtual bool IsValid() const { return m_initialised && m_secondFlag; }
  // TaskSubArraySize: how many leading parameters are divided.
  virtual void SetArraySize(int32_t size) { m_arraySize = size; }
  // The number of sub-tasks the divider makes (walks them all; a pooler
  // hands out that many).
  virtual int32_t CountSubTasks() { return 0; }
  // How many settings the division steps (the largest TaskSubArraySize);
  // -1 before Init.
  virtual int32_t GetParamCount() const { return -1; }

  // Keeps the length limits of the task description in the settings
  // objects before Apply rewrites the rows (the generation reads them).
  [[nodiscard]] bool SaveLimits();

  CQZTask* GetTask() const { return m_task; }
  int32_t GetArraySize() const { return m_arraySize; }

protected:
  CQZTask* m_task;
  bool m_initialised = false;
  // Never set by the workers.
  bool m_secondFlag = false;
  int32_t m_arraySize = -1;
};

} // namespace zelkor
