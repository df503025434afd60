/*
 * Keeps one plain pointer without a lock; setting another neither frees nor closes the metabase
 * set before.
 */
#include "db/GlobalMetabase.h"

#include "db/CDBMetabase.h"

namespace zelkor {

namespace {
CDBMetabase* g_metabase = nullptr;
}

CDBMetabase* GetGlobalMetabase() { return g_metabase; }
void SetGlobalMetabase(CDBMetabase* metabase) { g_metabase = metabase; }
CDBObjectDatabase* GetGlobalMetabaseTables() { return g_metabase; }

} // namespace zelkor
