/*
 * Sets up a fresh database for tests, fills it from an SQL script on request, and inserts metabase
 * rows by plain SQL. The AnalysedData constructor creates the database, connects and runs the
 * script, and it records a failure as a text in m_problem instead of throwing. The free functions
 * work on whatever metabase they are given and return the new row's ID, or -1 on failure.
 * AddClientLoansView chains them, since each later row needs the IDs of the earlier ones.
 */
#include "support/AnalysedData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "db/CDBDataMiningDatabase.h"
#include "db/CDBDatabase.h"

namespace zelkor::test {

namespace {

// Stands in for the pause between retries, so a failing statement does not slow the tests down.
void NoPause(std::chrono::milliseconds) {}

std::string ScriptPath() { return std::string(ZELKOR_SUPPORT_DATA) + "/analysed-data.sql"; }

// The statements of a script: lines up to one ending in ';' (without it);
// comment lines and blank lines are left out.
std::vector<std::string> SplitStatements(std::istream& in) {
  std::vector<std::string> statements;
  std::string current;
  std::string line;
  while (std::getline(in, line)) {
    // With Windows line ends getline leaves a '\r', which would hide the ';' at the end of a
    // statement.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    // A comment is recognised only at the start of a line. One behind SQL text would stay in the
    // statement and, as lines are joined into one, comment out what follows.
    if (first == std::string::npos || line.compare(first, 2, "--") == 0)
      continue;
    // The space keeps words of neighbouring lines apart: "CREATE TABLE a" and "  (id INT);" become
    // "CREATE TABLE a (id INT)".
    if (!current.empty())
      current += ' ';
    current += line.substr(first);
    if (current.back() == ';') {
      current.pop_back();
      statements.push_back(std::move(current));
      // A moved-from string has no specified content, so it is emptied before the next statement.
      current.clear();
    }
  }
  // A last statement without ';' is kept as well.
  if (!current.empty())
    statements.push_back(std::move(current));
  return statements;
}

// Turns text into an SQL literal by doubling each quote: it's becomes 'it''s'. Empty text becomes
// NULL, so a lookup that compares a name with it matches no row.
std::string Quoted(const std::string& text) {
  if (text.empty())
    return "NULL";
  std::string literal = "'";
  for (char c : text) {
    literal += c;
    if (c == '\'')
      literal += '\'';
  }
  return literal + "'";
}

std::string Number(int32_t n) { return std::to_string(n); }

// Gives one more than the highest key: 1 for an empty table, 8 after a highest key of 7, with gaps
// left unused. The number is not reserved, so the insert must follow before another writer adds a
// row.
int32_t NextID(CDBDatabase& metabase, const std::string& table, const std::string& key) {
  int32_t id = -1;
  EXPECT_TRUE(metabase.SelectValue(&id, 4, "COALESCE(MAX(" + key + "), 0) + 1", table, "", "")) << table;
  return id;
}

// The key goes in front of the given columns. The values must be finished SQL text, from Quoted or
// Number, in the same order and number as the columns.
int32_t Insert(CDBDatabase& metabase, const std::string& table, const std::string& key, const std::string& columns,
               const std::string& values) {
  const int32_t id = NextID(metabase, table, key);
  const std::string sql =
      "INSERT INTO " + table + " (" + key + ", " + columns + ") VALUES (" + Number(id) + ", " + values + ")";
  const bool done = metabase.ExecuteWithRetries(sql);
  EXPECT_TRUE(done) << sql;
  return done ? id : -1;
}

int32_t FindColumnRow(CDBDatabase& metabase, int32_t matrixID, const std::string& name) {
  int32_t id = -1;
  if (!metabase.SelectValue(&id, 4, "AttributeID", "tmAttribute",
                            "MatrixID = " + Number(matrixID) + " AND Name = " + Quoted(name), ""))
    return -1;
  return id;
}

} // namespace

// When no database is available m_db stays null, which Execute and the destructor check for.
AnalysedData::AnalysedData(TestDriver driver, bool withScript) : m_fresh(MakeFreshDatabase(driver)) {
  if (!m_fresh->IsAvailable()) {
    m_problem = m_fresh->Problem();
    return;
  }
  m_db = std::make_unique<CDBDatabase>();
  m_db->SetSleeper(&NoPause);
  m_db->SetConnectString(m_fresh->ConnectString());
  if (!m_db->DBInit()) {
    m_problem = "cannot connect to the analysed data";
    return;
  }
  // The result can be dropped because RunScript leaves its reason in m_problem.
  if (withScript)
    (void)RunScript();
}

AnalysedData::~AnalysedData() {
  // Closed before a PostgreSQL database is dropped.
  if (m_db != nullptr)
    m_db->DBDone();
}

// Stops at the first statement that fails; what ran before it stays in the database.
bool AnalysedData::RunScript() {
  std::ifstream in(ScriptPath());
  if (!in) {
    m_problem = "cannot read " + ScriptPath();
    return false;
  }
  for (const std::string& statement : SplitStatements(in))
    if (!m_db->ExecuteWithRetries(statement)) {
      m_problem = "the analysed-data script failed at: " + statement;
      return false;
    }
  return true;
}

bool AnalysedData::Execute(const std::string& sql) { return m_db != nullptr && m_db->ExecuteWithRetries(sql); }

// Opens a second connection, for the caller's own object, to the same fresh database.
bool AnalysedData::Connect(CDBDataMiningDatabase& database) const {
  database.SetSleeper(&NoPause);
  database.SetConnectString(ConnectString());
  return database.DBInit();
}

// The name also serves as the short name, and an empty restriction is stored as NULL.
int32_t AddMatrixRow(CDBDatabase& metabase, const std::string& name, int32_t subType, int32_t parentID,
                     const std::string& where) {
  return Insert(metabase, "tmMatrix", "MatrixID",
                "Name, MatrixSubTypeID, ShortName, ColumnMatrixPrefix, WhereRestrictionStr, Initialised, "
                "RecordCount, ParentMatrixID, LocalDataCache, wSavedCountUsed",
                Quoted(name) + ", " + Number(subType) + ", " + Quoted(name) + ", 0, " + Quoted(where) + ", 0, -1, " +
                    Number(parentID) + ", 0, 0");
}

// The use counter is written as 0. Rows inserted this way bypass the row classes, so no counters
// move.
int32_t AddColumnRow(CDBDatabase& metabase, int32_t matrixID, const std::string& name, int32_t valueSubType,
                     int32_t keyPosition, int32_t parentColumnID) {
  return Insert(metabase, "tmAttribute", "AttributeID",
                "Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, ParentAttributeID, DatePartSubTypeID, "
                "SourceHypothesisID, GeoXAttributeID, GeoYAttributeID, PrimaryKeyPosition, wSavedCountUsed",
                Quoted(name) + ", " + Number(matrixID) + ", 1, " + Number(valueSubType) + ", " +
                    Number(parentColumnID) + ", 1, -1, -1, -1, " + Number(keyPosition) + ", 0");
}

// The relationship goes in first because the column pair stores its ID. If the pair fails the
// result is -1, though the relationship row remains.
int32_t AddRelationshipRows(CDBDatabase& metabase, int32_t parentMatrixID, int32_t sonMatrixID, int32_t parentColumnID,
                            int32_t sonColumnID, const std::string& parentExpression,
                            const std::string& sonExpression) {
  const int32_t relationship = Insert(metabase, "tmRelationship", "RelationshipID", "ParentMatrixID, SonMatrixID",
                                      Number(parentMatrixID) + ", " + Number(sonMatrixID));
  if (relationship == -1)
    return -1;
  const int32_t link = Insert(metabase, "tmRelationshipAttribute", "RelationshipAttributeID",
                              "RelationshipID, ParentAttributeID, SonAttributeID, ParentExpression, SonExpression",
                              Number(relationship) + ", " + Number(parentColumnID) + ", " + Number(sonColumnID) + ", " +
                                  Quoted(parentExpression) + ", " + Quoted(sonExpression));
  return link == -1 ? -1 : relationship;
}

int32_t AddJoinRow(CDBDatabase& metabase, int32_t viewID, int32_t relationshipID) {
  return Insert(metabase, "tmMatrixJoin", "MatrixJoinID", "MatrixID, RelationshipID",
                Number(viewID) + ", " + Number(relationshipID));
}

int32_t FindMatrixRow(CDBDatabase& metabase, const std::string& name) {
  int32_t id = -1;
  if (!metabase.SelectValue(&id, 4, "MatrixID", "tmMatrix", "Name = " + Quoted(name), ""))
    return -1;
  return id;
}

// Matrices and columns that already exist are reused, but the relationship, the view and the join
// are added anew on each call.
ClientLoansView AddClientLoansView(CDBDatabase& metabase) {
  ClientLoansView view;
  // A matrix created here gets its key column at the same time, in key position 0.
  const auto matrix = [&metabase](const std::string& name, const std::string& key) {
    int32_t id = FindMatrixRow(metabase, name);
    if (id == -1) {
      id = AddMatrixRow(metabase, name);
      (void)AddColumnRow(metabase, id, key, 1, 0);
    }
    return id;
  };
  const auto column = [&metabase](int32_t matrixID, const std::string& name) {
    const int32_t id = FindColumnRow(metabase, matrixID, name);
    return id != -1 ? id : AddColumnRow(metabase, matrixID, name);
  };
  view.clients = matrix("clients", "clientid");
  view.loans = matrix("loans", "loanid");
  // On an empty metabase this finds the clientid just created as the key of clients, whereas loans
  // has only loanid and gets its clientid added.
  view.clientsClientID = column(view.clients, "clientid");
  view.loansClientID = column(view.loans, "clientid");
  view.relationship = AddRelationshipRows(metabase, view.clients, view.loans, view.clientsClientID, view.loansClientID);
  view.view = AddMatrixRow(metabase, kClientLoansViewName, 2, view.clients);
  view.join = AddJoinRow(metabase, view.view, view.relationship);
  return view;
}

} // namespace zelkor::test
