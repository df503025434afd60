// Statements the database refuses: a trigger that aborts an UPDATE or a
// DELETE of one row, on SQLite and on PostgreSQL alike. Tests use it to
// make the Nth statement of a multi-row operation fail for real.
#pragma once

#include <string>

namespace zelkor {

class CDBDatabase;

namespace test {

enum class RefusedStatement { Update, Delete };

class RefusedRow {
public:
  // From now on the database refuses the statement for the row whose key
  // column holds `id` (every row with id -1).
  RefusedRow(CDBDatabase& database, RefusedStatement statement, const std::string& table,
             const std::string& keyColumn, int id);
  // The database accepts the statement again.
  ~RefusedRow();
  RefusedRow(const RefusedRow&) = delete;
  RefusedRow& operator=(const RefusedRow&) = delete;

  bool IsInPlace() const { return m_inPlace; }

private:
  CDBDatabase& m_database;
  std::string m_table;
  bool m_inPlace = false;
};

} // namespace test
} // namespace zelkor
