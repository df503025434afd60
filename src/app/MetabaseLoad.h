// The load of the process metabase that the importer and the exporter run
// once their metabase is connected.
#pragma once

namespace zelkor {

// Builds the object model of the connected process metabase (tables,
// analysed-data login, objects). False when there is no object model or
// the load failed; the load reports its own errors.
[[nodiscard]] bool LoadMetabase();

} // namespace zelkor
