/*
 * Converts between a value sub-type, its column type code and its ODBC types by scanning two
 * constant tables. One table is keyed by sub-type and serves both getters through MappingOf, which
 * falls back to text for an unknown ID. The other is keyed by ODBC SQL type and serves
 * ValueSubTypeFromSQLType, which also falls back to String but reports the miss. The tables are
 * independent, so a new sub-type needs a row in each.
 */
#include "schema/system/ValueSubTypes.h"

#include "db/ColumnMember.h"

namespace zelkor {

namespace {

// ODBC codes (sql.h and sqlext.h stay inside the database layer).
constexpr int kSqlCChar = 1;
constexpr int kSqlCDouble = 8;
constexpr int kSqlCTimestamp = 11;
// SQL_C_SLONG, the signed 32-bit C type: SQL_C_LONG (4) plus the signed offset (-20).
constexpr int kSqlCSLong = -16;

struct SubTypeMapping {
  ValueSubType valueSubType;
  DBColumnType columnType;
  int sqlCType;
};

// Each sub-type appears once, so row order does not matter. Boolean shares the signed long C type
// with Integer but keeps its own column type.
constexpr SubTypeMapping kSubTypeMappings[] = {
    {ValueSubType::Integer, DBColumnType::Long, kSqlCSLong},
    {ValueSubType::Float, DBColumnType::Double, kSqlCDouble},
    {ValueSubType::String, DBColumnType::Text, kSqlCChar},
    {ValueSubType::Boolean, DBColumnType::Boolean, kSqlCSLong},
    {ValueSubType::DateTime, DBColumnType::DateTime, kSqlCTimestamp},
};

constexpr SubTypeMapping kOtherSubType{ValueSubType::String, DBColumnType::Text, kSqlCChar};

// The ID is compared as a plain number, so a value outside the enum is never cast to it. The
// returned reference is to a static constant and stays valid.
const SubTypeMapping& MappingOf(int32_t valueSubTypeID) {
  for (const SubTypeMapping& mapping : kSubTypeMappings)
    if (static_cast<int32_t>(mapping.valueSubType) == valueSubTypeID)
      return mapping;
  return kOtherSubType;
}

struct SqlTypeMapping {
  int sqlType;
  ValueSubType valueSubType;
};

// Keyed by SQL type codes, not C type codes, although some numbers coincide: 8 is a double in
// both, while -8 is wide text here. Several SQL types share a sub-type, so the mapping cannot be
// reversed.
constexpr SqlTypeMapping kSqlTypeMappings[] = {
    {1, ValueSubType::String},    // SQL_CHAR
    {12, ValueSubType::String},   // SQL_VARCHAR
    {-1, ValueSubType::String},   // SQL_LONGVARCHAR
    {-8, ValueSubType::String},   // SQL_WCHAR
    {-9, ValueSubType::String},   // SQL_WVARCHAR
    {-10, ValueSubType::String},  // SQL_WLONGVARCHAR
    {2, ValueSubType::Float},     // SQL_NUMERIC
    {3, ValueSubType::Float},     // SQL_DECIMAL
    {6, ValueSubType::Float},     // SQL_FLOAT
    {7, ValueSubType::Float},     // SQL_REAL
    {8, ValueSubType::Float},     // SQL_DOUBLE
    {-5, ValueSubType::Float},    // SQL_BIGINT: wider than an Integer value
    {4, ValueSubType::Integer},   // SQL_INTEGER
    {5, ValueSubType::Integer},   // SQL_SMALLINT
    {-6, ValueSubType::Integer},  // SQL_TINYINT
    {-7, ValueSubType::Boolean},  // SQL_BIT
    {9, ValueSubType::DateTime},  // SQL_DATE
    {11, ValueSubType::DateTime}, // SQL_TIMESTAMP
};

} // namespace

int GetValueSubTypeColumnType(int32_t valueSubTypeID) { return ToCode(MappingOf(valueSubTypeID).columnType); }

int GetValueSubTypeSQLCType(int32_t valueSubTypeID) { return MappingOf(valueSubTypeID).sqlCType; }

// The output is written on both paths. For example, -5 gives Float and true, while 91 gives String
// and false.
bool ValueSubTypeFromSQLType(int sqlType, ValueSubType& valueSubType) {
  for (const SqlTypeMapping& mapping : kSqlTypeMappings) {
    if (mapping.sqlType == sqlType) {
      valueSubType = mapping.valueSubType;
      return true;
    }
  }
  valueSubType = ValueSubType::String;
  return false;
}

} // namespace zelkor
