// Collects ODBC diagnostic records; shared by the .cpp files of this folder
// that include <sql.h>.
#pragma once

#include "db/OdbcConnection.h"

namespace zelkor::odbc {

// handleType is an SQL_HANDLE_* value.
void ReadDiagnostics(short handleType, void* handle, OdbcError& error);

} // namespace zelkor::odbc
