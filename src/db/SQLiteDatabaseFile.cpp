#include "db/SQLiteDatabaseFile.h"

#include <odbcinst.h>

#include <array>

#include "core/texts/Texts.h"
#include "db/ConnectionText.h"
#include "db/SqlDialect.h"

namespace zelkor {
namespace {

// A value of unixODBC's data source list (odbc.ini) or driver list
// (odbcinst.ini); empty when absent.
std::string OdbcProfileValue(const std::string& section, const char* key, const char* file) {
  std::array<char, 4096> value{};
  const int length =
      SQLGetPrivateProfileString(section.c_str(), key, "", value.data(), static_cast<int>(value.size()), file);
  return length > 0 ? std::string(value.data()) : std::string();
}

// A driver named by its entry in the driver list or by its library's path.
bool IsSQLiteDriver(const std::string& driver) {
  return !driver.empty() &&
         (ClassifyDriverName(driver) == DriverKind::SQLite ||
          ClassifyDriverName(OdbcProfileValue(driver, "Driver", "odbcinst.ini")) == DriverKind::SQLite);
}

} // namespace

std::string SQLiteDatabaseFile(std::string_view connectText) {
  const std::string_view target = StripOdbcPrefix(connectText);
  std::string database = FindConnectAttribute(target, "DATABASE");
  const std::string driver = FindConnectAttribute(target, "DRIVER");
  if (!driver.empty()) {
    if (!IsSQLiteDriver(driver))
      return {};
  } else {
    const std::string dsn = FindConnectAttribute(target, "DSN");
    if (dsn.empty() || HasConnectAttribute(target, "FILEDSN") ||
        !IsSQLiteDriver(OdbcProfileValue(dsn, "Driver", "odbc.ini")))
      return {};
    if (database.empty())
      database = OdbcProfileValue(dsn, "Database", "odbc.ini");
  }
  // SQLite's own names that are no file of that name.
  if (database.empty() || database.front() == ':' || StartsWithNoCase(database, "file:"))
    return {};
  return database;
}

} // namespace zelkor
