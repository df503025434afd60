// Numbers of the analysed data as the system reads them: a field asked as
// a 32-bit integer or a double is fetched as the text the driver gives and
// made a number here. The drivers' own conversions lose what the C type
// cannot hold without a word: an integer beyond 32 bits wraps, a text
// reads as NULL (SQLite) or 0 (PostgreSQL) or as the number it begins
// with, a fraction is cut off. Read here, a value is the number its text
// says or it is refused by name. A plain number is the one the driver's own
// read gives: both drivers make a double of the same text, correctly
// rounded, as std::from_chars does.
#pragma once

#include <cstdint>
#include <string>

namespace zelkor {

struct DBVariant;
struct OdbcError;

// The C type a field asked in `cType` is fetched in: SQL_C_CHAR for
// SQL_C_SLONG and SQL_C_DOUBLE, else `cType` itself.
int FetchedCType(int cType);

// Makes a field fetched in FetchedCType(cType) the value `cType` asks for:
// the text of a number becomes a Long or a Double; NULL and values of
// other kinds stay as they are. Surrounding blanks and a leading '+' are
// allowed; "inf", "infinity" and "nan" (any case) are doubles, as the
// drivers read them. An integer may be written with a fraction of zeros
// or an exponent ("5.0", "2.1e1"). False, `value` left as fetched, for a
// text that is no such number: SQLSTATE 22018 for a text that is no number
// or no whole one where an integer is asked, 22003 for a number beyond the
// type's range, the native error kRefusedValue and a message naming the
// value.
[[nodiscard]] bool NumberFromFetchedText(int cType, DBVariant& value, OdbcError& error);

// The native error of a value refused by NumberFromFetchedText, which no
// driver gives (SQLite's codes and PostgreSQL's are not negative).
inline constexpr int32_t kRefusedValue = -22018;

// A failed read that refused a value, where the driver would have read it
// wrongly; not a failure of the driver.
bool IsRefusedValue(const OdbcError& error);

// "Column '<column>', row <row>: <the refusal's message>"; the row is left
// out when `row` is 0 (a read of grouped values).
std::string RefusedValueText(const std::string& column, int64_t row, const OdbcError& error);

} // namespace zelkor
