// The metabase: the object database that holds everything the system knows.
// This unit holds the names derived from its connection; its tables and
// load order join it in their own units.
#pragma once

#include <string>

#include "db/CDBObjectDatabase.h"

namespace zelkor {

class CDBMetabase : public CDBObjectDatabase {
public:
  CDBMetabase();
  ~CDBMetabase() override;

  bool IsMetabase() const override { return true; }

  // A text usable as a file name that identifies the metabase: the file
  // named by DBQ=, FILEDSN= or Database= of a connection string, the DSN,
  // or a generated name. Never a name made only of dots.
  std::string GetDatabaseFileName();
  // The folder of the metabase's local bit-string cache files.
  std::string GetLocalDataCachePath();
  // Forgets the generated name; each load of an unnamed metabase gets a
  // new one.
  void ClearGeneratedName() { m_generatedName.clear(); }

private:
  std::string m_generatedName;
};

// The process-wide metabase that rows reach through GetDatabase; set by the
// program frame (tests set their own), null until then.
CDBMetabase* GetGlobalMetabase();
void SetGlobalMetabase(CDBMetabase* metabase);

} // namespace zelkor
