// The tables of a new metabase, made from the column lists of the row
// classes: the stand-in for an installation's empty metabase.
#pragma once

#include <string>
#include <vector>

namespace zelkor {

class CDBColumnArray;
class CDBMetabase;
class CSortDBObjectArray;

// Creates every table the metabase holds (its own and those of every object
// database): the columns of insert mode with the dialect's type names, a
// unique index on the key column the row class names, and an index on every
// reference column. False at the first failed statement, reported. The
// names of the tables it created go to `created` when given.
[[nodiscard]] bool CreateMetabaseSchema(CDBMetabase& metabase, std::vector<std::string>* created = nullptr);

// The statements that create one table, in order.
std::vector<std::string> TableSchemaStatements(CDBMetabase& metabase, const CSortDBObjectArray& table);

} // namespace zelkor
