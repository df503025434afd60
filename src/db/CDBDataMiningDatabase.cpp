#include "db/CDBDataMiningDatabase.h"

#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"
#include "db/DBRecordset.h"

namespace zelkor {

// The analysed data are never made here: a data source naming a file that
// does not exist is a mistake in its path.
CDBDataMiningDatabase::CDBDataMiningDatabase() { RefuseMissingFile("data file", ""); }

CDBDataMiningDatabase::~CDBDataMiningDatabase() = default;

bool CDBDataMiningDatabase::DBInit() {
  SetQueryTimeout(kQueryTimeoutSeconds);
  if (!CDBDatabase::DBInit())
    return false;
  m_connected = true;
  return true;
}

DBRecordset* CDBDataMiningDatabase::GetRecordset(bool showMessage) {
  if (!m_connected) {
    const std::string message =
        "CDBDataMiningDatabase::GetRecordset - This operation cannot be processed in the offline mode!";
    LogError(message);
    if (showMessage && !LoadOptions::Current().Quiet)
      ShowErrorMessage(message);
    return nullptr;
  }
  if (m_recordset && m_recordset->IsOpen()) {
    LogError("GetRecordSet: Already open: " + m_recordset->GetSQL());
    m_recordset->Close();
  }
  if (!m_recordset)
    m_recordset = std::make_unique<DBRecordset>(Connection());
  return m_recordset.get();
}

} // namespace zelkor
