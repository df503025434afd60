// The SQL script that creates the whole metabase on a database server
// (PostgreSQL, MySQL or Microsoft SQL Server): a CREATE TABLE with its key
// for every metabase table, then the rows of a fresh metabase as INSERT
// statements, in the dialect of the chosen platform. The fresh metabase is
// made for the script in a private temporary folder and removed with it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelkor::exporter {

// The file of the temporary metabase inside its folder.
std::string GetEmptyMetabasePathName(std::string_view folder);

// Appends the script's lines (without line ends) for the platform named as
// on the command line ("PostgreSQL", "MySQL", "MSSQLServer" in any case;
// any other name or none gives the plain dialect). True when the temporary
// metabase was made and loaded and every section was written. False,
// logged, otherwise: when no metabase could be made the lines hold only the
// header and the platform's preamble. The process-wide metabase pointer,
// the database access switch and the date order are as before on every
// path.
[[nodiscard]] bool WriteMetabaseSchemaScript(std::vector<std::string>& lines, std::string_view platformName);

} // namespace zelkor::exporter
