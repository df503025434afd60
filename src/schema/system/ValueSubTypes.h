// How the kinds of values (tsValueSubType) map onto column type codes and
// ODBC types.
#pragma once

#include <cstdint>

#include "schema/system/BuiltInRows.h"

namespace zelkor {

// The column type code that holds a value of the sub-type: 4, 6, 8, 1, 998
// for Integer, Float, String, Boolean, DateTime; 8 for any other ID.
int GetValueSubTypeColumnType(int32_t valueSubTypeID);

// The ODBC C type a data column of the sub-type is read as; SQL_C_CHAR for
// any other ID.
int GetValueSubTypeSQLCType(int32_t valueSubTypeID);

// The sub-type of an ODBC SQL column type. False, with String, for a type
// without a mapping. Only the ODBC 2 codes of dates (9, 11) count: callers
// turn the ODBC 3 codes 91, 92, 93 into 9, 10, 11 first.
[[nodiscard]] bool ValueSubTypeFromSQLType(int sqlType, ValueSubType& valueSubType);

} // namespace zelkor
