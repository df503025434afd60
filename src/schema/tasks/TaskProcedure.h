// The procedures a task can run, one per procedure-row table, and the
// result tables of each in the order their rows are deleted.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zelkor {

class CDBObjectDatabase;
class CDBObjectList;

// In the order of the procedure-row links a task keeps.
enum class TaskProcedure { FT, KL, CF, DK, DC, DF, AF, ET, MC };
inline constexpr int kTaskProcedureCount = 9;

// A result table: its name and type code.
struct ResultTable {
  std::string_view name;
  int32_t typeCode;
};

// The tables whose rows a task's result deletion removes by "TaskID", in
// the order the deletes run: the hypothesis memberships of the task's
// groups, the procedure's own result tables, then the four every
// procedure has.
std::span<const ResultTable> TaskResultTables(TaskProcedure procedure);

// Deletes the result rows of task `taskID` of `procedure`: one DELETE by
// "TaskID" per result table attached to `database`, in the order above;
// tables not attached are passed over. Grouped deletes are pending
// meanwhile, so single-row deletes send nothing. Only with database access
// on the main thread; false when a delete failed (the others still run).
[[nodiscard]] bool DeleteTaskResults(CDBObjectDatabase& database, int32_t taskID, TaskProcedure procedure);

// A row of a code list by key in the process-wide metabase, or null: the
// code-table defaults of new procedure rows.
CDBObjectList* FindCodeRow(int32_t typeCode, int32_t id);

} // namespace zelkor
