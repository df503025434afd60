// The grid job: the slice of sub-tasks of one job, each fixed by the
// divider of the job's TaskSubMode and run through the task's generation
// life cycle, with the totals, status and log collected for the result
// file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/files/CTickDoba.h"

namespace zelkor {

class CQZTask;
class CQZValidator;
class CSubTaskTools;
class GridJobTask;
struct SGridJobResult;

// Job statuses of the result file beyond 0 (done, or an empty slice).
enum class GridJobStatus : int32_t {
  Done = 0,
  VersionMismatch = -1,
  // The job cannot reach or apply its sub-tasks: no divider for the
  // TaskSubMode, a divider that cannot initialise, parameters that make
  // no slice, a sub-task past the divider's last.
  DividerFailed = -3,
  CheckFailed = -4,
  InitFailed = -5,
  GenerationFailed = -6,
};

struct GridJobParameters {
  int32_t taskSubCount = -1;
  int32_t taskSubMode = -1;
  int32_t taskSubArraySize = -1;
  int32_t gridJobCount = -1;
  int32_t gridJobIndex = -1;
  uint8_t debugFlag = 0;
};

// The divider of a TaskSubMode, or null for a mode without one. The
// program's descriptor adds its own modes (the clustering divider).
using SubTaskDividerMaker = std::unique_ptr<CSubTaskTools> (*)(CQZTask* task, int32_t mode);
// Modes 0 and 1: the length divider.
std::unique_ptr<CSubTaskTools> MakeLengthDivider(CQZTask* task, int32_t mode);
// The length divider's modes, and mode 3: the clustering divider.
std::unique_ptr<CSubTaskTools> MakeSubTaskDivider(CQZTask* task, int32_t mode);

// Sub-tasks longer than this (ms) are marked "*L*" in the debug log.
inline constexpr uint32_t kLongSubTaskMs = 180000;

// Runs the job's slice into `result` (job index, status, totals, log). A
// job without job parameters and without a TaskSubMode runs the task once,
// as loaded. Each sub-task's generation messages go into the log as their
// own lines; a failed job's log ends with its reason where no message of
// the task gives it. Writing the result file is the caller's.
void RunGridJob(const GridJobParameters& parameters, GridJobTask& task, SubTaskDividerMaker makeDivider,
                SGridJobResult& result, TickSource ticks = &GetTickCount);

// Why the task's check before its generation (GridJobTask::CheckGenerovani
// with `validator`) refused it, as a job's log gives it: the message the
// check left in the task row, else the validator's errors.
std::string GenerationCheckRefusal(GridJobTask& task, const CQZValidator& validator);

// Why a division of TaskSubMode `mode` fixing `arraySize` of the
// `paramCount` settings it steps cannot run, saying what would; empty when
// it can. A size of -1 is one not given.
std::string DivisionSizeProblem(int32_t mode, int32_t arraySize, int32_t paramCount);

} // namespace zelkor
