#include "workers/common/GridJobLoop.h"

#include <string>

#include "core/texts/StringTable.h"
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
// The texts a failed start or generation shows (in a worker, logs).
constexpr uint32_t kInitializationFailsText = 30224;
constexpr uint32_t kGenerationFailsText = 30226;

std::string Num(int64_t value) { return std::to_string(value); }

void SetStatus(SGridJobResult& result, GridJobStatus status) { result.m_status = static_cast<int32_t>(status); }

// A step of the job that failed and why; a step whose reason is the task's
// own message (or none is known) leaves `reason` empty.
struct JobOutcome {
  GridJobStatus status = GridJobStatus::Done;
  std::string reason;
};

// The task's messages of the sub-task, so that the pooler joins them into
// the stored task row (and shows a failed job's).
void AddGenerationMsgToLog(GridJobTask& task, SGridJobResult& result) {
  const std::string& text = task.GetCoreTask().GetTaskRecord()->GetGenerationMsg();
  if (!text.empty())
    result.AddGenerationMsg(text);
}

// A refused check that left no message of the task: the validator's.
std::string ValidatorReason(const CQZValidator& validator) {
  std::string reason;
  for (const CQZValidatorItem& item : validator.Items())
    reason += (reason.empty() ? "" : "; ") + item.text;
  return reason.empty() ? std::string(LoadResourceString(kInitializationFailsText)) : reason;
}

// Steps 3 to 9 of one sub-task; Done when it ran (even cut short).
JobOutcome RunSubTaskSteps(GridJobTask& task, bool debug, SGridJobResult& result, TickSource ticks) {
  const uint32_t start = ticks();
  CQZValidator validator;
  CQZTask& core = task.GetCoreTask();
  if (!task.CheckGenerovani(validator)) {
    core.SetFailed();
    core.ReleaseGenerationLock();
    return {GridJobStatus::CheckFailed, ValidatorReason(validator)};
  }
  if (std::string note = task.TakeJobNote(); !note.empty())
    result.AddLog(note);
  if (!task.InitGenerovani(task.GetGenerationPlatformType())) {
    core.SetFailed();
    core.ReleaseGenerationLock();
    return {GridJobStatus::InitFailed, std::string(LoadResourceString(kInitializationFailsText))};
  }
  if (!task.Generovani())
    return {GridJobStatus::GenerationFailed, std::string(LoadResourceString(kGenerationFailsText))};
  if (debug) {
    // Unsigned difference: a wrap of the tick counter still gives the span.
    const uint32_t elapsed = ticks() - start;
    result.AddLog("      SubTaskTime: " + Num(elapsed) + "  " + (elapsed > kLongSubTaskMs ? "*L*" : ""));
  }
  result.AddTaskTotals(*core.GetTaskRecord());
  task.DoneGenerovani();
  return {};
}

// One sub-task, its messages taken into the job log whatever its outcome
// (the next sub-task's check clears them from the task row); a failure
// that left a message has that message as its reason.
JobOutcome RunSubTask(GridJobTask& task, bool debug, SGridJobResult& result, TickSource ticks) {
  JobOutcome outcome = RunSubTaskSteps(task, debug, result, ticks);
  AddGenerationMsgToLog(task, result);
  if (!task.GetCoreTask().GetTaskRecord()->GetGenerationMsg().empty())
    outcome.reason.clear();
  return outcome;
}

void AddJobInfo(const GridJobParameters& p, const CQZTask& task, const GridJobSlice& slice, SGridJobResult& result) {
  result.AddLog("  JobInfo: TaskID:" + Num(task.GetTaskRecord()->GetID()) + " TaskSubMode:" + Num(p.taskSubMode) +
                " TaskSubCount:" + Num(p.taskSubCount) + " GridJobCount:" + Num(p.gridJobCount) + " GridJobIndex:" +
                Num(p.gridJobIndex) + " SubStart:" + Num(slice.first) + " SubEnd:" + Num(slice.last));
}

// Why a sub-task cannot be fixed: a TaskSubArraySize the division's
// settings do not fit, or none given.
std::string ApplyFailure(const GridJobParameters& p, const CSubTaskTools& divider) {
  return "The sub-task cannot be fixed: " + DivisionSizeProblem(p.taskSubMode, p.taskSubArraySize,
                                                                divider.GetParamCount());
}

