// The connection to the analysed data: long queries and one recordset that
// every query of the data reuses.
#pragma once

#include <memory>

#include "db/CDBDatabase.h"

namespace zelkor {

class DBRecordset;

class CDBDataMiningDatabase : public CDBDatabase {
public:
  static constexpr uint32_t kQueryTimeoutSeconds = 1800;

  CDBDataMiningDatabase();
  ~CDBDataMiningDatabase() override;

  // Opens with the long query timeout; sets the connected flag on success
  // (also while database access is off, when nothing is opened).
  [[nodiscard]] bool DBInit() override;
  bool IsConnected() const { return m_connected; }

  // The shared recordset (closed first when a query left it open), or null
  // with message 29953 while the connection was never opened. The caller
  // opens, reads and closes it; this object keeps it.
  DBRecordset* GetRecordset(bool showMessage);

private:
  bool m_connected = false;
  std::unique_ptr<DBRecordset> m_recordset;
};

} // namespace zelkor
