#include "db/DBRowBatch.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/files/AppLog.h"
#include "db/CDBColumnArray.h"
#include "db/CDBObject.h"
#include "db/CDBObjectDatabase.h"
#include "db/ColumnMember.h"
#include "db/ColumnValues.h"
#include "db/OdbcDiagnostics.h"
#include "db/OdbcHandle.h"
#include "db/RowStatements.h"
#include "db/SqlDialect.h"

namespace zelkor {

namespace {

// Markers one statement may carry: the least limit of the databases the
// system runs on (SQLite builds before 3.32 took 999).
constexpr size_t kMarkersMax = 999;

bool IsTextType(int type) { return type == ToCode(DBColumnType::Text) || type == ToCode(DBColumnType::Memo); }

// A number as the literal writes it: an optional minus, digits, an
// optional fraction and an optional exponent. The database reads its text
// as it reads the literal.
bool IsPlainNumber(std::string_view text) {
  size_t at = text.starts_with('-') ? 1 : 0;
  const auto digits = [&] {
    const size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
      ++at;
    return at > start;
  };
  if (!digits())
    return false;
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (!digits())
      return false;
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
      ++at;
    if (!digits())
      return false;
  }
  return at == text.size();
}

// Appends the text within the quotes of a quoted literal, doubled quotes
// made single; false, with `text` partly appended, when the literal is no
// quoted literal of that form.
bool AppendUnquoted(std::string_view literal, std::string& text) {
  if (literal.size() < 2 || literal.front() != '\'' || literal.back() != '\'')
    return false;
  for (size_t at = 1; at + 1 < literal.size(); ++at) {
    text += literal[at];
    if (literal[at] != '\'')
      continue;
    if (at + 2 >= literal.size() || literal[at + 1] != '\'')
      return false;
    ++at;
  }
  return true;
}

} // namespace

// The rows of the next statement and their values, row after row and
// column after column: a value's text ends in `data` where `ends` says, a
// NULL is marked apart. Kept from one statement to the next so that its
// buffers are made once.
struct DBRowBatch::Chunk {
  std::vector<CDBObject*> rows;
  std::string data;
  std::vector<size_t> ends;
  std::vector<char> nulls;
  // Per column the longest text of the chunk's rows.
  std::vector<size_t> widths;
  // As literals: the statement so far, "INSERT ... VALUES (...), (...)",
  // and the length of its head before the first row.
  std::string sql;
  size_t sqlHead = 0;

  void Clear(size_t columns) {
    rows.clear();
    sql.resize(sqlHead);
    data.clear();
    ends.clear();
    nulls.clear();
    widths.assign(columns, 1);
  }
  std::string_view Text(size_t value) const {
    const size_t begin = value == 0 ? 0 : ends[value - 1];
    return std::string_view(data).substr(begin, ends[value] - begin);
  }
};

// One prepared statement of `rows` rows and the buffers its markers are
// bound to: a slot per marker of its column's width, row after row.
struct DBRowBatch::Statement {
  OdbcHandle handle;
  size_t rows = 0;
  std::vector<size_t> widths;  // as bound, per column
  std::vector<size_t> offsets; // of each column's slot within a row
  size_t rowBytes = 0;
  std::vector<char> buffer;
  std::vector<SQLLEN> indicators;
};

DBRowBatch::DBRowBatch(CDBObjectDatabase& database) : m_database(database) {}

DBRowBatch::~DBRowBatch() = default;

bool DBRowBatch::Take(CDBObject& row) {
  const std::string table = row.TableNameSQL();
  if (!m_rows.empty() && (typeid(row) != *m_rowType || table != m_table) && !Flush())
    return false;
  if (m_rows.empty() && (m_columns == nullptr || typeid(row) != *m_rowType || table != m_table)) {
    m_rowType = &typeid(row);
    m_table = table;
    m_statements.clear();
    m_columns = std::make_unique<CDBColumnArray>(&m_database);
    m_columns->SetInsertMode(true);
    row.DeclareColumns(*m_columns);
  }
  m_rows.push_back(&row);
  return true;
}

bool DBRowBatch::ReadBoundRow(CDBObject& row, Chunk& chunk) {
  const size_t columns = m_columns->GetSize();
  const size_t dataMark = chunk.data.size();
  const size_t valueMark = chunk.ends.size();
  size_t index = 0;
  row.BindColumns(*m_columns, index);
  bool bindable = true;
  for (size_t c = 0; c < columns && bindable; ++c) {
    const CDBColumn& column = m_columns->GetAt(c);
    const std::string text = column.GetValueText(&m_database, false);
    const int type = column.GetTypeCode();
    bool null = false;
    if (IsTextType(type)) {
      // As the quoting of the literal: an empty text is NULL, a NUL
      // character cannot be written.
      bindable = text.find('\0') == std::string::npos;
      null = text.empty();
      chunk.data += text;
    } else if (HoldsInfiniteNumber(column.Member(), type)) {
      // Refused by the literal statement, with its report.
      bindable = false;
    } else if (text == "NULL") {
      null = true;
    } else if (IsPlainNumber(text)) {
      chunk.data += text;
    } else {
      bindable = AppendUnquoted(text, chunk.data);
    }
    chunk.ends.push_back(chunk.data.size());
    chunk.nulls.push_back(null ? 1 : 0);
  }
  if (!bindable) {
    chunk.data.resize(dataMark);
    chunk.ends.resize(valueMark);
    chunk.nulls.resize(valueMark);
    return false;
  }
  for (size_t c = 0; c < columns; ++c)
    if (chunk.nulls[valueMark + c] == 0)
      chunk.widths[c] = std::max(chunk.widths[c], chunk.Text(valueMark + c).size());
  chunk.rows.push_back(&row);
  return true;
}

