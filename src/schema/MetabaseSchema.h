// The tables of a new metabase or knowledge base, made from the column
// lists of the row classes: the stand-in for an installation's empty
// database.
#pragma once

#include <string>
#include <vector>

namespace zelkor {

class CDBKnowledgebase;
class CDBMetabase;
class CDBObjectDatabase;
class CSortDBObjectArray;

// Creates every table the metabase holds (its own and those of every object
// database): the columns of insert mode with the dialect's type names, a
// unique index on the key column the row class names, and an index on every
// reference column. False at the first failed statement, reported. The
// names of the tables it created go to `created` when given.
[[nodiscard]] bool CreateMetabaseSchema(CDBMetabase& metabase, std::vector<std::string>* created = nullptr);
// The same for a knowledge base: the tables every object database holds,
// its own tables and its parameter table.
[[nodiscard]] bool CreateKnowledgebaseSchema(CDBKnowledgebase& knowledgebase,
                                             std::vector<std::string>* created = nullptr);

// The statements that create one table, in order.
std::vector<std::string> TableSchemaStatements(CDBObjectDatabase& database, const CSortDBObjectArray& table);

} // namespace zelkor
