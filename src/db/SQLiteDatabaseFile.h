// The database file behind a connection to the SQLite driver, looked up
// before connecting: that driver makes a new empty file for a name that
// does not exist, so a typing mistake in a path would otherwise become an
// empty database that fails later with a misleading reason.
#pragma once

#include <string>
#include <string_view>

namespace zelkor {

// The file that the connection would open through the SQLite driver: the
// Database attribute of a connection string whose DRIVER is that driver,
// or of a data source (DSN=) whose driver it is (the connection string's
// own Database first, else the data source's in unixODBC's lists). Empty
// for any other driver, for an in-memory or URI database, and when the
// driver cannot be told.
std::string SQLiteDatabaseFile(std::string_view connectText);

} // namespace zelkor
