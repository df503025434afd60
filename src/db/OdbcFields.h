// Reads one field of a statement's current row in a chosen ODBC C type;
// shared by the statement classes of this folder.
#pragma once

#include "db/DBVariant.h"
#include "db/OdbcConnection.h"

namespace zelkor::odbc {

// Field `index` (from 0) in `cType`; false for a C type this layer does not
// read or when the driver cannot convert the value.
[[nodiscard]] bool ReadFieldAs(void* statement, int index, int cType, DBVariant& value, OdbcError& error);

} // namespace zelkor::odbc
