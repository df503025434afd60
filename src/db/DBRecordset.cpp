/*
 * Runs a statement through ODBC and hands out its rows one at a time, each field as a DBVariant.
 * Execute makes the statement, then rows come along one of two paths, told apart by whether
 * m_block is set. On the plain path each move is one SQLFetch and fields are read with SQLGetData.
 * On the block path the driver fills bound arrays, MoveNext steps an index through them and
 * ReadBlockValue decodes from memory. A block with anything but plain values is dropped, and the
 * plain path takes over at the next row not yet given out, which m_rowsRead tells.
 */
#include "db/DBRecordset.h"

#include <sql.h>
#include <sqlext.h>

#include <array>
#include <cstring>
#include <vector>

#include "db/OdbcDiagnostics.h"
#include "db/OdbcFields.h"

namespace zelkor {

// Named, not anonymous: the recordset's block types hold them.
namespace recordset_fields {

// How a value is fetched and which DBVariant it becomes. UChar is reached from a column's SQL type
// alone: FetchKindForCType accepts no C type that leads to it.
enum class FetchAs { Bool, UChar, Short, Long, Single, Double, Timestamp, Text, Binary };

// The C type a field is bound in, as ReadField asks for it, and the bytes
// one value takes; 0 bytes for a kind read row by row only.
struct BoundForm {
  SQLSMALLINT cType;
  SQLLEN width;
};

} // namespace recordset_fields

using recordset_fields::BoundForm;
using recordset_fields::FetchAs;

namespace {

// ODBC 2 and ODBC 3 codes of dates and times both map to the timestamp.
FetchAs FetchKindFor(SQLSMALLINT sqlType) {
  switch (sqlType) {
    case SQL_BIT: return FetchAs::Bool;
    case SQL_TINYINT: return FetchAs::UChar;
    case SQL_SMALLINT: return FetchAs::Short;
    case SQL_INTEGER: return FetchAs::Long;
    case SQL_REAL: return FetchAs::Single;
    case SQL_FLOAT:
    case SQL_DOUBLE: return FetchAs::Double;
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP: return FetchAs::Timestamp;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return FetchAs::Binary;
    // As text, a big integer or a decimal keeps digits that a Long or a Double could lose. A type
    // not listed here lands here too, so it depends on the driver's conversion to characters.
    default: return FetchAs::Text; // texts, big integers, decimals
  }
}

// The C types a caller may ask for; the value comes as the driver converts it.
bool FetchKindForCType(SQLSMALLINT cType, FetchAs& fetchAs) {
  // On false `fetchAs` is left as the caller set it. The signed and the unspecified codes of a
  // type, such as SQL_C_SLONG and SQL_C_LONG, lead to the same kind.
  switch (cType) {
    case SQL_C_BIT: fetchAs = FetchAs::Bool; return true;
    case SQL_C_SHORT:
    case SQL_C_SSHORT: fetchAs = FetchAs::Short; return true;
    case SQL_C_LONG:
    case SQL_C_SLONG: fetchAs = FetchAs::Long; return true;
    case SQL_C_FLOAT: fetchAs = FetchAs::Single; return true;
    case SQL_C_DOUBLE: fetchAs = FetchAs::Double; return true;
    case SQL_C_DATE:
    case SQL_C_TIMESTAMP:
    case SQL_C_TYPE_DATE:
    case SQL_C_TYPE_TIMESTAMP: fetchAs = FetchAs::Timestamp; return true;
    case SQL_C_CHAR: fetchAs = FetchAs::Text; return true;
    case SQL_C_BINARY: fetchAs = FetchAs::Binary; return true;
    default: return false;
  }
}

// Decides only the kind of the variant: the text of a wide column is still fetched as SQL_C_CHAR.
bool IsWideType(SQLSMALLINT sqlType) {
  return sqlType == SQL_WCHAR || sqlType == SQL_WVARCHAR || sqlType == SQL_WLONGVARCHAR;
}

// Reads a character or binary field in pieces until the driver has no more.
bool ReadLongData(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType, std::string& out, bool& isNull,
                  OdbcError& error) {
  out.clear();
  isNull = false;
  std::array<char, 4096> chunk{};
  // The driver ends each piece of characters with a NUL inside the buffer, so a full piece brings
  // 4095 bytes of text but 4096 of binary data.
  const size_t terminator = cType == SQL_C_CHAR ? 1 : 0;
  for (;;) {
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(statement, column, cType, chunk.data(), static_cast<SQLLEN>(chunk.size()), &indicator);
    // Nothing is left after the pieces already appended, so this ends the value and is no failure.
    if (rc == SQL_NO_DATA)
      return true;
    if (!SQL_SUCCEEDED(rc)) {
      odbc::ReadDiagnostics(SQL_HANDLE_STMT, statement, error);
      return false;
    }
    // Must come before the length is used: SQL_NULL_DATA is negative and, cast to size_t, would
    // pass for a full piece.
    if (indicator == SQL_NULL_DATA) {
      isNull = true;
      return true;
    }
    const size_t room = chunk.size() - terminator;
    size_t got = room;
    // The indicator gives the bytes that were left before this call, not the bytes delivered,
    // hence the cap at `room`. A text of 10000 bytes reports 10000, 5905 and 1810, and gives
    // pieces of 4095, 4095 and 1810. With SQL_NO_TOTAL the length is unknown and the piece counts
    // as full.
    if (indicator != SQL_NO_TOTAL && static_cast<size_t>(indicator) < room)
      got = static_cast<size_t>(indicator);
    out.append(chunk.data(), got);
    // A cut piece comes with SQL_SUCCESS_WITH_INFO and the loop goes on; plain success marks the
    // last piece.
    if (rc == SQL_SUCCESS)
      return true;
  }
}

// Used by both read paths, so that a timestamp comes out the same from either. The fraction of a
// second in the stamp is not copied.
SDateTime DateTimeOf(const SQL_TIMESTAMP_STRUCT& stamp) {
  SDateTime when;
  when.year = static_cast<int16_t>(stamp.year);
  when.month = static_cast<uint8_t>(stamp.month);
  when.day = static_cast<uint8_t>(stamp.day);
  when.hour = static_cast<uint8_t>(stamp.hour);
  when.minute = static_cast<uint8_t>(stamp.minute);
  when.second = static_cast<uint8_t>(stamp.second);
  return when;
}

// Reads a value of fixed size in one call. T must be the C type that belongs to `cType`, as the
// driver writes through the bare pointer. On a NULL only the indicator tells, so callers start
// `value` at zero.
template <class T>
bool ReadFixed(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType, T& value, bool& isNull, OdbcError& error) {
  SQLLEN indicator = 0;
  SQLRETURN rc = SQLGetData(statement, column, cType, &value, sizeof value, &indicator);
  if (!SQL_SUCCEEDED(rc)) {
    odbc::ReadDiagnostics(SQL_HANDLE_STMT, statement, error);
    return false;
  }
  isNull = indicator == SQL_NULL_DATA;
  return true;
}

// Fetches by kind, then lets a NULL replace whatever was built from the zeroed buffer. On false
// `value` has already been overwritten and means nothing; the report is in `error`.
bool ReadField(SQLHSTMT statement, SQLUSMALLINT column, FetchAs fetchAs, bool wide, DBVariant& value,
               OdbcError& error) {
  bool isNull = false;
  bool ok = true;
  switch (fetchAs) {
    case FetchAs::Bool: {
      unsigned char bit = 0;
      ok = ReadFixed(statement, column, SQL_C_BIT, bit, isNull, error);
      value = DBVariant::MakeBool(bit != 0);
      break;
    }
    case FetchAs::UChar: {
      unsigned char number = 0;
      ok = ReadFixed(statement, column, SQL_C_UTINYINT, number, isNull, error);
      value = DBVariant::MakeUChar(number);
      break;
    }
    case FetchAs::Short: {
      SQLSMALLINT number = 0;
      ok = ReadFixed(statement, column, SQL_C_SSHORT, number, isNull, error);
      value = DBVariant::MakeShort(number);
      break;
    }
    case FetchAs::Long: {
      SQLINTEGER number = 0;
      ok = ReadFixed(statement, column, SQL_C_SLONG, number, isNull, error);
      value = DBVariant::MakeLong(number);
      break;
    }
    case FetchAs::Single: {
      SQLREAL number = 0;
      ok = ReadFixed(statement, column, SQL_C_FLOAT, number, isNull, error);
      value = DBVariant::MakeSingle(number);
      break;
    }
    case FetchAs::Double: {
      SQLDOUBLE number = 0;
      ok = ReadFixed(statement, column, SQL_C_DOUBLE, number, isNull, error);
      value = DBVariant::MakeDouble(number);
      break;
    }
    case FetchAs::Timestamp: {
      SQL_TIMESTAMP_STRUCT stamp{};
      ok = ReadFixed(statement, column, SQL_C_TYPE_TIMESTAMP, stamp, isNull, error);
      value = DBVariant::MakeTimestamp(DateTimeOf(stamp));
      break;
    }
    case FetchAs::Text: {
      std::string text;
      ok = ReadLongData(statement, column, SQL_C_CHAR, text, isNull, error);
      value = DBVariant::MakeText(std::move(text), wide ? DBVariantKind::WideString : DBVariantKind::NarrowString);
      break;
    }
    case FetchAs::Binary: {
      std::string bytes;
      ok = ReadLongData(statement, column, SQL_C_BINARY, bytes, isNull, error);
      value = DBVariant::MakeText(std::move(bytes), DBVariantKind::Binary);
      break;
    }
  }
  if (!ok)
    return false;
  if (isNull)
    value = DBVariant::MakeNull();
  return true;
}

// A text field is bound four bytes per character the driver describes (a
// UTF-8 character takes up to four) and its terminator; a text column
// described wider than this many characters is read row by row.
constexpr SQLULEN kBoundTextCharsMax = 255;

// The C types here must stay those ReadField asks for, or a block would convert a value
// differently from a plain read. The width 0 of a text is a placeholder that BoundFieldForm
// replaces.
BoundForm FixedBoundForm(FetchAs fetchAs) {
  switch (fetchAs) {
    case FetchAs::Bool: return {SQL_C_BIT, sizeof(unsigned char)};
    case FetchAs::UChar: return {SQL_C_UTINYINT, sizeof(unsigned char)};
    case FetchAs::Short: return {SQL_C_SSHORT, sizeof(SQLSMALLINT)};
    case FetchAs::Long: return {SQL_C_SLONG, sizeof(SQLINTEGER)};
    case FetchAs::Single: return {SQL_C_FLOAT, sizeof(SQLREAL)};
    case FetchAs::Double: return {SQL_C_DOUBLE, sizeof(SQLDOUBLE)};
    case FetchAs::Timestamp: return {SQL_C_TYPE_TIMESTAMP, sizeof(SQL_TIMESTAMP_STRUCT)};
    case FetchAs::Text: return {SQL_C_CHAR, 0};
    case FetchAs::Binary: return {SQL_C_BINARY, 0};
  }
  return {SQL_C_CHAR, 0};
}

// The bound form of field `index` read in `cType`; false where it has
// none: a binary value, or a text of no width or one too wide to bind.
bool BoundFieldForm(SQLHSTMT statement, int index, int cType, FetchAs& fetchAs, BoundForm& form) {
  // Binary has a C type but no bound form, so asking for it sends the whole recordset to the plain
  // path.
  if (!FetchKindForCType(static_cast<SQLSMALLINT>(cType), fetchAs) || fetchAs == FetchAs::Binary)
    return false;
  form = FixedBoundForm(fetchAs);
  if (fetchAs != FetchAs::Text)
    return true;
  SQLSMALLINT sqlType = 0;
  SQLULEN size = 0;
  SQLSMALLINT digits = 0;
  SQLSMALLINT nullable = 0;
  // Only `size` matters here; the other outputs are required by the call. Columns count from 1 in
  // ODBC and from 0 in this class.
  if (!SQL_SUCCEEDED(SQLDescribeCol(statement, static_cast<SQLUSMALLINT>(index + 1), nullptr, 0, nullptr,
                                    &sqlType, &size, &digits, &nullable)) ||
      size == 0 || size > kBoundTextCharsMax)
    return false;
  // A column of 10 characters gets 41 bytes a row. The widest one bound, 255 characters, gets
  // 1021, about 1 MB for a block of 1024 rows.
  form.width = static_cast<SQLLEN>(size * 4 + 1);
  return true;
}

// Copies the bytes out instead of casting the pointer, since `at` points into a plain byte array
// that holds no object of type T.
template <class T>
T ReadBound(const unsigned char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

} // namespace

// One field of a block of rows as the driver filled it: values side by
// side (column-wise binding) and each row's length or NULL indicator.
struct DBRecordset::FieldBlock {
  // Both arrays get their full size here, before SQLBindCol takes their addresses, and must not be
  // resized while bound.
  FieldBlock(int askedCType, FetchAs fetchAs, BoundForm form)
      : askedCType(askedCType), fetchAs(fetchAs), form(form), values(static_cast<size_t>(form.width) * kBlockRows),
        indicators(kBlockRows) {}

