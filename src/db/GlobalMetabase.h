// The process-wide metabase that rows reach through GetDatabase; set by the
// program frame (tests set their own), null until then. Kept apart from the
// metabase's own header so that the table units need not include it.
#pragma once

namespace zelkor {

class CDBMetabase;
class CDBObjectDatabase;

CDBMetabase* GetGlobalMetabase();
void SetGlobalMetabase(CDBMetabase* metabase);
// The same metabase seen as an object database (its tables), or null.
CDBObjectDatabase* GetGlobalMetabaseTables();

} // namespace zelkor
