// A new task's definition to start from: every section of a task
// definition with the rows a working task of the procedure needs, codes,
// attributes and the data matrix written by name and each section
// explained in comments (with the names each code column takes), so that
// a person edits names and numbers instead of looking up IDs. Every field
// the task does not choose is as a new row of the system has it. Stored as
// it stands it is a runnable task over the matrix's first attributes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelkor {

class CDBMetabase;

// The procedures whose tasks the file format carries and a worker runs.
enum class NewTaskProcedure { SD4ft, SDKL, MCluster };

// The procedure a word names ("SD4ft", "SDKL", "MCluster", case ignored).
std::optional<NewTaskProcedure> NewTaskProcedureByName(std::string_view word);
// "SD4ft|SDKL|MCluster".
std::string NewTaskProcedureNames();

// Writes the definition of a new task of the procedure named `taskName`
// over the data matrix `matrixName` (empty: the metabase's only matrix)
// into a new file at `path`. False, logged, when the name can name no
// task (TaskNameProblem), the matrix is not there (or there are several
// and none is named), has too few attributes for the procedure, the file
// exists already or cannot be written.
[[nodiscard]] bool WriteNewTaskDefinition(CDBMetabase& metabase, const std::string& path, NewTaskProcedure procedure,
                                          const std::string& taskName, const std::string& matrixName);

} // namespace zelkor
