/*
 * Sets the current load options, turns the target into a connection string and connects the
 * context's metabase, returning the failure as text.
 */
#include "tools/ToolMetabase.h"

#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "db/CDBMetabase.h"
#include "db/ConnectionText.h"

namespace zelkor {

std::string ConnectToolMetabase(ProcessContext& context, const std::string& target) {
  InitLogPaths();
  LoadOptions& options = LoadOptions::Current();
  options.Quiet = options.NoProgress = true;
  options.SourceData = options.MainData = options.TaskDescription = true;
  std::string connect = target;
  // A connection string is used as it stands; anything else is taken as a file name, from which
  // SQLiteConnectString fills connect.
  if (!IsConnectionString(connect) && !SQLiteConnectString(target, connect))
    return "the metabase file name cannot hold ';'.";
  CDBMetabase& metabase = *context.Metabase();
  metabase.SetConnectString(connect);
  metabase.RefuseMissingFile("metabase", kNewMetabaseHint);
  if (!metabase.DBInit())
    return "the metabase cannot be connected.";
  return {};
}

} // namespace zelkor
