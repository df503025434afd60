// The start shared by the tools over a metabase.
#pragma once

#include <string>

namespace zelkor {

class ProcessContext;

// Connects the context's metabase for a tool: logs in their places, quiet,
// without progress, the data description and the task definitions to be
// loaded. `target` is a metabase file (SQLite) or an ODBC connection
// string. Empty when the metabase is connected, else why not.
std::string ConnectToolMetabase(ProcessContext& context, const std::string& target);

} // namespace zelkor