  // Row i is plain: for a text, not cut short.
  bool HoldsPlainValue(SQLULEN i) const {
    const SQLLEN length = indicators[i];
    // The indicator is the full length of the text even when it was cut, and the terminator needs
    // one byte of the width. With a width of 41, a length of 40 is whole and 41 is cut.
    // SQL_NO_TOTAL gives no length to read by, so it is not plain either.
    return fetchAs != FetchAs::Text || length == SQL_NULL_DATA || (length != SQL_NO_TOTAL && length < form.width);
  }

  // Kept beside `fetchAs` because GetFieldValueAs compares the exact code: a field bound as
  // SQL_C_SLONG is refused when asked for as SQL_C_LONG, though both are Long.
  int askedCType;
  FetchAs fetchAs;
  BoundForm form;
  std::vector<unsigned char> values;
  std::vector<SQLLEN> indicators;
};

// The fields of a block of rows and each row's status.
struct DBRecordset::ColumnBlock {
  ColumnBlock() : statuses(kBlockRows) {}

  // Every fetched row is plain: fetched without a warning, no text cut short.
  bool HoldsPlainRows() const {
    // Stops at `fetched`, as the last block of a result may be short and the entries behind its
    // rows say nothing about it.
    for (SQLULEN i = 0; i < fetched; ++i) {
      if (statuses[i] != SQL_ROW_SUCCESS)
        return false;
      for (const FieldBlock& field : fields)
        if (!field.HoldsPlainValue(i))
          return false;
    }
    return true;
  }

