// What the fuzz targets over text dumps share: the table catalog installed
// once, as the programs do at start-up, and the check that every table a
// read filled stays sorted by key, so searches keep working on it.
#pragma once

#include <cstdint>

#include "db/CDBMetabase.h"
#include "db/CSortDBObjectArray.h"
#include "fuzz/FuzzSupport.h"
#include "schema/MetabaseTables.h"

namespace zelkor::fuzz {

inline void InstallCatalogOnce() {
  static const bool catalogInstalled = InstallTableCatalog(MetabaseCatalog());
  if (!catalogInstalled)
    __builtin_trap();
}

inline void CheckTablesSorted(const CDBMetabase& metabase) {
  for (const auto& table : metabase.GetOwnTables())
    for (int32_t index = 1; index < table->GetSize(); ++index)
      Check(table->GetAt(index - 1)->GetID() < table->GetAt(index)->GetID(), "tables stay sorted by key");
}

} // namespace zelkor::fuzz
