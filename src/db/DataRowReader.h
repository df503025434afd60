// The rows of one statement over a data source, read once in order, field
// i of every row in the ODBC C type cTypes[i]: what reading a matrix's
// columns into category cards needs.
//
// Over a database file of the SQLite driver the rows come straight from
// SQLite's library: that driver turns every value into a text and back,
// which costs four times the reading itself. Only values whose reading the
// driver would give unchanged come that way: NULL, an integer read as an
// integer (32 bits) or a float (53 bits), an integer or a text read as a
// text. Numbers are read from the driver's text of them (FetchedNumbers.h),
// so a text, or an integer beyond 32 bits, where a number is asked comes
// that way too, and is refused. At the first other value (a float, a blob,
// a float where an integer is asked) the read goes on through the driver
// from that row, as it does where the direct read cannot start (another
// driver, a data source, an open transaction, a statement the library
// refuses, a locked file): the values are those of the driver's read either
// way.
//
// Going on through the driver runs the statement again, on the table as it
// is then. The direct read keeps its state of the table until the driver's
// read has passed the rows already given, and every value it gave is
// checked against the driver's: the rows come from one state of the table,
// or the read is refused when another connection changed them in between.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/DBVariant.h"
#include "db/OdbcConnection.h"

namespace zelkor {

class CDBDatabase;
class DBRecordset;

class DataRowReader {
public:
  explicit DataRowReader(CDBDatabase& database);
  ~DataRowReader();
  DataRowReader(const DataRowReader&) = delete;
  DataRowReader& operator=(const DataRowReader&) = delete;

  // Runs the statement and moves to its first row; false with the
  // driver's diagnostics.
  [[nodiscard]] bool Open(const std::string& sql, std::vector<int> cTypes, OdbcError& error);
  bool IsEOF() const;
  // False with the driver's diagnostics, or the library's where the direct
  // read failed midway (its state of the table is then gone).
  [[nodiscard]] bool MoveNext(OdbcError& error);
  // Field `index` of the current row, in its C type. False with the
  // driver's diagnostics, or when the rows read so far are no longer the
  // table's as the driver reads it on, or refused (IsRefusedValue) for a
  // value that is no number of its C type.
  [[nodiscard]] bool ReadField(int index, DBVariant& value, OdbcError& error);
  void Close();
  // Whether the current rows come straight from SQLite's library.
  bool IsDirect() const { return m_direct != nullptr; }
  // Whether the read was refused because the rows read so far are no
  // longer the table's: another read now would find another state of it.
  bool FoundTheDataChanged() const { return m_dataChanged; }

private:
  class DirectRead;

  // The read goes on through the driver from the current row, which the
  // direct read holds.
  [[nodiscard]] bool GoOnThroughDriver(OdbcError& error);
  [[nodiscard]] bool OpenThroughDriver(OdbcError& error);
  // Moves the driver's fresh read onto the current row, each row on the way
  // checked against the rows of `given`, rewound within its own state.
  [[nodiscard]] bool CatchUpWith(DirectRead& given, OdbcError& error);
  // The driver's current row holds each value `given` can tell of row
  // `row`; those of the current row are kept for the reads to come.
  [[nodiscard]] bool DriverRowMatches(const DirectRead& given, int64_t row, OdbcError& error);
  // False with the refusal of row `row`, which no longer holds its values.
  [[nodiscard]] bool RefuseChangedRow(int64_t row, OdbcError& error);

  CDBDatabase& m_database;
  std::string m_sql;
  std::vector<int> m_cTypes;
  std::unique_ptr<DirectRead> m_direct;
  std::unique_ptr<DBRecordset> m_recordset;
  // Rows made current since the statement was opened.
  int64_t m_rowsRead = 0;
  // The current row's values that both reads gave at the hand-over, read
  // from the driver once: it may give a field only once per row.
  std::vector<std::optional<DBVariant>> m_checkedFields;
  bool m_dataChanged = false;
};

} // namespace zelkor
