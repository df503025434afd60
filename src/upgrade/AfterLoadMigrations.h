// The after-load stage of the metabase upgrade: once the before-load ladder
// has brought the schema up to date and every load group is in memory, it
// writes the structure version one number at a time up to the current one,
// running the data migration registered at each number on the way.
//
// Each number is one transaction on the metabase's connection: the
// migration registered there (if any) and the write of the next number.
// The row statements inside join it, tried once each. When any of them
// fails the transaction is rolled back and the stage fails with a message,
// so VersionDB keeps the number before the point and loading again finishes
// the upgrade without running a migration twice over its own result.
#pragma once

#include <cstdint>

namespace zelkor {

class CDBMetabase;

class AfterLoadMigrations {
public:
  // The metabase's tables must all be loaded.
  explicit AfterLoadMigrations(CDBMetabase& metabase);

  // Runs from the stored version up to the current one. False (logged, and
  // shown unless Quiet) when a number could not be reached: the versions
  // written before it stay, nothing of it does.
  [[nodiscard]] bool Run();
  // The same up to `last` (exclusive), for tests of a part of the pass.
  [[nodiscard]] bool RunUpTo(int32_t last);

private:
  // The migration at `version` (if any) and the write of version + 1, in
  // one transaction.
  [[nodiscard]] bool Step(int32_t version);
  void ReportStop(int32_t version) const;

  CDBMetabase& m_metabase;
};

} // namespace zelkor
