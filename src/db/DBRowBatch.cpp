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

namespace zelkor {

namespace {

// Markers one statement may carry: the least limit of the databases the
// system runs on (SQLite builds before 3.32 took 999).
constexpr size_t kMarkersMax = 999;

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

// The text within the quotes of a quoted literal, doubled quotes made
// single; false when the text is no quoted literal of that form.
bool Unquote(std::string_view literal, std::string& text) {
  if (literal.size() < 2 || literal.front() != '\'' || literal.back() != '\'')
    return false;
  text.clear();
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

// The kept rows' values: per row and column the text a marker takes (a
// NULL marked apart), and the rows that need their literal statement.
struct DBRowBatch::Values {
  size_t columns = 0;
  std::vector<std::string> texts;
  std::vector<char> nulls;
  std::vector<char> alone;
  // Per column the longest text of the bound rows.
  std::vector<size_t> widths;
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

void DBRowBatch::ReadValues(const std::vector<CDBObject*>& rows, Values& values) {
  const size_t columns = m_columns->GetSize();
  values.columns = columns;
  values.texts.resize(rows.size() * columns);
  values.nulls.assign(rows.size() * columns, 0);
  values.alone.assign(rows.size(), 0);
  values.widths.assign(columns, 1);
  // A plan of tests sees the statement of every row, as before batches.
  const bool planned = m_database.Connection().Fault() != nullptr;
  std::string literal;
  for (size_t r = 0; r < rows.size(); ++r) {
    size_t index = 0;
    rows[r]->BindColumns(*m_columns, index);
    bool bindable = !planned && columns > 0;
    for (size_t c = 0; c < columns && bindable; ++c) {
      const CDBColumn& column = m_columns->GetAt(c);
      std::string& text = values.texts[r * columns + c];
      text = column.GetValueText(&m_database, false);
      const int type = column.GetTypeCode();
      if (type == ToCode(DBColumnType::Text) || type == ToCode(DBColumnType::Memo)) {
        // As the quoting of the literal: an empty text is NULL, a NUL
        // character cannot be written.
        bindable = text.find('\0') == std::string::npos;
        values.nulls[r * columns + c] = text.empty() ? 1 : 0;
      } else if (HoldsInfiniteNumber(column.Member(), type)) {
        // Refused by the literal statement, with its report.
        bindable = false;
      } else if (text == "NULL") {
        values.nulls[r * columns + c] = 1;
      } else if (!IsPlainNumber(text)) {
        literal = std::move(text);
        bindable = Unquote(literal, text);
      }
      if (bindable && values.nulls[r * columns + c] == 0)
        values.widths[c] = std::max(values.widths[c], text.size());
    }
    values.alone[r] = bindable ? 0 : 1;
  }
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
  OdbcHandle handle = OdbcHandle::NewStatement(m_database.Connection(), error);
  if (handle && !SQL_SUCCEEDED(SQLPrepare(handle.Get(), reinterpret_cast<SQLCHAR*>(sql.data()),
                                          static_cast<SQLINTEGER>(sql.size())))) {
    odbc::ReadDiagnostics(SQL_HANDLE_STMT, handle.Get(), error);
    handle.Reset();
  }
  if (!handle) {
    // The rows go by their literal statements instead.
    LogError("The insert of many rows into '" + m_table + "' cannot be prepared: " + DriverText(error));
    return nullptr;
  }
  made->handle = std::move(handle);
  return made.get();
}

namespace {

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

bool DBRowBatch::InsertBound(const std::vector<CDBObject*>& rows, const Values& values, size_t first, size_t count) {
  Statement* statement = StatementFor(count);
  const size_t columns = values.columns;
  bool bound = statement != nullptr;
  if (bound && statement->widths != values.widths) {
    statement->widths = values.widths;
    bound = BindSlots(statement->handle.Get(), count, statement->widths, statement->offsets, statement->rowBytes,
                      statement->buffer, statement->indicators);
    if (!bound)
      statement->widths.clear();
  }
  OdbcError error;
  bool inserted = false;
  if (bound) {
    for (size_t r = 0; r < count; ++r) {
      for (size_t c = 0; c < columns; ++c) {
        const size_t at = (first + r) * columns + c;
        SQLLEN& indicator = statement->indicators[r * columns + c];
        if (values.nulls[at] != 0) {
          indicator = SQL_NULL_DATA;
          continue;
        }
        const std::string& text = values.texts[at];
        std::memcpy(statement->buffer.data() + r * statement->rowBytes + statement->offsets[c], text.data(),
                    text.size());
        indicator = static_cast<SQLLEN>(text.size());
      }
    }
    // As a data statement: in a transaction of its own when the database
    // sends commits and none is open.
    OdbcConnection& connection = m_database.Connection();
    const bool sendCommit = m_database.IsSendCommit() && !connection.InTransaction();
    if (!sendCommit || connection.BeginTrans(error)) {
      SQLHSTMT handle = statement->handle.Get();
      SQLFreeStmt(handle, SQL_CLOSE);
      const SQLRETURN rc = SQLExecute(handle);
      inserted = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
      if (!inserted)
        odbc::ReadDiagnostics(SQL_HANDLE_STMT, handle, error);
      OdbcError endError;
      if (sendCommit && !inserted)
        (void)connection.RollbackTrans(endError); // the statement's own error is the one reported
      else if (sendCommit && !connection.CommitTrans(endError)) {
        error = endError;
        inserted = false;
      }
    }
  }
  if (inserted)
    return true;
  if (bound)
    LogError("An insert of " + std::to_string(count) + " rows into '" + m_table +
             "' failed; its rows go one by one: " + DriverText(error));
  for (size_t r = first; r < first + count; ++r)
    if (!InsertRowAlone(*rows[r]))
      return false;
  return true;
}

bool DBRowBatch::Flush() {
  if (m_rows.empty())
    return true;
  const std::vector<CDBObject*> rows = std::move(m_rows);
  m_rows.clear();
  Values values;
  ReadValues(rows, values);
  const size_t perStatement =
      std::max<size_t>(1, std::min(kRowsPerStatement, kMarkersMax / std::max<size_t>(1, values.columns)));
  size_t first = 0;
  for (size_t r = 0; r <= rows.size(); ++r) {
    const bool atEnd = r == rows.size();
    if (!atEnd && values.alone[r] == 0 && r - first < perStatement)
      continue;
    // The bound rows before r, then r itself when it goes alone.
    if (r > first && !InsertBound(rows, values, first, r - first))
      return false;
    first = r;
    if (!atEnd && values.alone[r] != 0) {
      if (!InsertRowAlone(*rows[r]))
        return false;
      first = r + 1;
    }
  }
  return true;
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
