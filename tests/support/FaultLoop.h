// Fault loops for multi-row operations: the operation runs again and again
// from the same start, with its first statement refused, then its second,
// and so on until a run meets no refusal. After every run, answered true or
// false, no row in memory may point at a row that is gone, and memory must
// say what is stored: the same keys and the same dump of every row.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "db/CDBObjectDatabase.h"
#include "db/StatementFault.h"

namespace zelkor {
class CSortDBObjectArray;
}

namespace zelkor::test {

struct FaultLoopSteps {
  // Builds the start afresh, in storage and in memory.
  std::function<void()> arrange;
  // The operation under test and its answer.
  std::function<bool()> operation;
  // Drops the rows in memory and loads them again from storage.
  std::function<bool()> reload;
  // The tables to compare (asked again after every reload).
  std::function<std::vector<CSortDBObjectArray*>()> tables;
  // More of what must hold after a run: `answered` is the operation's
  // answer, `refused` whether the refusal came in the run.
  std::function<void(bool answered, bool refused)> check;
  // Refuses every stride-th statement only (1, 1 + stride, ...): for an
  // operation of hundreds of statements, whose every run is long.
  int stride = 1;
};

// Runs the loop for the statements of `kind`; returns the number of runs
// (the last one met no refusal), or 0 when a step failed fatally. Without
// `reload` and `tables` only `check` follows a run.
int RunFaultLoop(CDBObjectDatabase& database, StatementKind kind, const FaultLoopSteps& steps);
// The same for steps that replace the database object: it is asked anew.
int RunFaultLoop(const std::function<CDBObjectDatabase&()>& database, StatementKind kind, const FaultLoopSteps& steps);

// Every reference of every row of the tables points at a row that one of
// the database's tables holds (compared as pointers, so nothing gone is
// read).
void ExpectNoDanglingReferences(CDBObjectDatabase& database, const std::vector<CSortDBObjectArray*>& tables);

// The keys of a table in memory and in storage (sorted), and the dump of
// its valid rows.
std::vector<int32_t> KeysInMemory(const CSortDBObjectArray& table);
std::vector<int32_t> KeysStored(CDBObjectDatabase& database, const CSortDBObjectArray& table);
std::string DumpText(const std::vector<CSortDBObjectArray*>& tables);

} // namespace zelkor::test
