#include "workers/common/GridJobLoop.h"

#include <string>

#include "model/CQZValidator.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTask.h"
#include "workers/common/CSubTaskMCMinMaxTools.h"
#include "workers/common/CSubTaskMinMaxTools.h"
#include "workers/common/GridJobSlice.h"
#include "workers/common/GridJobTask.h"
#include "workers/common/SGridJobResult.h"

namespace zelkor {

namespace {

// The TaskSubMode that divides a clustering task by its attribute counts
// and cluster counts.
constexpr int32_t kClusteringSubTaskMode = 3;

std::string Num(int64_t value) { return std::to_string(value); }

void SetStatus(SGridJobResult& result, GridJobStatus status) { result.m_status = static_cast<int32_t>(status); }

// The task's own reason for a failure, so the pooler's log shows it.
void AddGenerationMsgToLog(GridJobTask& task, SGridJobResult& result) {
  const std::string& text = task.GetCoreTask().GetTaskRecord()->GetGenerationMsg();
  if (!text.empty())
    result.AddLog(text);
}

// Steps 3 to 9 of one sub-task; Done when it ran (even cut short).
GridJobStatus RunSubTask(GridJobTask& task, bool debug, SGridJobResult& result, TickSource ticks) {
  const uint32_t start = ticks();
  CQZValidator validator;
  CQZTask& core = task.GetCoreTask();
  if (!task.CheckGenerovani(validator)) {
    core.SetFailed();
    core.ReleaseGenerationLock();
    return GridJobStatus::CheckFailed;
  }
  if (std::string note = task.TakeJobNote(); !note.empty())
    result.AddLog(note);
  if (!task.InitGenerovani(task.GetGenerationPlatformType())) {
    core.SetFailed();
    core.ReleaseGenerationLock();
    return GridJobStatus::InitFailed;
  }
  if (!task.Generovani())
    return GridJobStatus::GenerationFailed;
  if (debug) {
    // Unsigned difference: a wrap of the tick counter still gives the span.
    const uint32_t elapsed = ticks() - start;
    result.AddLog("      SubTaskTime: " + Num(elapsed) + "  " + (elapsed > kLongSubTaskMs ? "*L*" : ""));
  }
  result.AddTaskTotals(*core.GetTaskRecord());
  task.DoneGenerovani();
  return GridJobStatus::Done;
}

void AddJobInfo(const GridJobParameters& p, const CQZTask& task, const GridJobSlice& slice, SGridJobResult& result) {
  result.AddLog("  JobInfo: TaskID:" + Num(task.GetTaskRecord()->GetID()) + " TaskSubMode:" + Num(p.taskSubMode) +
                " TaskSubCount:" + Num(p.taskSubCount) + " GridJobCount:" + Num(p.gridJobCount) + " GridJobIndex:" +
                Num(p.gridJobIndex) + " SubStart:" + Num(slice.first) + " SubEnd:" + Num(slice.last));
}

// The slice through the divider; the status of the first failing step.
GridJobStatus RunSlice(const GridJobParameters& p, GridJobTask& task, CSubTaskTools& divider, const GridJobSlice& slice,
                       SGridJobResult& result, TickSource ticks) {
  if (!divider.SaveLimits() || !divider.MoveTo(slice.first - 1))
    return GridJobStatus::DividerFailed;
  for (int32_t index = slice.first; index <= slice.last; ++index) {
    int32_t count = 1;
    if (!divider.Apply(index, slice.first, slice.last, count))
      return GridJobStatus::DividerFailed;
    if (p.debugFlag != 0)
      result.AddLog("    SubTaskInfo: TaskSubIndex: " + Num(index));
    const GridJobStatus status = RunSubTask(task, p.debugFlag != 0, result, ticks);
    if (status != GridJobStatus::Done)
      return status;
    // 64-bit: a slice may end at the largest sub-task number.
    if (int64_t{index} + count > slice.last || !divider.Next())
      break;
  }
  return GridJobStatus::Done;
}

} // namespace

std::unique_ptr<CSubTaskTools> MakeLengthDivider(CQZTask* task, int32_t mode) {
  if (mode != 0 && mode != 1)
    return nullptr;
  return std::make_unique<CSubTaskMinMaxTools>(task, mode);
}

std::unique_ptr<CSubTaskTools> MakeSubTaskDivider(CQZTask* task, int32_t mode) {
  if (mode == kClusteringSubTaskMode)
    return std::make_unique<CSubTaskMCMinMaxTools>(task);
  return MakeLengthDivider(task, mode);
}

void RunGridJob(const GridJobParameters& p, GridJobTask& task, SubTaskDividerMaker makeDivider, SGridJobResult& result,
                TickSource ticks) {
  result.m_jobIndex = p.gridJobIndex;
  GridJobStatus status = GridJobStatus::Done;
  if (p.taskSubMode == -1 && p.taskSubCount == -1) {
    // Nothing to divide: the task runs once as the description gives it.
    status = RunSubTask(task, p.debugFlag != 0, result, ticks);
  } else {
    std::unique_ptr<CSubTaskTools> divider = makeDivider(&task.GetCoreTask(), p.taskSubMode);
    GridJobSlice slice;
    if (divider == nullptr) {
      status = GridJobStatus::DividerFailed;
    } else {
      divider->SetArraySize(p.taskSubArraySize);
      if (!divider->Init() || !ComputeGridJobSlice(p.taskSubCount, p.gridJobCount, p.gridJobIndex, slice)) {
        status = GridJobStatus::DividerFailed;
      } else {
        if (slice.divided && p.debugFlag != 0)
          AddJobInfo(p, task.GetCoreTask(), slice, result);
        if (!slice.IsEmpty())
          status = RunSlice(p, task, *divider, slice, result, ticks);
      }
    }
  }
  SetStatus(result, status);
  if (status != GridJobStatus::Done)
    AddGenerationMsgToLog(task, result);
}

} // namespace zelkor