// The slice through the divider; the outcome of the first failing step.
JobOutcome RunSlice(const GridJobParameters& p, GridJobTask& task, CSubTaskTools& divider, const GridJobSlice& slice,
                    SGridJobResult& result, TickSource ticks) {
  if (!divider.SaveLimits() || !divider.MoveTo(slice.first - 1))
    return {GridJobStatus::DividerFailed, "The division has no sub-task " + Num(slice.first) +
                                              " (TaskSubCount " + Num(p.taskSubCount) + " is more than it makes)"};
  for (int32_t index = slice.first; index <= slice.last; ++index) {
    int32_t count = 1;
    if (!divider.Apply(index, slice.first, slice.last, count))
      return {GridJobStatus::DividerFailed, ApplyFailure(p, divider)};
    if (p.debugFlag != 0)
      result.AddLog("    SubTaskInfo: TaskSubIndex: " + Num(index));
    JobOutcome outcome = RunSubTask(task, p.debugFlag != 0, result, ticks);
    if (outcome.status != GridJobStatus::Done)
      return outcome;
    // 64-bit: a slice may end at the largest sub-task number.
    if (int64_t{index} + count > slice.last || !divider.Next())
      break;
  }
  return {};
}

// The divided job: its divider, its slice and the slice's sub-tasks.
JobOutcome RunDividedJob(const GridJobParameters& p, GridJobTask& task, SubTaskDividerMaker makeDivider,
                         SGridJobResult& result, TickSource ticks) {
  std::unique_ptr<CSubTaskTools> divider = makeDivider(&task.GetCoreTask(), p.taskSubMode);
  if (divider == nullptr)
    return {GridJobStatus::DividerFailed, "The TaskSubMode " + Num(p.taskSubMode) + " divides no task of this worker"};
  divider->SetArraySize(p.taskSubArraySize);
  if (!divider->Init()) {
    AddGenerationMsgToLog(task, result);
    return {GridJobStatus::DividerFailed, "The TaskSubMode " + Num(p.taskSubMode) + " cannot divide the task: " +
                                              task.GetCoreTask().GetTaskRecord()->GetGenerationMsg()};
  }
  GridJobSlice slice;
  if (!ComputeGridJobSlice(p.taskSubCount, p.gridJobCount, p.gridJobIndex, slice))
    return {GridJobStatus::DividerFailed, "The job parameters make no slice (TaskSubCount " + Num(p.taskSubCount) +
                                              ", GridJobCount " + Num(p.gridJobCount) + ", GridJobIndex " +
                                              Num(p.gridJobIndex) + ")"};
  if (slice.divided && p.debugFlag != 0)
    AddJobInfo(p, task.GetCoreTask(), slice, result);
  if (slice.IsEmpty())
    return {};
  return RunSlice(p, task, *divider, slice, result, ticks);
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
  // Nothing to divide: the task runs once as the description gives it.
  const JobOutcome outcome = p.taskSubMode == -1 && p.taskSubCount == -1
                                 ? RunSubTask(task, p.debugFlag != 0, result, ticks)
                                 : RunDividedJob(p, task, makeDivider, result, ticks);
  SetStatus(result, outcome.status);
  // Every failure says why; where the task's message is the reason, the
  // log holds it already.
  if (outcome.status != GridJobStatus::Done && !outcome.reason.empty())
    result.AddLog(outcome.reason);
}

std::string GenerationCheckRefusal(GridJobTask& task, const CQZValidator& validator) {
  const std::string& message = task.GetCoreTask().GetTaskRecord()->GetGenerationMsg();
  return message.empty() ? ValidatorReason(validator) : message;
}

std::string DivisionSizeProblem(int32_t mode, int32_t arraySize, int32_t paramCount) {
  const std::string settings = "the TaskSubMode " + Num(mode) + " divides this task by " + Num(paramCount) +
                               " setting" + (paramCount == 1 ? "" : "s");
  if (paramCount < 1)
    return settings;
  const std::string fits = "; a TaskSubArraySize of 1 to " + Num(paramCount) + " would work";
  if (arraySize == -1)
    return "the TaskSubMode " + Num(mode) + " is given without its TaskSubArraySize" + fits;
  if (arraySize < 1 || arraySize > paramCount)
    return settings + ", not " + Num(arraySize) + fits;
  return {};
}

} // namespace zelkor
