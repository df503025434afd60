// A task-definition file as people write it, checked and made into the
// text dump that the metabase stores. People write the file by hand, so
// every mistake is refused here, before anything is stored, naming the
// definition, table, row, column and line:
// - a section is "<table>: <rows>" and its rows, one a line; blank lines
//   between sections are free; a definition begins with its taTask
//   section (one row) and holds each table of a definition at most once,
//   in any order, a table left out having no rows;
// - a section holds exactly the rows its header counts, a row exactly one
//   field per column;
// - a number column holds a number of its kind (a whole number in 32 bits,
//   or any number; "NULL" reads as the column's empty value), a flag Y or
//   N;
// - a reference to the metabase's own rows (an attribute, a category, a
//   data matrix, a code of a "ts" table, a group or a user) is the row's ID
//   or its name: the Name, ShortName or KeyName of a code, the name of an
//   attribute, matrix, group or user, and the name of a category among the
//   categories of the attribute the same row names. A plain whole number
//   is either; "#4" is always the ID 4 and "\"4\"" always the name 4, so a
//   number that is the ID of one row and the name of another (categories
//   made from integer values are named by numbers) is refused as
//   ambiguous, saying both forms. Only the rows the reference may name
//   count: a category ID of another attribute than the row's is refused;
// - what the settings cannot mean is refused: MinLen above MaxLen, a
//   category on a literal whose coefficient type is not "One category"
//   and a "One category" literal without one, a second quantifier marked
//   as the primary one, a cluster range that is empty or starts below one
//   cluster;
// - a task's name is a name (TaskNameProblem), not taken by a valid task
//   of the metabase (unless the definitions replace the tasks of their
//   names), nor used twice in the file;
// - the file's count of definitions is the number it holds.
// The text made has each definition's sections in the order the dump
// reader reads them, names replaced by IDs: the rows stored are those of a
// file written with IDs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

class CDBMetabase;

// One definition of a prepared file, with the place of each of its rows,
// so that a later step (the workers' checks of the stored task) names
// the row it refuses as the file has it.
struct PreparedDefinition {
  struct Row {
    std::string table;
    int32_t key = 0; // the row's number in the file (its first field)
    size_t number = 0;
    size_t line = 0;
  };

  size_t number = 0; // 1-based, in the file's order
  size_t line = 0;   // the line of its taTask section
  std::string taskName;
  std::vector<Row> rows;

  // "The task definition 2 ('Name')", without a name until its task row
  // is read.
  std::string Stem() const;
  // "The task definition 2 ('Name') (line 40)".
  std::string Place() const;
  // "The task definition 2 ('Name'), table 'tdLiteralD', row 3 (line 52)".
  std::string RowPlace(const Row& row) const;
  // The row of the table with that key; Place() when the definition has
  // none.
  std::string RowPlace(std::string_view table, int32_t key) const;
};

struct PreparedTaskDefinitions {
  // "TaskDefinitions: N" and the definitions, each section closed by its
  // blank line.
  std::string dumpText;
  // Each definition, in the file's order.
  std::vector<PreparedDefinition> definitions;
};

// What a task name that a valid task of the metabase has already means:
// a mistake, or the task that the definition replaces.
enum class TakenTaskNames { Refuse, Replace };

// The lines of a task-definition file (comment lines among them) checked
// and made into the dump text. False, logged with the place and the
// reason, at the first mistake; `prepared` is then incomplete.
[[nodiscard]] bool PrepareTaskDefinitions(CDBMetabase& metabase, const std::vector<std::string>& lines,
                                          TakenTaskNames taken, PreparedTaskDefinitions& prepared);

// Why the text cannot name a task, empty when it can: an empty name, one
// that begins or ends with a space (it would look like another), and a
// whole number (the pooler takes a number for a task's ID).
std::string TaskNameProblem(std::string_view name);

} // namespace zelkor