  std::vector<FieldBlock> fields;
  std::vector<SQLUSMALLINT> statuses;
  // Written by the driver through SQL_ATTR_ROWS_FETCHED_PTR at each fetch, so this object must
  // keep its address while bound.
  SQLULEN fetched = 0;
  // Index within the block of the row the caller stands on.
  SQLULEN current = 0;
};

// Only a reference is kept, so the connection must outlive the recordset.
DBRecordset::DBRecordset(OdbcConnection& connection) : m_connection(connection) {}

DBRecordset::~DBRecordset() { Close(); }

bool DBRecordset::Execute(const std::string& sql, bool holdingItsResult, OdbcError& error) {
  // Closing first means that a failure below leaves the recordset closed and at its end, with no
  // row of the earlier query left to read.
  Close();
  m_sql = sql;
  if (!m_connection.IsOpen()) {
    error.Clear();
    error.message = "The connection is not open";
    return false;
  }
  if (m_connection.IsRefused(sql, error))
    return false;
  OdbcHandle handle = OdbcHandle::NewStatement(m_connection, error);
  if (!handle)
    return false;
  SQLHSTMT statement = handle.Get();
  // A driver that cannot keep the result takes another cursor; BindBlock
  // asks which one it took.
  if (holdingItsResult)
    SQLSetStmtAttr(statement, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_STATIC), 0);
  // SQLExecDirect takes a pointer to non-const characters, hence the copy.
  std::string text = sql;
  SQLRETURN rc =
      SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
  // SQL_NO_DATA is what an update or delete that touched no row answers, so it counts as success.
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
    odbc::ReadDiagnostics(SQL_HANDLE_STMT, statement, error);
    return false;
  }
  // Taken over only once the statement has run: IsOpen is never true for one that failed.
  m_statement = std::move(handle);
  SQLSMALLINT count = 0;
  SQLNumResultCols(statement, &count);
  m_fieldCount = count;
  return true;
}

