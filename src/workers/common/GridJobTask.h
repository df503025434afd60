// What the job loop drives of a worker's task: the task wrapper's
// generation life cycle over the loaded core task. Each worker's procedure
// class fills it; tests use a stand-in procedure.
#pragma once

#include <cstdint>
#include <string>

namespace zelkor {

class CDBObject;
class CQZTask;
class CQZValidator;

class GridJobTask {
public:
  virtual ~GridJobTask() = default;

  virtual CQZTask& GetCoreTask() = 0;
  // The platform type InitGenerovani stores in the task row.
  virtual int32_t GetGenerationPlatformType() = 0;
  [[nodiscard]] virtual bool CheckGenerovani(CQZValidator& validator) = 0;
  [[nodiscard]] virtual bool InitGenerovani(int32_t platformType) = 0;
  // Generates one sub-task; a run cut short by a limit still succeeds.
  [[nodiscard]] virtual bool Generovani() = 0;
  virtual void DoneGenerovani() = 0;
  // A remark for the job log that the check leaves (why a run that goes
  // on will store nothing), handed over once; empty for none.
  virtual std::string TakeJobNote() { return {}; }
  // The row of the setting (a cedent bag, partial cedent or literal) whose
  // check refused the task last, so that a caller can point at it; null
  // when the refusal was of no one setting.
  virtual const CDBObject* RefusedSettingRow() const { return nullptr; }
};

} // namespace zelkor
