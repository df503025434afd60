// The code lists that the LAQ tables refer to, for a database whose
// register does not build them: each one missing is made, attached,
// created and loaded with its built-in rows, and goes before the database.
#pragma once

#include <memory>
#include <vector>

#include "db/CDBObjectDatabase.h"
#include "db/TableSchema.h"
#include "schema/system/CDBFTQuantifierType.h"
#include "schema/system/CodeLists.h"

namespace zelkor::test {

class LaqCodeLists {
public:
  [[nodiscard]] bool Attach(CDBObjectDatabase& database) {
    return AttachMissing<CDBLaqTaskType, CSortDBLaqTaskTypeArray>(database) &&
           AttachMissing<CDBLaqMapType, CSortDBLaqMapTypeArray>(database) &&
           AttachMissing<CDBLaqPatternGridFlagType, CSortDBLaqPatternGridFlagTypeArray>(database) &&
           AttachMissing<CDBFTQuantifierType, CSortDBFTQuantifierTypeArray>(database);
  }

private:
  template <class Row, class Array>
  bool AttachMissing(CDBObjectDatabase& database) {
    if (database.FindTableByName(Row::TableName()) != nullptr)
      return true;
    auto table = std::make_unique<Array>(&database);
    const bool made = CreateTable<Row>(database) && table->Load();
    m_tables.push_back(std::move(table));
    return made;
  }

  std::vector<std::unique_ptr<CSortDBObjectArray>> m_tables;
};

} // namespace zelkor::test