bool DBRecordset::Open(const std::string& sql, OdbcError& error) {
  if (!Execute(sql, false, error))
    return false;
  // A statement without a result set has no fields. It stays open, with m_eof still true from
  // Close, and fetching from it would be an error.
  if (m_fieldCount == 0)
    return true;
  if (!Fetch(error)) {
    Close();
    return false;
  }
  return true;
}

bool DBRecordset::OpenInBlocks(const std::string& sql, int cType, OdbcError& error) {
  return OpenInBlocks(sql, std::vector<int>{cType}, error);
}

bool DBRecordset::OpenInBlocks(const std::string& sql, const std::vector<int>& cTypes, OdbcError& error) {
  if (!Execute(sql, true, error))
    return false;
  if (m_fieldCount == 0)
    return true;
  // Arrays that cannot be bound are no failure: m_block then stays null and the first row is
  // fetched alone, as in Open.
  if (!(BindBlock(cTypes) ? FetchBlock(error) : Fetch(error))) {
    Close();
    return false;
  }
  return true;
}

bool DBRecordset::BindBlock(const std::vector<int>& cTypes) {
  // The static cursor is required up front because ResumeRowByRow must be able to move back to a
  // row inside a block already fetched.
  if (cTypes.empty() || static_cast<int>(cTypes.size()) > m_fieldCount || !HoldsItsResult())
    return false;
  auto block = std::make_unique<ColumnBlock>();
  block->fields.reserve(cTypes.size());
  for (size_t i = 0; i < cTypes.size(); ++i) {
    FetchAs fetchAs = FetchAs::Text;
    BoundForm form{};
    // Nothing has been set on the statement yet, so this return needs no Unbind. The fields are
    // all described before the first one is bound.
    if (!BoundFieldForm(m_statement.Get(), static_cast<int>(i), cTypes[i], fetchAs, form))
      return false;
    block->fields.emplace_back(cTypes[i], fetchAs, form);
  }
  SQLHSTMT statement = m_statement.Get();
  const auto rows = static_cast<SQLULEN>(kBlockRows);
  // A driver that takes another array size says so with a warning: only a
  // plain success will do.
  bool bound =
      SQL_SUCCEEDED(
          SQLSetStmtAttr(statement, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0)) &&
      SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0) == SQL_SUCCESS &&
      SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROW_STATUS_PTR, block->statuses.data(), 0)) &&
      SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, &block->fetched, 0));
  for (size_t i = 0; bound && i < block->fields.size(); ++i) {
    FieldBlock& field = block->fields[i];
    bound = SQL_SUCCEEDED(SQLBindCol(statement, static_cast<SQLUSMALLINT>(i + 1), field.form.cType,
                                     field.values.data(), field.form.width, field.indicators.data()));
  }
  // The size is read back as well, since the arrays hold exactly kBlockRows entries and a driver
  // using a larger size would write past their ends.
  SQLULEN taken = 0;
  bound =
      bound && SQL_SUCCEEDED(SQLGetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, &taken, 0, nullptr)) && taken == rows;
  if (!bound) {
    // Must run while the local `block` still lives: some of its addresses may already be with the
    // driver.
    Unbind();
    return false;
  }
  // Moving the pointer leaves the block where it is on the heap, so the addresses given to the
  // driver stay valid.
  m_block = std::move(block);
  return true;
}

