/*
 * Plants a trigger that raises an error before the chosen statement touches a matching row, and
 * drops it when the object is destroyed. The trigger has one fixed name, so a second one on the
 * same table can't be created while the first stands. m_inPlace records whether the planting
 * worked, and the destructor drops nothing if it didn't.
 */
#include "FaultTriggers.h"

#include "db/CDBDatabase.h"
#include "db/SqlDialect.h"

namespace zelkor::test {

namespace {

constexpr const char* kTrigger = "zelkor_refuse";

bool IsPostgres(const CDBDatabase& database) { return database.GetDriverKind() == DriverKind::PostgreSQL; }

} // namespace

RefusedRow::RefusedRow(CDBDatabase& database, RefusedStatement statement, const std::string& table,
                       const std::string& keyColumn, int id)
    : m_database(database), m_table(table) {
  const std::string event = statement == RefusedStatement::Update ? "UPDATE" : "DELETE";
  // Id 7 on a column K gives OLD.K = 7; a negative id leaves the condition out.
  const std::string when = id < 0 ? "" : "OLD." + keyColumn + " = " + std::to_string(id);
  if (IsPostgres(database)) {
    // The function must exist before the trigger that calls it. The destructor leaves the function
    // behind, so the next object has to be able to replace it.
    m_inPlace = database.ExecuteWithRetries(
                    std::string("CREATE OR REPLACE FUNCTION ") + kTrigger +
                    "() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql") &&
                database.ExecuteWithRetries(std::string("CREATE TRIGGER ") + kTrigger + " BEFORE " + event + " ON " +
                                            table + " FOR EACH ROW " + (when.empty() ? "" : "WHEN (" + when + ") ") +
                                            "EXECUTE FUNCTION " + kTrigger + "()");
  } else {
    m_inPlace = database.ExecuteWithRetries(std::string("CREATE TRIGGER ") + kTrigger + " BEFORE " + event + " ON " +
                                            table + (when.empty() ? "" : " WHEN " + when) +
                                            " BEGIN SELECT RAISE(ABORT, 'refused'); END");
  }
}

RefusedRow::~RefusedRow() {
  if (!m_inPlace)
    return;
  (void)m_database.ExecuteWithRetries(std::string("DROP TRIGGER ") + kTrigger +
                                      (IsPostgres(m_database) ? " ON " + m_table : std::string()));
}

} // namespace zelkor::test
