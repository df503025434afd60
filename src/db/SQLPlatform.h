// The SQL platforms of the metabase schema script and what differs between
// them: the platform named on the command line, the statement terminator,
// the " GO" batch lines, the type names of the column type codes and the
// spelling of identifiers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

enum class SQLPlatform { None = 0, PostgreSQL = 1, MySQL = 2, MSSQLServer = 3 };

// "PostgreSQL", "MySQL" or "MSSQLServer" in any case; None for any other
// text, the empty one included.
SQLPlatform ParseSQLPlatform(std::string_view name);

// ";" for every platform but MSSQLServer, which ends its statements with a
// " GO" line instead.
std::string_view GetSQLStatementTerminator(SQLPlatform platform);

// Appends one statement with the platform's terminator, and on MSSQLServer
// the line " GO" after it.
void AppendSQLStatement(std::vector<std::string>& lines, const std::string& statement, SQLPlatform platform);

// The schema type name of a column type code; the key column's type is
// that of the long code.
std::string_view GetSchemaTypeName(int typeCode, SQLPlatform platform);

// A table name as the script writes it: upper case on PostgreSQL, where
// unquoted names fold to lower case anyway, as given elsewhere.
std::string SchemaTableName(std::string_view name, SQLPlatform platform);
// A column name as the script writes it: as a table name, and on MySQL in
// backticks when that server reserves it. Names are never quoted elsewhere,
// so that the programs read what the script created.
std::string SchemaColumnName(std::string_view name, SQLPlatform platform);

} // namespace zelkor
