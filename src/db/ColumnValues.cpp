/*
 * Converts column values between driver variants, field texts, typed row members and SQL literals,
 * with the column's type code choosing the rule each time. ConvertDBVariant and ConvertDBText
 * write into a bound member; FormatMemberText turns a member back into text, either for SQL or in
 * a dump form that does not depend on the database. QuoteSQLValue then makes texts into SQL
 * literals, while VariantToSQLLiteral goes from a variant straight to text. NULL has no state of
 * its own in a member: it becomes false, 0, an empty text or the current time.
 */
#include "db/ColumnValues.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/files/AppLog.h"
#include "core/values/Numbers.h"
#include "core/texts/Texts.h"
#include "db/CDBDatabase.h"
#include "db/DayNumbers.h"
#include "db/SqlDialect.h"

namespace zelkor {

namespace {

// The bound member of the type the column's code needs; a descriptor bound
// to another type is a fault of its row class.
template <class T>
T& MemberAs(const ColumnMember& member) {
  // std::get_if gives null when the variant holds another alternative, so the type code a caller
  // passes must match the bound pointer. The assert checks this only in builds without NDEBUG.
  T* const* pointer = std::get_if<T*>(&member);
  assert(pointer != nullptr && *pointer != nullptr && "column bound to a member of another type");
  return **pointer;
}

int KindNumber(const DBVariant& value) { return static_cast<int>(value.kind); }

void LogUnknownKind(std::string_view what, int number, std::string_view columnName) {
  std::string text = "Unknown ";
  // ConvertDBVariant passes an empty word for an unknown column type; the number is then the type
  // code, not the variant kind.
  if (!what.empty())
    text.append(what).append(" ");
  text.append("data type of ").append(std::to_string(number)).append(" for column '");
  text.append(columnName).append("'!");
  LogError(text);
}

bool IsText(const DBVariant& value) {
  return value.kind == DBVariantKind::String || value.kind == DBVariantKind::NarrowString ||
         value.kind == DBVariantKind::WideString;
}

// A whole decimal integer within the 32-bit range.
bool ParseWholeInteger(std::string_view text, int32_t& out) {
  // std::from_chars accepts neither leading blanks nor a plus sign, so both are removed first: "
  // +42 " gives 42.
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  int32_t parsed = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The end check refuses "12a" and "12.5", the error check 2147483648. On failure out keeps its
  // value.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return false;
  out = parsed;
  return true;
}

// Truncation toward zero, kept inside the 32-bit range (NaN gives 0).
int32_t TruncateToLong(double value) {
  if (std::isnan(value))
    return 0;
  // The limits are tested before the cast, because casting a double outside the target range is
  // undefined in C++. So 3e9 gives 2147483647, while 2.9 gives 2 and -2.9 gives -2.
  if (value >= 2147483647.0)
    return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0)
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

bool ToBool(const DBVariant& value, std::string_view columnName) {
  switch (value.kind) {
    case DBVariantKind::Null: return false;
    case DBVariantKind::Bool: return value.boolValue;
    case DBVariantKind::UChar: return value.ucharValue != 0;
    case DBVariantKind::Short: return value.shortValue != 0;
    case DBVariantKind::Long: return value.longValue != 0;
    // Only the exact text "1" is true; other narrow texts are false without a log entry.
    case DBVariantKind::NarrowString: return value.text == "1";
    default: LogUnknownKind("boolean", KindNumber(value), columnName); return false;
  }
}

int32_t ToLong(const DBVariant& value, std::string_view columnName) {
  int32_t parsed = 0;
  switch (value.kind) {
    case DBVariantKind::Null: return 0;
    case DBVariantKind::UChar: return value.ucharValue;
    case DBVariantKind::Short: return value.shortValue;
    case DBVariantKind::Long: return value.longValue;
    case DBVariantKind::Single: return TruncateToLong(value.singleValue);
    case DBVariantKind::Double: return TruncateToLong(value.doubleValue);
    default:
      // Drivers deliver big integers (PostgreSQL's counts) as texts.
      if (IsText(value) && ParseWholeInteger(value.text, parsed))
        return parsed;
      LogUnknownKind("integer", KindNumber(value), columnName);
      return 0;
  }
}

double ToDouble(const DBVariant& value, std::string_view columnName) {
  switch (value.kind) {
    case DBVariantKind::Null: return 0;
    case DBVariantKind::UChar: return value.ucharValue;
    case DBVariantKind::Short: return value.shortValue;
    case DBVariantKind::Long: return value.longValue;
    case DBVariantKind::Single: return value.singleValue;
    case DBVariantKind::Double: return value.doubleValue;
    // A timestamp read into a number column becomes its day number instead of being refused.
    case DBVariantKind::Timestamp: return DateTimeToDayNumber(value.timestamp);
    case DBVariantKind::NarrowString:
    case DBVariantKind::WideString: {
      double parsed = 0;
      // An unreadable number text gives 0 and is not logged, unlike an unknown kind.
      return StringToDouble(value.text, parsed) ? parsed : 0;
    }
    default: LogUnknownKind("float", KindNumber(value), columnName); return 0;
  }
}

std::string ToText(const DBVariant& value, std::string_view columnName) {
  if (value.IsNull())
    return {};
  if (IsText(value))
    return value.text;
  // Numbers and timestamps are not formatted here: they are logged and give an empty text.
  LogUnknownKind("text", KindNumber(value), columnName);
  return {};
}

std::string FormatNumbers(std::string_view format, const int* values, int count) {
  std::string text;
  // A refused format gives an empty text, never a half-filled one.
  if (!FillDateFormat(format, values, count, text))
    text.clear();
  return text;
}

// Year, month, day placed in the date order.
void OrderDate(DateOrder order, int year, int month, int day, int* out) {
  // 5 March 2024 fills out with 2024, 3, 5 or 3, 5, 2024 or 5, 3, 2024. out needs room for three
  // numbers.
  switch (order) {
    case DateOrder::YearMonthDay:
      out[0] = year;
      out[1] = month;
      out[2] = day;
      break;
    case DateOrder::MonthDayYear:
      out[0] = month;
      out[1] = day;
      out[2] = year;
      break;
    case DateOrder::DayMonthYear:
      out[0] = day;
      out[1] = month;
      out[2] = year;
      break;
  }
}

std::string FormatWithFallback(std::string_view format, std::string_view fallback, const int* values, int count) {
  std::string text;
  if (FillDateFormat(format, values, count, text))
    return text;
  // The values are already in the database's date order, so the fallback keeps that order too.
  return FormatNumbers(fallback, values, count);
}

} // namespace

// The type code picks the member type and the conversion; the variant's kind only decides how the
// value is read. A kind that does not fit is logged and replaced by a default, so the member is
// written for every known type code.
void ConvertDBVariant(const ColumnMember& member, const DBVariant& value, std::string_view columnName, int typeCode) {
  switch (typeCode) {
    case ToCode(DBColumnType::Boolean): MemberAs<bool>(member) = ToBool(value, columnName); return;
    case ToCode(DBColumnType::Long): MemberAs<int32_t>(member) = ToLong(value, columnName); return;
    case ToCode(DBColumnType::Double): MemberAs<double>(member) = ToDouble(value, columnName); return;
    case ToCode(DBColumnType::Date): {
      SDate& date = MemberAs<SDate>(member);
      if (value.kind == DBVariantKind::Timestamp) {
        date = SDate{value.timestamp.year, value.timestamp.month, value.timestamp.day};
        return;
      }
      // NULL is an expected value and stays out of the log, but like a wrong kind it sets the date
      // to today.
      if (!value.IsNull())
        LogUnknownKind("date/time", KindNumber(value), columnName);
      date = GetCurrentDate();
      return;
    }
    case ToCode(DBColumnType::Text): MemberAs<std::string>(member) = ToText(value, columnName); return;
    case ToCode(DBColumnType::Memo): {
      std::string text = ToText(value, columnName);
      // Memos are stored with "||" for a line break, so "a||b" is read as two lines.
      // FormatMemberText and QuoteSQLValue do the reverse.
      MemberAs<std::string>(member) = ReplaceAll(std::move(text), "||", "\r\n");
      return;
    }
    case ToCode(DBColumnType::DateTime): {
      SDateTime& when = MemberAs<SDateTime>(member);
      if (value.kind == DBVariantKind::Timestamp) {
        when = value.timestamp;
        return;
      }
      if (!value.IsNull())
        LogUnknownKind("dbdate", KindNumber(value), columnName);
      when = GetCurrentDateTime();
      return;
    }
    default: LogUnknownKind("", typeCode, columnName); return;
  }
}

bool IsNullField(std::string_view text) { return EqualsNoCase(text, "NULL"); }

// Recognises an infinity in a number field before ConvertDBText would store it. Other type codes,
// NULL, unreadable texts and "nan" give false.
bool IsInfiniteNumberField(std::string_view text, int typeCode) {
  double value = 0;
  return typeCode == ToCode(DBColumnType::Double) && !IsNullField(text) && StringToDouble(text, value) &&
         std::isinf(value);
}

// Counterpart of ConvertDBVariant for values that arrive as text. The word NULL in any letter case
// gives the type's default, also in a text column. An unknown type code leaves the member
// unchanged and logs nothing.
void ConvertDBText(const ColumnMember& member, std::string_view text, int typeCode) {
  const bool isNull = IsNullField(text);
  switch (typeCode) {
    case ToCode(DBColumnType::Boolean): MemberAs<bool>(member) = !isNull && EqualsNoCase(text, "Y"); return;
    case ToCode(DBColumnType::Long): MemberAs<int32_t>(member) = isNull ? 0 : StringToLong(text); return;
    case ToCode(DBColumnType::Double): {
      double value = 0;
      // Resets whatever a failed parse may have left in value.
      if (isNull || !StringToDouble(text, value))
        value = 0;
      MemberAs<double>(member) = value;
      return;
    }
    case ToCode(DBColumnType::Date): MemberAs<SDate>(member) = GetCurrentDate(); return;
    case ToCode(DBColumnType::Text):
    case ToCode(DBColumnType::Memo): MemberAs<std::string>(member) = isNull ? std::string() : std::string(text); return;
    case ToCode(DBColumnType::DateTime): MemberAs<SDateTime>(member) = GetCurrentDateTime(); return;
    default: return;
  }
}

bool HoldsInfiniteNumber(const ColumnMember& member, int typeCode) {
  // The type code is tested first, since MemberAs<double> may be used only on a double column.
  return typeCode == ToCode(DBColumnType::Double) && std::isinf(MemberAs<double>(member));
}

std::string FormatDoubleLiteral(double value) {
  if (!std::isfinite(value))
    return "NULL";
  // Also catches negative zero, which would otherwise print with a sign.
  if (value == 0)
    return "0";
  // 1e-15 rounds to zero at twelve decimals, so it must not be returned in this form; it continues
  // below and becomes "1e-15". 0.5 is returned here.
  std::string fixed = FormatDoubleTrimmed(value, 12);
  if (fixed != "0" && fixed != "-0" && std::isfinite(value))
    return fixed;
  // Too small for twelve decimals: the shortest text that reads back exactly.
  char buffer[64];
  // The shortest form of a double needs far fewer than 64 characters, so the conversion cannot run
  // out of room.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string FormatDateLiteral(const CDBDatabase& database, const SDate& date) {
  int values[3];
  // Only the date parts move with the date order; in FormatDateTimeLiteral the time parts stay in
  // places 3 to 5.
  OrderDate(database.GetDateOrder(), date.year, date.month, date.day, values);
  return FormatWithFallback(database.GetDateFormatStr(), "'%d-%d-%d'", values, 3);
}

std::string FormatDateTimeLiteral(const CDBDatabase& database, const SDateTime& value) {
  int values[6];
  OrderDate(database.GetDateOrder(), value.year, value.month, value.day, values);
  values[3] = value.hour;
  values[4] = value.minute;
  values[5] = value.second;
  return FormatWithFallback(database.GetDBDateFormatStr(), "'%d-%d-%d %d:%d:%d'", values, 6);
}

std::string FormatMemberText(const ColumnMember& member, int typeCode, const CDBDatabase* database, bool dumpForm) {
  // Null from here on means the dump form, which is also used when no database is given. Literals,
  // date order and formats of the database then play no part.
  const CDBDatabase* sqlDatabase = dumpForm ? nullptr : database;
  switch (typeCode) {
    case ToCode(DBColumnType::Boolean): {
      const bool value = MemberAs<bool>(member);
      if (sqlDatabase == nullptr)
        return value ? "Y" : "N";
      return value ? sqlDatabase->GetTrueLiteral() : sqlDatabase->GetFalseLiteral();
    }
    case ToCode(DBColumnType::Long): return std::to_string(MemberAs<int32_t>(member));
    case ToCode(DBColumnType::Double): {
      const double value = MemberAs<double>(member);
      // The dump keeps what is not a number, so that its reader refuses an
      // infinity rather than storing NULL for it.
      if (sqlDatabase == nullptr && !std::isfinite(value))
        return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
      return FormatDoubleLiteral(value);
    }
    case ToCode(DBColumnType::Date): {
      const SDate& date = MemberAs<SDate>(member);
      if (sqlDatabase != nullptr)
        return FormatDateLiteral(*sqlDatabase, date);
      // The dump is day first with fixed widths: 5 March 2024 is "05-03-2024" for every database.
      const int values[] = {date.day, date.month, date.year};
      return FormatNumbers("%02d-%02d-%04d", values, 3);
    }
    // Returned raw; QuoteSQLValue adds the quotes needed in a statement.
    case ToCode(DBColumnType::Text): return MemberAs<std::string>(member);
    case ToCode(DBColumnType::Memo): return ReplaceAll(MemberAs<std::string>(member), "\r\n", "||");
    case ToCode(DBColumnType::DateTime): {
      const SDateTime& when = MemberAs<SDateTime>(member);
      if (sqlDatabase != nullptr)
        return FormatDateTimeLiteral(*sqlDatabase, when);
      const int values[] = {when.day, when.month, when.year, when.hour, when.minute, when.second};
      return FormatNumbers("%02d-%02d-%04d-%02d-%02d-%02d", values, 6);
    }
    default: return {};
  }
}

// Finishes a text for use in a statement. Booleans, numbers and dates are taken as complete
// literals and pass unchanged. When it returns false, literal is not written, so the caller must
// check the result.
bool QuoteSQLValue(std::string_view text, int typeCode, std::string& literal) {
  if (typeCode != ToCode(DBColumnType::Text) && typeCode != ToCode(DBColumnType::Memo)) {
    literal = text;
    return true;
  }
  if (text.find('\0') != std::string_view::npos) {
    LogError("A text with a NUL character cannot be written into SQL!");
    return false;
  }
  if (text.empty()) {
    // An empty text is stored as NULL, which ToText reads back as an empty text.
    literal = "NULL";
    return true;
  }
  literal = "'";
  // Quotes inside the text are doubled before the outer pair is added, so O'Neil becomes
  // 'O''Neil'. In the other order the outer quotes would be doubled as well.
  literal += ReplaceAll(std::string(text), "'", "''");
  literal += "'";
  if (typeCode == ToCode(DBColumnType::Memo))
    literal = ReplaceAll(std::move(literal), "\r\n", "||");
  return true;
}

// NULL is settled first, so it stays NULL here instead of becoming the default that the
// conversions below would give.
std::string VariantToSQLLiteral(const CDBDatabase* database, const DBVariant& value, int typeCode) {
  if (value.IsNull())
    return "NULL";
  switch (typeCode) {
    case ToCode(DBColumnType::Boolean): {
      const bool flag = ToBool(value, "");
      if (database == nullptr)
        return flag ? "Y" : "N";
      return flag ? database->GetTrueLiteral() : database->GetFalseLiteral();
    }
    case ToCode(DBColumnType::Long): return std::to_string(ToLong(value, ""));
    case ToCode(DBColumnType::Double): return FormatDoubleLiteral(ToDouble(value, ""));
    case ToCode(DBColumnType::Date): {
      SDate date;
      // NULL was handled above, so today's date appears here only for a kind that is not a
      // timestamp, and that is logged without a column name.
      ConvertDBVariant(&date, value, "", typeCode);
      if (database != nullptr)
        return FormatDateLiteral(*database, date);
      const int values[] = {date.day, date.month, date.year};
      return FormatNumbers("'%d-%d-%d'", values, 3);
    }
    case ToCode(DBColumnType::Text):
    // Texts come back unquoted, unlike the date forms.
    case ToCode(DBColumnType::Memo): return ToText(value, "");
    case ToCode(DBColumnType::DateTime): {
      SDateTime when;
      ConvertDBVariant(&when, value, "", typeCode);
      if (database != nullptr)
        return FormatDateTimeLiteral(*database, when);
      const int values[] = {when.day, when.month, when.year, when.hour, when.minute, when.second};
      return FormatNumbers("'%d-%d-%d %d:%d:%d'", values, 6);
    }
    default: return "NULL";
  }
}

} // namespace zelkor
