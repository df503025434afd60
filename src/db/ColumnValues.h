// Conversions between the members of rows, values fetched through ODBC,
// text-dump fields and SQL literals.
#pragma once

#include <string>
#include <string_view>

#include "db/ColumnMember.h"
#include "db/DBVariant.h"

namespace zelkor {

class CDBDatabase;

// A fetched value into the member by the column's type code. Values of an
// unexpected kind are logged with the kind number and the column name and
// give the neutral value; an unknown type code leaves the member unchanged.
void ConvertDBVariant(const ColumnMember& member, const DBVariant& value, std::string_view columnName, int typeCode);

// A text-dump field that stands for a null value: "NULL" in any case.
bool IsNullField(std::string_view text);

// True for a field of a double column (type 6) that reads as an infinite
// number: no SQL database takes it, so a row holding one cannot be stored.
bool IsInfiniteNumberField(std::string_view text, int typeCode);

// One text-dump field into the member; "NULL" (any case) marks a null field.
void ConvertDBText(const ColumnMember& member, std::string_view text, int typeCode);

// The text of a member of a plain (not reference) column: the database form
// when a database is given and dumpForm is false, else the dump form.
std::string FormatMemberText(const ColumnMember& member, int typeCode, const CDBDatabase* database, bool dumpForm);

// True for a double member (type 6) that holds an infinity: no SQL literal
// stands for it in every database, so a statement that would store it is
// refused (CDBColumn::GetSQLValue).
bool HoldsInfiniteNumber(const ColumnMember& member, int typeCode);

// A double as an SQL literal: "0" only for zero, the 12-decimal form where it
// keeps the value non-zero, else the shortest exact form; NULL when undefined
// (NaN) and for an infinity, which is never written as a bare word.
std::string FormatDoubleLiteral(double value);

// A date or date-time as an SQL literal in the database's format and order.
std::string FormatDateLiteral(const CDBDatabase& database, const SDate& date);
std::string FormatDateTimeLiteral(const CDBDatabase& database, const SDateTime& value);

// The literal of a text (types 8 and 997): NULL for an empty text, else in
// single quotes with quotes doubled; for 997 CR LF becomes "||". Other types
// pass unchanged. False (logged) for a text holding a NUL character.
[[nodiscard]] bool QuoteSQLValue(std::string_view text, int typeCode, std::string& literal);

// An SQL literal made directly from a fetched value; texts come back
// unquoted (the caller quotes them with QuoteSQLValue).
std::string VariantToSQLLiteral(const CDBDatabase* database, const DBVariant& value, int typeCode);

} // namespace zelkor