bool DBRecordset::HoldsItsResult() const {
  // The cursor asked for before the statement ran may have been changed by
  // the driver when it ran it.
  SQLULEN cursor = SQL_CURSOR_FORWARD_ONLY;
  return SQL_SUCCEEDED(SQLGetStmtAttr(m_statement.Get(), SQL_ATTR_CURSOR_TYPE, &cursor, 0, nullptr)) &&
         cursor == SQL_CURSOR_STATIC;
}

// The driver lets go of the buffers, the status array and the row counter before m_block frees
// them. Any later fetch would otherwise write into freed memory.
void DBRecordset::Unbind() {
  SQLHSTMT statement = m_statement.Get();
  SQLFreeStmt(statement, SQL_UNBIND);
  SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(1)), 0);
  SQLSetStmtAttr(statement, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
  SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
  m_block.reset();
}

void DBRecordset::Close() {
  // The statement goes before the block, because until then the driver holds pointers into the
  // block.
  m_statement.Reset();
  m_block.reset();
  m_fieldCount = 0;
  m_eof = true;
  m_rowsRead = 0;
}

bool DBRecordset::MoveNext(OdbcError& error) {
  // Moving past the end, or on a closed recordset, does nothing and succeeds; callers learn of the
  // end from IsEOF.
  if (!m_statement || m_eof)
    return true;
  if (m_block == nullptr)
    return Fetch(error);
  // With 3 rows fetched, `current` goes from 0 to 1 and 2 without a driver call; at 3 the next
  // block is fetched. Rows are counted as they are given out, not as they are fetched, which
  // ResumeRowByRow relies on.
  if (++m_block->current < m_block->fetched) {
    ++m_rowsRead;
    m_connection.NoteFetchedRow();
    return true;
  }
  return FetchBlock(error);
}

