/*
 * Answers what the schema script needs to know about a platform from small constant tables and a
 * few special cases. The enum's value doubles as the index into the type names, so the two orders
 * must stay in step. Nothing is kept between calls.
 */
#include "db/SQLPlatform.h"

#include <algorithm>
#include <array>

#include "core/texts/Texts.h"
#include "db/ColumnMember.h"

namespace zelkor {

namespace {

struct PlatformName {
  SQLPlatform platform;
  std::string_view name;
};

constexpr PlatformName kPlatformNames[] = {
    {SQLPlatform::PostgreSQL, "PostgreSQL"},
    {SQLPlatform::MySQL, "MySQL"},
    {SQLPlatform::MSSQLServer, "MSSQLServer"},
};

// Type names by platform, in the order of SQLPlatform.
struct SchemaTypeNames {
  // Codes are found by search, so the order of the rows is free, except that the long type has to
  // stay second as the fallback.
  int typeCode;
  std::array<std::string_view, 4> names;
};

// None keeps the names of the desktop database; MySQL needs a length for
// VARCHAR and has no MEMO.
constexpr SchemaTypeNames kSchemaTypeNames[] = {
    {ToCode(DBColumnType::Boolean), {"BIT", "smallint", "BIT", "BIT"}},
    {ToCode(DBColumnType::Long), {"INTEGER", "integer", "INTEGER", "INTEGER"}},
    {ToCode(DBColumnType::Double), {"DOUBLE", "double precision", "DOUBLE", "FLOAT"}},
    {ToCode(DBColumnType::Date), {"DATETIME", "timestamp", "DATETIME", "DATETIME"}},
    {ToCode(DBColumnType::Text), {"VARCHAR", "text", "VARCHAR(255)", "VARCHAR(255)"}},
    {ToCode(DBColumnType::Memo), {"MEMO", "text", "LONGTEXT", "VARCHAR(MAX)"}},
    {ToCode(DBColumnType::DateTime), {"DATETIME", "timestamp", "DATETIME", "DATETIME"}},
};

// Column names of the metabase that MySQL reserves, case ignored.
constexpr std::string_view kMySQLReservedColumnNames[] = {"Row", "Rows"};


// The values run from 0 to 3, matching the four names of a row; another platform needs a fifth
// name in each.
size_t PlatformIndex(SQLPlatform platform) { return static_cast<size_t>(platform); }

} // namespace

SQLPlatform ParseSQLPlatform(std::string_view name) {
  for (const PlatformName& known : kPlatformNames)
    if (EqualsNoCase(name, known.name))
      return known.platform;
  return SQLPlatform::None;
}

std::string_view GetSQLStatementTerminator(SQLPlatform platform) {
  return platform == SQLPlatform::MSSQLServer ? std::string_view() : std::string_view(";");
}

// "DROP TABLE T" adds the line "DROP TABLE T;", or on MSSQLServer the two lines "DROP TABLE T" and
// " GO".
void AppendSQLStatement(std::vector<std::string>& lines, const std::string& statement, SQLPlatform platform) {
  lines.push_back(statement + std::string(GetSQLStatementTerminator(platform)));
  if (platform == SQLPlatform::MSSQLServer)
    lines.emplace_back(" GO");
}

// The text code on MySQL takes index 2 of its row and gives "VARCHAR(255)".
std::string_view GetSchemaTypeName(int typeCode, SQLPlatform platform) {
  for (const SchemaTypeNames& type : kSchemaTypeNames)
    if (type.typeCode == typeCode)
      return type.names[PlatformIndex(platform)];
  // A code not in the table is given the long type's name instead of an error.
  return kSchemaTypeNames[1].names[PlatformIndex(platform)];
}

std::string SchemaTableName(std::string_view name, SQLPlatform platform) {
  return platform == SQLPlatform::PostgreSQL ? AsciiUpper(name) : std::string(name);
}

std::string SchemaColumnName(std::string_view name, SQLPlatform platform) {
  // The comparison ignores case but the spelling is kept: "row" becomes `row`, while "RowCount"
  // stays bare because only whole names match.
  if (platform == SQLPlatform::MySQL &&
      std::any_of(std::begin(kMySQLReservedColumnNames), std::end(kMySQLReservedColumnNames),
                  [name](std::string_view reserved) { return EqualsNoCase(name, reserved); }))
    return "`" + std::string(name) + "`";
  return SchemaTableName(name, platform);
}

} // namespace zelkor
