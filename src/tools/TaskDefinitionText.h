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
//   categories of the attribute the same row names;
// - a task's name is not taken by a valid task of the metabase, nor used
//   twice in the file;
// - the file's count of definitions is the number it holds.
// The text made has each definition's sections in the order the dump
// reader reads them, names replaced by IDs: the rows stored are those of a
// file written with IDs.
#pragma once

#include <string>
#include <vector>

namespace zelkor {

class CDBMetabase;

struct PreparedTaskDefinitions {
  // "TaskDefinitions: N" and the definitions, each section closed by its
  // blank line.
  std::string dumpText;
  // The task of each definition, in the file's order.
  std::vector<std::string> taskNames;
};

// The lines of a task-definition file (comment lines among them) checked
// and made into the dump text. False, logged with the place and the
// reason, at the first mistake; `prepared` is then incomplete.
[[nodiscard]] bool PrepareTaskDefinitions(CDBMetabase& metabase, const std::vector<std::string>& lines,
                                          PreparedTaskDefinitions& prepared);

} // namespace zelkor