bool DBRecordset::Fetch(OdbcError& error) { return TakeFetchedRow(SQLFetch(m_statement.Get()), error); }

bool DBRecordset::TakeFetchedRow(short rc, OdbcError& error) {
  if (rc == SQL_NO_DATA) {
    m_eof = true;
    return true;
  }
  if (!SQL_SUCCEEDED(rc)) {
    odbc::ReadDiagnostics(SQL_HANDLE_STMT, m_statement.Get(), error);
    // A failed fetch also ends the reading: CheckField then refuses every field and MoveNext does
    // not fetch again.
    m_eof = true;
    return false;
  }
  m_eof = false;
  ++m_rowsRead;
  m_connection.NoteFetchedRow();
  return true;
}

bool DBRecordset::FetchBlock(OdbcError& error) {
  ColumnBlock& block = *m_block;
  // Zeroed so that a driver that does not write the count leads to the row-by-row read and not to
  // rows of the block before.
  block.fetched = 0;
  block.current = 0;
  const SQLRETURN rc = SQLFetch(m_statement.Get());
  if (rc == SQL_NO_DATA) {
    m_eof = true;
    return true;
  }
  // One row that is not plain rejects the whole block, before any of its rows is given out. Errors
  // and warnings of the fetch itself go the same way, so a lasting one is reported by the plain
  // read at its own row. `block` must not be used after this call, which frees it.
  if (rc != SQL_SUCCESS || block.fetched == 0 || !block.HoldsPlainRows())
    return ResumeRowByRow(error);
  m_eof = false;
  ++m_rowsRead;
  m_connection.NoteFetchedRow();
  return true;
}

bool DBRecordset::ResumeRowByRow(OdbcError& error) {
  // The rows given stay as they were read: the read goes on from the next
  // row of the same result, never from the statement run again, which
  // would find the table as another connection may have changed it since.
  Unbind();
  // The cursor stands on the rejected block, so the row is named by its number, counted from 1.
  // After one full block m_rowsRead is 1024; if row 1500 spoils the second block, the read resumes
  // at 1025 and reaches 1500 by plain fetches.
  const auto next = static_cast<SQLLEN>(m_rowsRead + 1);
  return TakeFetchedRow(SQLFetchScroll(m_statement.Get(), SQL_FETCH_ABSOLUTE, next), error);
}