namespace {

// The statement prepared on the connection; an empty handle, with the
// driver's report in `error`, when the driver refuses it.
OdbcHandle PrepareStatement(OdbcConnection& connection, std::string sql, OdbcError& error) {
  OdbcHandle handle = OdbcHandle::NewStatement(connection, error);
  if (handle && !SQL_SUCCEEDED(SQLPrepare(handle.Get(), reinterpret_cast<SQLCHAR*>(sql.data()),
                                          static_cast<SQLINTEGER>(sql.size())))) {
    odbc::ReadDiagnostics(SQL_HANDLE_STMT, handle.Get(), error);
    handle.Reset();
  }
  return handle;
}

// Binds every marker of the statement to its slot, with slots of `widths`.
bool BindSlots(void* statement, size_t rows, const std::vector<size_t>& widths, std::vector<size_t>& offsets,
               size_t& rowBytes, std::vector<char>& buffer, std::vector<SQLLEN>& indicators) {
  const size_t columns = widths.size();
  offsets.resize(columns);
  rowBytes = 0;
  for (size_t c = 0; c < columns; ++c) {
    offsets[c] = rowBytes;
    rowBytes += widths[c] + 1;
  }
  buffer.assign(rows * rowBytes, 0);
  indicators.assign(rows * columns, 0);
  for (size_t r = 0; r < rows; ++r) {
    for (size_t c = 0; c < columns; ++c) {
      char* slot = buffer.data() + r * rowBytes + offsets[c];
      if (!SQL_SUCCEEDED(SQLBindParameter(statement, static_cast<SQLUSMALLINT>(r * columns + c + 1), SQL_PARAM_INPUT,
                                          SQL_C_CHAR, SQL_VARCHAR, widths[c], 0, slot,
                                          static_cast<SQLLEN>(widths[c] + 1), &indicators[r * columns + c])))
        return false;
    }
  }
  return true;
}

} // namespace

bool DBRowBatch::AppendLiteralRow(CDBObject& row, Chunk& chunk) {
  const size_t columns = m_columns->GetSize();
  const size_t mark = chunk.sql.size();
  chunk.sql += chunk.rows.empty() ? "(" : ", (";
  size_t index = 0;
  row.BindColumns(*m_columns, index);
  std::string literal;
  for (size_t c = 0; c < columns; ++c) {
    const CDBColumn& column = m_columns->GetAt(c);
    const int type = column.GetTypeCode();
    // The literal of the row's own statement (CDBColumn::GetSQLValue); a
    // row it refuses goes by that statement, which reports it.
    const std::string text = column.GetValueText(&m_database, false);
    if ((IsTextType(type) && text.find('\0') != std::string::npos) || HoldsInfiniteNumber(column.Member(), type) ||
        !QuoteSQLValue(text, type, literal)) {
      chunk.sql.resize(mark);
      return false;
    }
    if (c > 0)
      chunk.sql += ", ";
    chunk.sql += literal;
  }
  chunk.sql += ')';
  // A row too long for a statement with others goes by its own.
  if (chunk.sql.size() - mark > kLiteralStatementBytes) {
    chunk.sql.resize(mark);
    return false;
  }
  chunk.rows.push_back(&row);
  return true;
}

DBRowBatch::Statement* DBRowBatch::StatementFor(size_t count) {
  auto& made = m_statements[count];
  if (made != nullptr)
    return made->handle ? made.get() : nullptr;
  made = std::make_unique<Statement>();
  made->rows = count;
  std::string markers = "(";
  for (size_t c = 0; c < m_columns->GetSize(); ++c)
    markers += c == 0 ? "?" : ", ?";
  markers += ")";
  std::string sql = "INSERT INTO " + m_table + " (" + m_columns->GetNameList() + ") VALUES ";
  for (size_t r = 0; r < count; ++r)
    sql += (r == 0 ? "" : ", ") + markers;
  OdbcError error;
  made->handle = PrepareStatement(m_database.Connection(), std::move(sql), error);
  if (!made->handle) {
    // The rows go by their literal statements instead.
    LogError("The insert of many rows into '" + m_table + "' cannot be prepared: " + DriverText(error));
    return nullptr;
  }
  return made.get();
}

