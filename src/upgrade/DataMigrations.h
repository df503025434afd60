// The after-load data migrations: the rewrites of loaded rows whose meaning
// changed between structure versions, one per migration point. The
// migration registered at point p turns the data of a version-p metabase
// into those of version p + 1. Each works on the rows held by the
// metabase's table arrays and saves each changed row on its own; it stops
// at the first row operation the database refuses (reported by that
// operation) and answers false, so that its point can be undone whole.
#pragma once

#include <cstdint>
#include <span>

namespace zelkor {

class CDBMetabase;

struct DataMigration {
  int32_t point;
  bool (*migrate)(CDBMetabase& metabase);
};

// The migrations in ascending order of their points.
std::span<const DataMigration> DataMigrations();

// The migration registered at `version`, or null.
const DataMigration* FindDataMigration(int32_t version);

} // namespace zelkor