// Checks neither index nor row: GetFieldValueAs has done so. Unlike a plain read, the same field
// may be read again, as the arrays stay until the next fetch.
bool DBRecordset::ReadBlockValue(int index, DBVariant& value, OdbcError& error) const {
  const FieldBlock& block = m_block->fields[static_cast<size_t>(index)];
  const SQLULEN current = m_block->current;
  const SQLLEN length = block.indicators[current];
  if (length == SQL_NULL_DATA) {
    value = DBVariant::MakeNull();
    return true;
  }
  // Values lie side by side, `width` bytes each: with a width of 41, row 3 starts at byte 123.
  const unsigned char* at = block.values.data() + current * static_cast<SQLULEN>(block.form.width);
  switch (block.fetchAs) {
    case FetchAs::Bool: value = DBVariant::MakeBool(at[0] != 0); return true;
    case FetchAs::UChar: value = DBVariant::MakeUChar(at[0]); return true;
    case FetchAs::Short: value = DBVariant::MakeShort(ReadBound<SQLSMALLINT>(at)); return true;
    case FetchAs::Long: value = DBVariant::MakeLong(ReadBound<SQLINTEGER>(at)); return true;
    case FetchAs::Single: value = DBVariant::MakeSingle(ReadBound<SQLREAL>(at)); return true;
    case FetchAs::Double: value = DBVariant::MakeDouble(ReadBound<SQLDOUBLE>(at)); return true;
    case FetchAs::Timestamp:
      value = DBVariant::MakeTimestamp(DateTimeOf(ReadBound<SQL_TIMESTAMP_STRUCT>(at)));
      return true;
    case FetchAs::Text: {
      // The variant's own buffer is reused: most texts fit the last one's.
      std::string text = std::move(value.text);
      // The length is known to be real and to fit the slot, because FetchBlock keeps only blocks
      // that pass HoldsPlainRows.
      text.assign(reinterpret_cast<const char*>(at), static_cast<size_t>(length));
      value = DBVariant::MakeText(std::move(text), DBVariantKind::NarrowString);
      return true;
    }
    case FetchAs::Binary: break;
  }
  error.Clear();
  error.message = "No bound form of the field";
  return false;
}

bool DBRecordset::GetFieldValue(int index, DBVariant& value, OdbcError& error) {
  // Cleared first, so that a refused read does not leave the value of an earlier field behind.
  value = DBVariant{};
  if (m_block != nullptr) {
    error.Clear();
    error.message = "Only the bound fields in their types are read from a block of rows";
    return false;
  }
  if (!CheckField(index, error))
    return false;
  const auto column = static_cast<SQLUSMALLINT>(index + 1);
  SQLSMALLINT sqlType = 0;
  SQLULEN size = 0;
  SQLSMALLINT digits = 0;
  SQLSMALLINT nullable = 0;
  if (!SQL_SUCCEEDED(
          SQLDescribeCol(m_statement.Get(), column, nullptr, 0, nullptr, &sqlType, &size, &digits, &nullable))) {
    odbc::ReadDiagnostics(SQL_HANDLE_STMT, m_statement.Get(), error);
    return false;
  }
  return ReadField(m_statement.Get(), column, FetchKindFor(sqlType), IsWideType(sqlType), value, error);
}

bool DBRecordset::GetFieldValueAs(int index, int cType, DBVariant& value, OdbcError& error) {
  // `value` is not cleared on this path, so that ReadBlockValue can reuse its text buffer.
  if (m_block != nullptr && CheckField(index, error)) {
    if (static_cast<size_t>(index) < m_block->fields.size() &&
        cType == m_block->fields[static_cast<size_t>(index)].askedCType)
      return ReadBlockValue(index, value, error);
    error.Clear();
    error.message = "Only the bound fields in their types are read from a block of rows";
  }
  value = DBVariant{};
  // In a block the first test already returns, so the error set above, by CheckField or by the
  // mismatch, is kept.
  if (m_block != nullptr || !CheckField(index, error))
    return false;
  return odbc::ReadFieldAs(m_statement.Get(), index, cType, value, error);
}

// Does not check that a row is current or that the field exists; the caller must. Texts come as
// NarrowString whatever the column's type, the same kind ReadBlockValue gives.
bool odbc::ReadFieldAs(void* statement, int index, int cType, DBVariant& value, OdbcError& error) {
  FetchAs fetchAs = FetchAs::Text;
  if (!FetchKindForCType(static_cast<SQLSMALLINT>(cType), fetchAs)) {
    error.Clear();
    error.message = "Unsupported C type " + std::to_string(cType);
    return false;
  }
  return ReadField(statement, static_cast<SQLUSMALLINT>(index + 1), fetchAs, false, value, error);
}

bool DBRecordset::CheckField(int index, OdbcError& error) const {
  if (m_statement && !m_eof && index >= 0 && index < m_fieldCount)
    return true;
  error.Clear();
  error.message = "No current record or no such field";
  return false;
}

} // namespace zelkor
