// The analysed data of the tests: a fresh database of one driver filled by
// data/analysed-data.sql (clients, loans, a view over both, tables with a
// broken key, a composite key, no rows, odd columns, coordinates and three
// thousand rows), and helpers that describe parts of it in a metabase by
// SQL, as another program of the system would have stored them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "support/TestDatabases.h"

namespace zelkor {
class CDBDatabase;
class CDBDataMiningDatabase;
} // namespace zelkor

namespace zelkor::test {

// The tables and views the script makes, in name order (catalog names).
inline constexpr const char* kAnalysedTables[] = {"clientloans", "clients", "dupkey", "emptytab", "loans",
                                                  "manyrows",    "oddcols", "places", "twokey"};
inline constexpr int32_t kLoanRows = 7;
inline constexpr int32_t kClientRows = 4;
// Loans whose client is known: the rows of the view clientloans, and of a
// join of clients and loans on clientid.
inline constexpr int32_t kClientLoanRows = 5;
inline constexpr int32_t kManyRows = 3000;

class AnalysedData {
public:
  // Makes the database and runs the script (unless `withScript` is false:
  // an empty database for data of the test's own); IsAvailable says
  // whether both worked, Problem why not.
  explicit AnalysedData(TestDriver driver, bool withScript = true);
  ~AnalysedData();

  bool IsAvailable() const { return m_problem.empty(); }
  const std::string& Problem() const { return m_problem; }
  const std::string& ConnectString() const { return m_fresh->ConnectString(); }
  TestDriver Driver() const { return m_fresh->Driver(); }

  // One more statement on the analysed data (a table dropped, a row
  // added); false, with the driver's text logged, when it fails.
  [[nodiscard]] bool Execute(const std::string& sql);
  // Connects a data-mining database object to these data.
  [[nodiscard]] bool Connect(CDBDataMiningDatabase& database) const;

private:
  [[nodiscard]] bool RunScript();

  std::unique_ptr<FreshDatabase> m_fresh;
  std::unique_ptr<CDBDatabase> m_db;
  std::string m_problem;
};

// Rows of the metabase written by SQL; each returns the new row's ID, or -1
// (with a test failure) when the statement failed.
// A matrix; sub-type 1 static, 2 a view (then with its parent).
int32_t AddMatrixRow(CDBDatabase& metabase, const std::string& name, int32_t subType = 1, int32_t parentID = -1,
                     const std::string& where = "");
// A database-field column of the matrix; -1 as key position: not in the key.
int32_t AddColumnRow(CDBDatabase& metabase, int32_t matrixID, const std::string& name, int32_t valueSubType = 1,
                     int32_t keyPosition = -1, int32_t parentColumnID = -1);
// A relationship of two matrices with one link of two columns (or
// expressions where given).
int32_t AddRelationshipRows(CDBDatabase& metabase, int32_t parentMatrixID, int32_t sonMatrixID, int32_t parentColumnID,
                            int32_t sonColumnID, const std::string& parentExpression = "",
                            const std::string& sonExpression = "");
int32_t AddJoinRow(CDBDatabase& metabase, int32_t viewID, int32_t relationshipID);
// The ID of the matrix row of that name (case counts), or -1.
int32_t FindMatrixRow(CDBDatabase& metabase, const std::string& name);

// The metabase view "loansofclients" (sub-type 2) over the matrix clients,
// joined to loans through a relationship clients -- loans on clientid. The
// static matrices and their clientid columns are added unless a matrix of
// the name is there already (then its clientid column is looked up or
// added).
struct ClientLoansView {
  int32_t clients = -1;
  int32_t loans = -1;
  int32_t clientsClientID = -1;
  int32_t loansClientID = -1;
  int32_t relationship = -1;
  int32_t view = -1;
  int32_t join = -1;
};
inline constexpr const char* kClientLoansViewName = "loansofclients";
ClientLoansView AddClientLoansView(CDBDatabase& metabase);

} // namespace zelkor::test
