// A statement prepared once on its own handle and run again and again with
// new parameter values bound to its "?" markers: values never become part
// of the SQL text. Beside a recordset open on the same connection.
#pragma once

#include <string>
#include <vector>

#include "db/DBVariant.h"
#include "db/OdbcConnection.h"
#include "db/OdbcHandle.h"

namespace zelkor {

// The type a parameter is bound as.
enum class DBParameterKind { Integer, Float, Text, Boolean, Timestamp };

// One value for a marker: NULL by its variant kind; a text bound as it is.
struct DBParameter {
  DBParameterKind kind = DBParameterKind::Text;
  DBVariant value;
};

class DBPreparedStatement {
public:
  explicit DBPreparedStatement(OdbcConnection& connection);
  ~DBPreparedStatement();
  DBPreparedStatement(const DBPreparedStatement&) = delete;
  DBPreparedStatement& operator=(const DBPreparedStatement&) = delete;

  // Prepares the statement on a handle of its own. False with the driver's
  // diagnostics; nothing is prepared then.
  [[nodiscard]] bool Prepare(const std::string& sql, OdbcError& error);
  void Close();
  bool IsPrepared() const { return static_cast<bool>(m_statement); }
  int GetParameterCount() const { return m_parameterCount; }
  // Runs the statement with `parameters` bound in marker order and reads
  // field 0 of its first row in the ODBC C type `cType` (`hasRow` false
  // for an empty result). An execution is offered to the connection's
  // fault plan as "EXECUTE <statement>".
  [[nodiscard]] bool ExecuteFirstValue(const std::vector<DBParameter>& parameters, int cType, DBVariant& value,
                                       bool& hasRow, OdbcError& error);
  const std::string& GetSQL() const { return m_sql; }

private:
  OdbcConnection& m_connection;
  OdbcHandle m_statement;
  std::string m_sql;
  int m_parameterCount = 0;
};

} // namespace zelkor