bool DBRowBatch::BindMarkers(Chunk& chunk, Statement& statement) {
  const size_t count = chunk.rows.size();
  const size_t columns = m_columns->GetSize();
  // The slots only grow, so that a statement is bound again only when a
  // text is longer than any before it.
  if (statement.widths.size() != columns ||
      !std::equal(chunk.widths.begin(), chunk.widths.end(), statement.widths.begin(),
                  [](size_t width, size_t slot) { return width <= slot; })) {
    statement.widths.resize(columns, 1);
    for (size_t c = 0; c < columns; ++c)
      statement.widths[c] = std::max(statement.widths[c], chunk.widths[c]);
    if (!BindSlots(statement.handle.Get(), count, statement.widths, statement.offsets, statement.rowBytes,
                   statement.buffer, statement.indicators)) {
      statement.widths.clear();
      return false;
    }
  }
  for (size_t value = 0; value < count * columns; ++value) {
    SQLLEN& indicator = statement.indicators[value];
    if (chunk.nulls[value] != 0) {
      indicator = SQL_NULL_DATA;
      continue;
    }
    const std::string_view text = chunk.Text(value);
    std::memcpy(statement.buffer.data() + (value / columns) * statement.rowBytes + statement.offsets[value % columns],
                text.data(), text.size());
    indicator = static_cast<SQLLEN>(text.size());
  }
  return true;
}

bool DBRowBatch::Execute(Statement& statement, OdbcError& error) {
  // As a data statement: in a transaction of its own when the database
  // sends commits and none is open.
  OdbcConnection& connection = m_database.Connection();
  const bool sendCommit = m_database.IsSendCommit() && !connection.InTransaction();
  if (sendCommit && !connection.BeginTrans(error))
    return false;
  SQLHSTMT handle = statement.handle.Get();
  SQLFreeStmt(handle, SQL_CLOSE);
  const SQLRETURN rc = SQLExecute(handle);
  bool inserted = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
  if (!inserted)
    odbc::ReadDiagnostics(SQL_HANDLE_STMT, handle, error);
  OdbcError endError;
  if (sendCommit && !inserted)
    (void)connection.RollbackTrans(endError); // the statement's own error is the one reported
  else if (sendCommit && !connection.CommitTrans(endError)) {
    error = endError;
    inserted = false;
  }
  return inserted;
}

bool DBRowBatch::InsertChunk(Chunk& chunk) {
  const size_t count = chunk.rows.size();
  OdbcError error;
  bool bound = true;
  bool inserted = false;
  if (m_asLiterals) {
    inserted = m_database.ExecuteDataStatement(chunk.sql, error);
  } else {
    Statement* statement = count == 0 ? nullptr : StatementFor(count);
    bound = statement != nullptr && BindMarkers(chunk, *statement);
    inserted = bound && Execute(*statement, error);
  }
  const std::vector<CDBObject*> rows = std::move(chunk.rows);
  chunk.Clear(m_columns->GetSize());
  if (inserted)
    return true;
  if (bound)
    LogError("An insert of " + std::to_string(count) + " rows into '" + m_table +
             "' failed; its rows go one by one: " + DriverText(error));
  for (CDBObject* row : rows)
    if (!InsertRowAlone(*row))
      return false;
  return true;
}

bool DBRowBatch::Flush() {
  if (m_rows.empty())
    return true;
  const std::vector<CDBObject*> rows = std::move(m_rows);
  m_rows.clear();
  const size_t columns = m_columns->GetSize();
  m_asLiterals = m_database.GetDriverKind() == DriverKind::SQLite;
  const size_t perStatement =
      m_asLiterals ? kRowsPerLiteralStatement
                   : std::max<size_t>(1, std::min(kRowsPerStatement, kMarkersMax / std::max<size_t>(1, columns)));
  Chunk chunk;
  chunk.sql = "INSERT INTO " + m_table + " (" + m_columns->GetNameList() + ") VALUES ";
  chunk.sqlHead = chunk.sql.size();
  chunk.Clear(columns);
  // A plan of tests sees the statement of every row, as before batches.
  const bool together = columns > 0 && m_database.Connection().Fault() == nullptr;
  for (CDBObject* row : rows) {
    if (together && (m_asLiterals ? AppendLiteralRow(*row, chunk) : ReadBoundRow(*row, chunk))) {
      if ((chunk.rows.size() == perStatement || chunk.sql.size() > kLiteralStatementBytes) && !InsertChunk(chunk))
        return false;
      continue;
    }
    // The bound rows before it, then the row by its literal statement.
    if (!chunk.rows.empty() && !InsertChunk(chunk))
      return false;
    if (!InsertRowAlone(*row))
      return false;
  }
  return chunk.rows.empty() || InsertChunk(chunk);
}

DBRowBatchScope::DBRowBatchScope(CDBObjectDatabase* database) : m_database(database) {
  if (m_database == nullptr || m_database->GetRowBatch() != nullptr)
    return;
  m_batch = std::make_unique<DBRowBatch>(*m_database);
  m_database->SetRowBatch(m_batch.get());
}

DBRowBatchScope::~DBRowBatchScope() {
  if (m_batch != nullptr)
    m_database->SetRowBatch(nullptr);
}

bool DBRowBatchScope::Flush() { return m_batch == nullptr || m_batch->Flush(); }

} // namespace zelkor
