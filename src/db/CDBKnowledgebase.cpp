/*
 * Builds the knowledge base's tables from the table catalog and takes them down again, detaching
 * the parameter table from the base class before it is freed.
 */
#include "db/CDBKnowledgebase.h"

#include "db/CSortDBObjectArray.h"
#include "db/CSortDBParamsKBArray.h"
#include "db/TableCatalog.h"

namespace zelkor {

CDBKnowledgebase::CDBKnowledgebase() : m_params(std::make_unique<CSortDBParamsKBArray>(this)) {
  SetParamsTable(m_params.get());
  for (const TableUnit& unit : GetTableCatalog().knowledgebaseUnits)
    m_ownTables.push_back(unit.makeTable(this));
}

CDBKnowledgebase::~CDBKnowledgebase() {
  DestroyTables(m_ownTables);
  SetParamsTable(nullptr);
  m_params.reset();
}

} // namespace zelkor
