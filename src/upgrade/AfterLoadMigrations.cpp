/*
 * Moves a loaded metabase's version number up in single steps. Run hands the current version to
 * RunUpTo, which calls Step for each number and stops at the first failure, leaving ReportStop to
 * tell the user.
 */
#include "upgrade/AfterLoadMigrations.h"

#include <string>

#include "core/files/AppLog.h"
#include "core/files/CTraceScope.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBParamsMBArray.h"
#include "upgrade/DataMigrations.h"

namespace zelkor {

AfterLoadMigrations::AfterLoadMigrations(CDBMetabase& metabase) : m_metabase(metabase) {}

bool AfterLoadMigrations::Run() { return RunUpTo(kMetabaseVersion); }

bool AfterLoadMigrations::RunUpTo(int32_t last) {
  CTraceScope scope("CDBMetabase::UpdateNovaVerzeAfterLoad", IsThreadGateOpen());
  const CDBParams* row = m_metabase.GetParams().GetVersionRow();
  // Without a version row there is nothing to count from, which passes as success.
  if (row == nullptr)
    return true;
  // With 5 stored and last 8, the steps run for 5, 6 and 7, and the stored number ends at 8.
  for (int32_t version = row->longValue; version < last; ++version)
    if (!Step(version)) {
      ReportStop(version);
      return false;
    }
  return true;
}

bool AfterLoadMigrations::Step(int32_t version) {
  if (!m_metabase.BeginTransaction())
    return false;
  const DataMigration* migration = FindDataMigration(version);
  // A number without a migration still advances; a failed migration short-circuits, so the new
  // version is not written.
  const bool done = (migration == nullptr || migration->migrate(m_metabase)) &&
                    m_metabase.GetParams().SetVersion(version + 1);
  if (done && m_metabase.CommitTransaction())
    return true;
  // Reached after a failed commit too, not only after a failed migration or version write.
  m_metabase.RollbackTransaction();
  // The memory must not claim a number the database does not hold.
  if (CDBParams* row = m_metabase.GetParams().GetVersionRow())
    row->longValue = version;
  return false;
}

void AfterLoadMigrations::ReportStop(int32_t version) const {
  const std::string message = "The upgrade of the metabase stopped at the structure version " +
                              std::to_string(version) +
                              ": nothing of that step was kept. Load the metabase again to finish the upgrade.";
  LogError(message);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(message);
}

} // namespace zelkor
