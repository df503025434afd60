// The load of the process metabase that the importer and the exporter run
// once their metabase is connected.
#pragma once

namespace zelkor {

// Builds the object model of the connected process metabase (tables,
// analysed-data login, objects). False when there is no object model or
// the load failed; the load reports its own errors.
[[nodiscard]] bool LoadMetabase();

// The load groups of the importer and the exporter switched on: source,
// main, task description and interpretation data and the nine result
// groups; the others stay as they are (off at start).
void SetMetabaseProgramLoadGroups();

} // namespace zelkor
