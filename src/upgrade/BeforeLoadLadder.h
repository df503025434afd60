// The before-load ladder: brings the schema of a metabase with an older
// structure version up step by step, after its parameter rows are read and
// before any other table is. It runs the records of BeforeLoadSteps() whose
// block the working version reaches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "upgrade/UpgradeStep.h"

namespace zelkor {

class CDBMetabase;
class CSortDBObjectArray;
struct OdbcError;

class BeforeLoadLadder {
public:
  // The metabase's parameter rows must be loaded: the ladder reads the
  // stored version, the SendCommit setting and the type names from them.
  explicit BeforeLoadLadder(CDBMetabase& metabase);

  // Runs every block that the stored version reaches. False when a
  // statement group whose failure ends the upgrade failed (logged and
  // shown); the steps before it stay done. A failed structure step is
  // reported by its service and passed over.
  [[nodiscard]] bool Run();
  // Runs the given records: Run over the whole table, tests over a part.
  [[nodiscard]] bool Run(std::span<const UpgradeStep> steps);

  int32_t GetWorkingVersion() const { return m_working; }

private:
  // Each returns the index of the next record to look at.
  size_t RunStructureStep(std::span<const UpgradeStep> steps, size_t index);
  size_t SkipSameTable(std::span<const UpgradeStep> steps, size_t index) const;
  static size_t GroupEnd(std::span<const UpgradeStep> steps, size_t index);
  // Sends a statement group; false when its failure ends the ladder.
  [[nodiscard]] bool RunGroup(std::span<const UpgradeStep> group);
  [[nodiscard]] bool ReactToGroupFailure(int32_t block, const std::string& statement, const OdbcError& error) const;
  void AddColumn(CSortDBObjectArray& table, const UpgradeStep& step) const;
  // The default of an AddTrueDefault step: the TRUEStr setting, "1" without it.
  std::string TrueLiteral() const;
  void AddCodeListColumns(CSortDBObjectArray& table, StepKind kind) const;
  // Whether a SELECT of the column opens.
  bool HasColumn(const UpgradeStep& step);
  CSortDBObjectArray* FindTable(const UpgradeStep& step) const;

  CDBMetabase& m_metabase;
  int32_t m_working = 0;
  // The answer of the last value probe.
  bool m_found = false;
};

} // namespace zelkor
